// chiave_utente: a secret of the user who runs the program, kept in the
// user's own configuration folder and readable by that user alone. What the
// program signs with it (the proof that a run made a private folder) cannot
// be forged by anyone else, even one who can read every other property of
// the folder.
#pragma once

#include <string>

namespace tracciato {

// The key, made at the first call of the first run (32 random bytes in
// $XDG_CONFIG_HOME/tracciato/chiave, else ~/.config/tracciato/chiave; on
// Windows %APPDATA%\tracciato\chiave), then read. Empty when there is no such
// folder or it cannot be written: the proof is then as strong as the
// folder's own identity. Never throws.
const std::string& chiave_utente() noexcept;

}  // namespace tracciato
