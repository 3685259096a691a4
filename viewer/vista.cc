#include "viewer/vista.h"

#include <algorithm>
#include <limits>

#include "compactor/decodifica.h"
#include "model/nomi_file.h"
#include "platform/file.h"
#include "platform/voci.h"
#include "regole/regole.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

bool finisce_con(const std::string& s, std::string_view coda) {
  return s.size() >= coda.size() && s.compare(s.size() - coda.size(), coda.size(), coda) == 0;
}

}  // namespace

scenario scenario_da_binari(const fs::path& cartella, const std::string& nome, const std::string& numero,
                            planimetria_t& piano) {
  scenario s;
  s.nome_scenario = nome;
  s.numero_treno = numero;
  const fs::path sim = nome_file(cartella, nome, numero, file_scenario::sim);
  const fs::path celle = nome_file(cartella, nome, numero, file_scenario::celle_dat);
  const fs::path linea = nome_file(cartella, nome, numero, file_scenario::linea_dat);
  s.tabella = decodifica_tabella(leggi_file(sim), sim.string());
  s.celle = decodifica_celle(leggi_file(celle), celle.string());
  piano = planimetria_t{};
  // No line data file: a set written without the plan. Anything else of that
  // name (a FIFO, a device, a folder) is read, and refused as what it is.
  if (esiste_voce(linea)) {
    piano = decodifica_planimetria(leggi_file(linea), linea.string());
    s.scrivi_linea = 1;
  }
  // A route length no compile writes (a damaged or crafted file) must not
  // overflow on its way.
  s.lunghezza_estesa = static_cast<int32_t>(
      std::min<int64_t>(int64_t{s.tabella[posto_treno].valore2} + coda_percorso, std::numeric_limits<int32_t>::max()));
  return s;
}

std::string nome_da_file_linea(const fs::path& linea) {
  std::string n = linea.stem().string();
  if (finisce_con(n, "_linea") && n.size() > 6) n.resize(n.size() - 6);
  return n;
}

std::string numero_da_file_treno(const fs::path& treno, const std::string& nome) {
  std::string n = treno.stem().string();
  if (finisce_con(n, "-") && n.size() > 1) n.pop_back();
  if (n.size() > nome.size() + 1 && n.compare(0, nome.size() + 1, nome + "_") == 0) n.erase(0, nome.size() + 1);
  return n;
}

}  // namespace tracciato
