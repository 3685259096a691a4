#include "driver/binari.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "decompiler/decompila.h"
#include "driver/uscita.h"
#include "model/nomi_file.h"
#include "platform/file.h"
#include "platform/percorso.h"
#include "platform/voci.h"

namespace tracciato {

namespace fs = std::filesystem;

int esegui_decompile(const opzioni_decompile& o) {
  auto percorso = [&](const fs::path& cartella, file_scenario f) { return nome_file(cartella, o.nome, o.numero, f); };
  // Failures go to the program's one report, before anything is written.
  auto rifiuta = [](const std::string& perche) -> int { throw std::runtime_error("decompile: " + perche); };
  for (const std::string* v : {&o.nome, &o.numero})
    if (v->empty() || v->find_first_of("/\\") != std::string::npos || v->find('\0') != std::string::npos)
      return rifiuta("--name and --train-number must be plain, non-empty names");
  const fs::path linea_txt = percorso(o.uscita, file_scenario::linea);
  const fs::path treno_txt = percorso(o.uscita, file_scenario::treno);
  // With the train number "linea" the cell file S_T.dat is named as the line
  // data file S_linea.dat: one file cannot be both.
  if (percorso(o.cartella, file_scenario::celle_dat) == percorso(o.cartella, file_scenario::linea_dat))
    return rifiuta("with train number \"" + o.numero + "\" the cell file and the line data file have the same name, " +
                   testo_percorso(percorso(o.cartella, file_scenario::celle_dat)));
  if (!o.forza)
    for (const fs::path& p : {linea_txt, treno_txt})
      if (esiste_file(p)) return rifiuta(testo_percorso(p) + " exists; give --force to replace it");

  // The plan, tens of MB on a long line, and the cells are read a block at a
  // time where they lie; the small scenario file is read whole.
  const fs::path piano = percorso(o.cartella, file_scenario::linea_dat);
  std::optional<file_in_lettura> piano_aperto;
  if (esiste_file(piano)) piano_aperto.emplace(piano);
  const std::string sim = leggi_file(percorso(o.cartella, file_scenario::sim));
  const file_in_lettura celle(percorso(o.cartella, file_scenario::celle_dat));
  auto a_pezzi = [](const file_in_lettura& f) {
    return file_a_pezzi{f.dimensione(), [&f](char* dove, std::size_t n, uint64_t posizione) { f.leggi(dove, n, posizione); }};
  };
  binari_in_lettura b{o.nome, o.numero, std::nullopt, sim, a_pezzi(celle)};
  if (piano_aperto) b.linea_dat = a_pezzi(*piano_aperto);
  const sorgenti_recuperate s = decompila(b);
  if (s.linea.empty()) {
    std::string perche;
    for (const auto& a : s.avvisi) perche += (perche.empty() ? "" : "; ") + a;
    return rifiuta(perche.empty() ? "nothing could be recovered" : perche);
  }
  // Like sources, decompile makes the folder its text files go into.
  if (!crea_cartelle(o.uscita)) return rifiuta("the output folder " + testo_percorso(o.uscita) + " cannot be made");
  sostituisci_file(linea_txt, s.linea);
  sostituisci_file(treno_txt, s.treno);
  if (o.json) {
    nlohmann::json j = {{"files", {testo_percorso(linea_txt), testo_percorso(treno_txt)}},
                        {"exact", s.esatto},
                        {"differences", s.differenze},
                        {"made_up", s.inventati},
                        {"warnings", s.avvisi}};
    std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    std::cout << testo_percorso(linea_txt) << "\n" << testo_percorso(treno_txt) << "\n";
    for (const auto& a : s.avvisi) std::cerr << "tracciato decompile: warning: " << a << "\n";
    for (const auto& i : s.inventati) std::cerr << "tracciato decompile: note: made up: " << i << "\n";
    if (!s.esatto) {
      std::cerr << "tracciato decompile: note: compiling these files will not give the same bytes; what differs:\n";
      for (const auto& d : s.differenze) std::cerr << "  " << d << "\n";
    }
  }
  return !s.esatto || (o.strict && !s.avvisi.empty()) ? uscita_errore_registrato : uscita_ok;
}

int esegui_ispezione(const opzioni_ispezione& o) {
  const auto g = o.genere ? o.genere : genere_da_nome(o.file);
  // Failures go to the program's one report (a file that cannot be read, a
  // malformed one): nothing is printed on standard output before the whole
  // file has been decoded.
  if (!g)
    throw std::invalid_argument("inspect: cannot tell the kind of " + testo_percorso(o.file) +
                                " from its name; give --kind plan, table or cells");
  const std::string dati = leggi_file(o.file);
  ispeziona(dati, testo_percorso(o.file), *g, o, std::cout);
  std::cout.flush();
  return uscita_ok;
}

}  // namespace tracciato
