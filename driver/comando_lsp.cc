// tracciato lsp: the language server, on standard input and output.
#include <iostream>
#include <string_view>

#include "driver/comandi.h"
#include "lsp/servitore.h"
#include "platform/canale.h"

namespace tracciato {

comando registra_lsp(CLI::App& app, opzioni_globali& g) {
  auto* c = app.add_subcommand(
      "lsp", "Serve the Language Server Protocol on standard input and output, for editors");
  return {c, [&g] {
            if (g.rapporto.json || g.rapporto.strict || !g.cartella.empty())
              throw std::invalid_argument("--dir, --json and --strict do not apply to lsp");
            // Standard output carries the protocol alone (see canale_riservato).
            const canale_riservato protocollo;
            auto scrivi = [&protocollo](std::string_view m) { protocollo.scrivi(m); };
            std::ios::sync_with_stdio(false);
            const int stato = lsp::esegui_servitore(std::cin, scrivi);
            return stato;
          }};
}

}  // namespace tracciato
