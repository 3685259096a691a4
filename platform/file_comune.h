// What platform/file.h's files are on every system. Only platform/file*.cc
// include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tracciato {

// The reason a file over massimo bytes is refused.
std::string troppo_grande(std::size_t massimo, std::uintmax_t dimensione);

// Whether nome (a file name, no folder) is one of file_temporaneo's.
bool nome_temporaneo(std::string_view nome);

// sostituibile: the file a file_temporaneo for percorso replaces: percorso,
// or the file its chain of symbolic links leads to. Throws std::system_error
// when that file exists but may not be replaced (see file_temporaneo), with
// the reason and the way out in the message.
std::filesystem::path sostituibile(const std::filesystem::path& percorso);

// The refusal of sostituibile: "cannot replace <percorso>: <perche>".
[[noreturn]] void rifiuta_sostituzione(const std::filesystem::path& percorso, int errore, const std::string& perche);

}  // namespace tracciato
