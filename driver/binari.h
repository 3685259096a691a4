// The commands on a scenario's binary files: decompile, which recovers the
// text sources from them, and inspect, which shows what one of them holds.
#pragma once

#include <filesystem>
#include <string>

#include "decompiler/ispezione.h"

namespace tracciato {

struct opzioni_decompile {
  std::filesystem::path cartella;        // --dir: where the binary files are
  std::string nome;                      // --name
  std::string numero;                    // --train-number
  std::filesystem::path uscita = ".";    // --out
  bool forza = false;                    // --force: replace existing text files
  bool strict = false;                   // exit 1 on any warning, not only on an inexact set
  bool json = false;                     // --json: the outcome as one JSON object on standard output
};

// esegui_decompile: reads D/S_linea.dat (when present), D/S_T.sim and
// D/S_T.dat and writes O/S_linea.txt and O/S_T-.txt; refuses to replace an
// existing file without forza. Warnings go to standard error, the files
// written to standard output (or all of it as one JSON object). Returns 0
// only when a compile of the written texts gives the same bytes, else 1
// with the cells and slots that differ listed.
int esegui_decompile(const opzioni_decompile& o);

// esegui_ispezione: reads o.file and prints what it holds on standard output.
// Returns uscita_ok, or uscita_fallita after a message on standard error
// naming the file (and the byte offset, for a malformed one).
int esegui_ispezione(const opzioni_ispezione& o);

}  // namespace tracciato
