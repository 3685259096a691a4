// tracciato decompile: a scenario's text sources recovered from its binary files.
#include <memory>

#include "driver/binari.h"
#include "driver/comandi.h"

namespace tracciato {

comando registra_decompile(CLI::App& app, opzioni_globali& g) {
  auto o = std::make_shared<opzioni_decompile>();
  // The folder is kept apart from o->cartella so that an empty path means --dir was not given
  // after the command. una_cartella then merges it with the global --dir.
  auto cartella = std::make_shared<std::filesystem::path>();
  auto* c = app.add_subcommand(
      "decompile",
      "Recover the line file S_linea.txt and the train file S_T-.txt from the binary files "
      "S_linea.dat, S_T.sim and S_T.dat; compiling them again gives the same bytes");
  aggiungi_percorso(c, "--dir", *cartella, "Folder of the binary files (default: the current folder)");
  c->add_option("--name", o->nome, "Scenario name S")->required();
  c->add_option("--train-number", o->numero, "Train number T")->required();
  aggiungi_percorso(c, "--out", o->uscita, "Folder for the text files (default: the current folder)");
  c->add_flag("--force", o->forza, "Replace text files that exist");
  c->add_flag("--strict", o->strict,
              "Exit with status 1 on any warning too; without it, status 1 means a compile of the written "
              "texts would not give the same bytes, and the cells and record slots that differ are listed");
  c->add_flag("--json", o->json,
              "Print one JSON object: the files written, \"exact\", the \"differences\", the items "
              "\"made_up\" and the \"warnings\"");
  // The closure holds both shared pointers, so the parsed values are still there when it runs
  // after registration has returned.
  return {c, [o, cartella, &g] {
            opzioni_decompile opzioni = *o;
            // A global --json or --strict is ORed into the copy, so either place counts. An empty
            // folder falls back to the current one.
            opzioni.json |= g.rapporto.json;
            opzioni.cartella = una_cartella(g, *cartella);
            if (opzioni.cartella.empty()) opzioni.cartella = ".";
            opzioni.strict |= g.rapporto.strict;
            return esegui_decompile(opzioni);
          }};
}

}  // namespace tracciato
