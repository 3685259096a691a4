// What a folder holds, asked of the file system: whether a name is taken and
// by what, whether two names are one file, the folders a run makes and the
// files a folder lists.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tracciato {

// What a name stands for.
enum class natura_voce {
  nessuna,   // nothing (or it cannot be asked)
  file,      // a regular file
  cartella,  // a folder
  altra,     // anything else: a FIFO, a device, a socket, a link that leads nowhere
};

// tipo_di: what percorso names; with segui, what a symbolic link leads to,
// else the link itself (natura_voce::altra). Never throws.
natura_voce voce_di(const std::filesystem::path& percorso, bool segui = true) noexcept;

// esiste_voce: whether anything at all holds the name percorso, a link that
// leads nowhere among them.
inline bool esiste_voce(const std::filesystem::path& percorso) noexcept {
  return voce_di(percorso, false) != natura_voce::nessuna;
}

// stesso_file: whether a and b both exist and are one file (a link, a hard
// link or another spelling of the same path). Never throws.
bool stesso_file(const std::filesystem::path& a, const std::filesystem::path& b) noexcept;

// crea_cartelle: makes the folder cartella and those above it that are
// missing. Returns whether cartella is a folder afterwards.
bool crea_cartelle(const std::filesystem::path& cartella) noexcept;

// file_in_cartella: the names of the regular files (or links to one) in
// cartella, in the order the system lists them; empty when it cannot be read.
std::vector<std::string> file_in_cartella(const std::filesystem::path& cartella);

// assoluto: percorso from the root, taken from the current folder; percorso
// itself when the current folder cannot be asked.
std::filesystem::path assoluto(const std::filesystem::path& percorso) noexcept;

}  // namespace tracciato
