#include "driver/documenti.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "model/nomi_file.h"
#include "platform/file.h"
#include "platform/insieme.h"
#include "platform/testo.h"
#include "platform/voci.h"

namespace tracciato {

namespace fs = std::filesystem;

opzioni_documenti opzioni_da_riga(const intestazione_documenti& i, const std::string& numero) {
  const auto in_1252 = [](const std::string& t, const char* opzione) {
    try {
      return da_utf8(t);
    } catch (const std::runtime_error&) {
      throw std::invalid_argument(std::string(opzione) + " \"" + t +
                                  "\" has a character that Windows-1252, the documents' code page, lacks");
    }
  };
  opzioni_documenti o;
  o.numero_treno = in_1252(numero, "--train-number");
  o.regione = in_1252(i.regione, "--region");
  o.valido_dal = i.valido_dal.empty() ? "" : data_validita(i.valido_dal);
  o.categoria = in_1252(i.categoria, "--category");
  o.composizione = in_1252(i.composizione, "--composition");
  o.veicolo = in_1252(i.veicolo, "--vehicle");
  return o;
}

std::vector<fs::path> scrivi_documenti(const scenario& s, const std::string& treno, const opzioni_documenti& o,
                                       const fs::path& cartella, const std::vector<fs::path>& protetti,
                                       std::vector<std::string>& avvisi) {
  const fs::path scheda = nome_file(cartella, s.nome_scenario, s.numero_treno, file_scenario::scheda);
  const fs::path ordine = nome_file(cartella, s.nome_scenario, s.numero_treno, file_scenario::rallentamenti);
  for (const fs::path& p : {scheda, ordine})
    for (const fs::path& ingresso : protetti) {
      if (stesso_file(p, ingresso))
        throw std::invalid_argument(ingresso.string() + " is one of your inputs and the name of a document (" +
                                    p.filename().string() + "); rename it or choose another --dir");
    }
  documenti_autore d = componi_documenti(s, treno, o);
  // Each warning once, in the order first given.
  for (const std::string& a : d.avvisi)
    if (std::find(avvisi.begin(), avvisi.end(), a) == avvisi.end()) avvisi.push_back(a);
  // Both, or neither: moved into place as one set, as the binaries are, so
  // that a run killed between them leaves no new card beside an old order.
  insieme_file insieme(cartella, insieme_di_tracciato, protetti);
  crea_file(insieme.percorso(scheda.filename().string()), d.scheda);
  crea_file(insieme.percorso(ordine.filename().string()), d.rallentamenti);
  const std::vector<fs::path> scritti = insieme.conferma();
  // What the recovery of killed runs left alone, told as the compile tells it.
  for (const std::string& a : insieme.avvisi()) std::cerr << a << "\n";
  return scritti;
}

}  // namespace tracciato
