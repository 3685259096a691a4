/*
 * Builds the path of each file a scenario run uses from a folder, a scenario name and a train
 * number, and recognises the ordered name lists that form one set of files. nome_file adds the
 * suffix of the kind asked for, insieme_scenario and insieme_documenti check a list against the
 * binary set and the two-document set, and insieme_di_tracciato accepts either. The checks look
 * only at the names, never at files on disk.
 */
#include "model/nomi_file.h"

#include <string>

#include "platform/percorso.h"

namespace tracciato {

std::filesystem::path nome_file(const std::filesystem::path& cartella, std::string_view nome,
                                std::string_view numero, file_scenario f) {
  const std::string n(nome);
  // Every kind tied to a train uses nt, and only linea and linea_dat ignore numero: nome "roma",
  // numero "12" and sim give "roma_12.sim".
  const std::string nt = n + "_" + std::string(numero);
  std::string file;
  switch (f) {
    case file_scenario::linea: file = n + "_linea.txt"; break;
    case file_scenario::treno: file = nt + "-.txt"; break;
    case file_scenario::note: file = nt + "_note.txt"; break;
    case file_scenario::rallentamenti: file = nt + "_rallentamenti.txt"; break;
    case file_scenario::scheda: file = nt + "_scheda_treno.txt"; break;
    case file_scenario::linea_dat: file = n + "_linea.dat"; break;
    case file_scenario::sim: file = nt + ".sim"; break;
    case file_scenario::celle_dat: file = nt + ".dat"; break;
  }
  return cartella / percorso_utf8(file);
}

bool insieme_scenario(const std::vector<std::string>& nomi) {
  if (nomi.size() != 2 && nomi.size() != 3) return false;
  // S_T.sim and S_T.dat.
  const std::string& sim = nomi[nomi.size() - 2];
  // A name that is only ".sim" would leave an empty base.
  if (!sim.ends_with(".sim") || sim.size() == 4) return false;
  const std::string base = sim.substr(0, sim.size() - 4);
  if (nomi.back() != base + ".dat") return false;
  if (nomi.size() == 2) return true;
  // S_linea.dat before them, S_ the start of S_T, and not the name of S_T.dat.
  constexpr std::string_view coda = "_linea.dat";
  const std::string& linea = nomi[0];
  // The last test refuses a train whose .dat name equals the line file: base "x_linea" would
  // otherwise pass, since it starts with "x_".
  if (!linea.ends_with(coda) || linea.size() == coda.size() || linea == nomi.back()) return false;
  // The view keeps the underscore: "roma_linea.dat" gives "roma_" (14 - 10 + 1 = 5 characters), so
  // base "roma_12" matches but "romano_12" and "roma_" do not.
  const std::string_view scenario(linea.data(), linea.size() - coda.size() + 1);
  return base.size() > scenario.size() && base.starts_with(scenario);
}

bool insieme_documenti(const std::vector<std::string>& nomi) {
  constexpr std::string_view scheda = "_scheda_treno.txt", ordine = "_rallentamenti.txt";
  if (nomi.size() != 2 || !nomi[0].ends_with(scheda) || !nomi[1].ends_with(ordine)) return false;
  const std::string_view base(nomi[0].data(), nomi[0].size() - scheda.size());
  // Both names must share a non-empty base, as "roma_12" in "roma_12_scheda_treno.txt" and
  // "roma_12_rallentamenti.txt".
  return !base.empty() && std::string_view(nomi[1]).substr(0, nomi[1].size() - ordine.size()) == base;
}

bool insieme_di_tracciato(const std::vector<std::string>& nomi) {
  return insieme_scenario(nomi) || insieme_documenti(nomi);
}

}  // namespace tracciato
