// What `view` draws from the three binary files of a compile, and the names
// it takes from the two text files' names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "loader/memorizza_dati.h"
#include "model/scenario.h"
#include "platform/testo.h"
#include "viewer/da_sorgenti.h"
#include "regole/marcia.h"

namespace tracciato {

// scenario_da_binari: the record table and the cells decoded from the files
// of scenario nome, train numero in cartella, and into piano the track plan
// (when S_linea.dat exists; else piano is left empty). Throws std::system_error when the scenario file or the
// cell file cannot be read, errore_formato when a file's bytes do not follow
// its layout.
scenario scenario_da_binari(const std::filesystem::path& cartella, const std::string& nome,
                            const std::string& numero, planimetria_t& piano);

// The names a view from the sources takes when none is given: S from the line
// file "S_linea.txt", T from the train file "S_T-.txt".
std::string nome_da_file_linea(const std::filesystem::path& linea);
std::string numero_da_file_treno(const std::filesystem::path& treno, const std::string& nome);

}  // namespace tracciato
