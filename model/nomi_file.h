// The names of a run's files: the folder, the scenario name S and, for the
// train's own files, the train number T.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tracciato {

enum class file_scenario {
  linea,          // S_linea.txt, line file (text)
  treno,          // S_T-.txt, train file (text)
  note,           // S_T_note.txt
  rallentamenti,  // S_T_rallentamenti.txt
  scheda,         // S_T_scheda_treno.txt
  linea_dat,      // S_linea.dat, the track plan
  sim,            // S_T.sim, the record table
  celle_dat,      // S_T.dat, the cell grid
};

// Full path of file f of scenario nome, train numero, in cartella (an empty
// cartella gives the bare name).
std::filesystem::path nome_file(const std::filesystem::path& cartella, std::string_view nome,
                                std::string_view numero, file_scenario f);

// insieme_scenario: whether nomi, in this order, are the binary files of one
// scenario: S_linea.dat (when the plan is written), S_T.sim and S_T.dat. The
// only files a run moves into place as one set.
bool insieme_scenario(const std::vector<std::string>& nomi);

// insieme_documenti: whether nomi, in this order, are the two documents of
// one train: S_T_scheda_treno.txt and S_T_rallentamenti.txt.
bool insieme_documenti(const std::vector<std::string>& nomi);

// Either: what the recovery of any run follows in a folder, so that a run of
// one kind finishes what a killed run of the other left.
bool insieme_di_tracciato(const std::vector<std::string>& nomi);

}  // namespace tracciato
