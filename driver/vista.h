// tracciato view: a scenario drawn as one HTML page, either from its two text
// files (loaded and compacted in memory, writing nothing but the page) or from
// the three binary files of a compile.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "loader/memorizza_dati.h"
#include "platform/testo.h"
#include "regole/marcia.h"

namespace tracciato {

struct opzioni_view {
  // From the sources: both files given. From the binary files: cartella.
  std::filesystem::path linea;
  std::filesystem::path treno;
  std::filesystem::path cartella;
  std::string nome;    // scenario name S; from the sources it may be empty (taken from the file names)
  std::string numero;  // train number T; likewise
  std::filesystem::path uscita;  // empty: S_T.html in the current folder
  codifica_ingresso codifica = codifica_ingresso::windows_1252;  // how the sources are saved
  opzioni_marcia ritmi;  // the rates of the fastest run, as check assumes them
};

// pagina_controllata: the page of the two texts with the check's errors and
// warnings on them, at the rates of the fastest run drawn.
std::string pagina_controllata(const testo_sorgente& linea, const testo_sorgente& treno, const std::string& nome,
                               const std::string& numero, const std::string& origine, const opzioni_marcia& ritmi,
                               const std::vector<std::pair<std::string, std::string>>& documenti = {});

// esegui_view: builds the page and writes it whole; prints where, and its size.
// Returns the exit status. Throws std::invalid_argument on a bad name,
// std::runtime_error (errore_formato, std::system_error among them) when a
// file cannot be read or decoded or the page cannot be written.
int esegui_view(const opzioni_view& opzioni);

}  // namespace tracciato
