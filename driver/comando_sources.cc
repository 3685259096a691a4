// tracciato sources: the built-in scenario's text files, as a starting point.
#include <memory>

#include "driver/comandi.h"

namespace tracciato {

comando registra_sources(CLI::App& app, opzioni_globali& g) {
  // The folder and the flag are held in shared_ptrs because CLI11 fills them while parsing and the
  // closure reads them later.
  auto cartella = std::make_shared<std::filesystem::path>();
  auto forza = std::make_shared<bool>(false);
  auto* c = app.add_subcommand(
      "sources", "Write the built-in scenario's text files without compiling, as a starting point");
  aggiungi_percorso(c, "--dir", *cartella, "Output folder (default: the current folder)");
  c->add_flag("--force", *forza,
              "Replace text files of the built-in names even when they differ from the built-in ones "
              "(an author's edits are otherwise never overwritten)");
  return {c, [cartella, forza, &g] {
            if (g.rapporto.json || g.rapporto.strict)
              throw std::invalid_argument("--json and --strict do not apply to sources: nothing is compiled");
            const auto d = una_cartella(g, *cartella);
            // With --dir given nowhere, una_cartella returns an empty path and the files go to the
            // current folder.
            return esegui_sources(d.empty() ? std::filesystem::path(".") : d, *forza);
          }};
}

}  // namespace tracciato
