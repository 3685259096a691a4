// tracciato fmt: a line or train file laid out as the built-in writer lays
// out its records; the values, and so the compiled bytes, stay the same.
#include <iostream>
#include <memory>

#include "driver/comandi.h"
#include "driver/uscita.h"
#include "loader/voci.h"
#include "platform/file.h"
#include "platform/voci.h"
#include "sources/impaginazione.h"

namespace tracciato {

comando registra_fmt(CLI::App& app, opzioni_globali& g) {
  struct opzioni {
    std::filesystem::path ingresso, uscita;
    std::string genere;
    bool sul_posto = false;
  };
  auto o = std::make_shared<opzioni>();
  auto* c = app.add_subcommand(
      "fmt",
      "Lay out the records of a line or train file as the built-in writer does (only blanks change, and a comma "
      "between numbers apart by blanks); the file compiles to the same bytes. Writes to standard output unless "
      "told otherwise");
  // The file is a positional argument. It is required, and must exist and not be a folder.
  aggiungi_percorso(c, "file", o->ingresso, "The line or train file")->required()->check(file_esistente());
  aggiungi_percorso(c, "-o,--output", o->uscita, "Write the laid-out file here (never the input: use --in-place)");
  c->add_flag("--in-place", o->sul_posto, "Replace the input file with the laid-out one");
  c->add_option("--kind", o->genere, "line or train (default: from the content, else the name)")
      ->check(CLI::IsMember({"line", "train"}));
  return {c, [o, &g] {
            // A global --json is refused here. The global --dir and --strict are not checked, so
            // they have no effect on fmt.
            if (g.rapporto.json) throw std::invalid_argument("--json does not apply to fmt");
            if (o->sul_posto && !o->uscita.empty())
              throw std::invalid_argument("--in-place and --output exclude each other");
            // Writing -o over the input is refused, even when the two are different paths to the
            // same file.
            if (!o->uscita.empty() && stesso_file(o->uscita, o->ingresso))
              throw std::invalid_argument(o->uscita.string() + " is the input file: use --in-place to replace it");
            const std::string dati = leggi_file(o->ingresso);
            // --kind wins when given. Otherwise file_del_testo decides from the content and the
            // file name, and nullopt leads to the error below.
            const std::optional<tipo_file> genere = o->genere == "line"    ? tipo_file::linea
                                                    : o->genere == "train" ? tipo_file::treno
                                                                           : file_del_testo(dati, o->ingresso.filename().string());
            if (!genere)
              throw std::invalid_argument(o->ingresso.string() +
                                          ": cannot tell a line file from a train file: give --kind line or --kind train");
            const std::string fatto = impagina(dati, *genere);
            // A laid-out file no command would read again is written nowhere.
            if (fatto.size() > massimo_ingresso)
              throw std::runtime_error(o->ingresso.string() + ": laid out, it would be " +
                                       std::to_string(fatto.size()) + " bytes, over the " +
                                       std::to_string(massimo_ingresso >> 20) +
                                       " MiB that tracciato reads; nothing was written");
            if (o->sul_posto) {
              // The file is rewritten only when the layout changes it. The message says which of
              // the two cases happened.
              if (fatto != dati) sostituisci_file(o->ingresso, fatto);
              std::cerr << "tracciato: " << (fatto != dati ? "laid out " : "already laid out: ")
                        << o->ingresso.string() << "\n";
            } else if (!o->uscita.empty()) {
              sostituisci_file(o->uscita, fatto);
              std::cerr << "tracciato: wrote " << o->uscita.string() << "\n";
            } else {
              // The flush makes the whole text reach standard output before the exit status is
              // returned.
              std::cout << fatto << std::flush;
            }
            return uscita_ok;
          }};
}

}  // namespace tracciato
