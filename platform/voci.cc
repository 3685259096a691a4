/*
 * Answers the questions of voci.h through the std::filesystem overloads that take an
 * std::error_code, so a failure comes back in the return value rather than as a thrown filesystem
 * error. crea_cartelle judges its result through voce_di.
 */
#include "platform/voci.h"

namespace tracciato {

namespace fs = std::filesystem;

natura_voce voce_di(const fs::path& percorso, bool segui) noexcept {
  std::error_code e;
  // On failure the status type is none, so a name that cannot be asked reads as nessuna.
  const fs::file_status s = segui ? fs::status(percorso, e) : fs::symlink_status(percorso, e);
  switch (s.type()) {
    case fs::file_type::none:
    case fs::file_type::not_found: return natura_voce::nessuna;
    case fs::file_type::regular: return natura_voce::file;
    case fs::file_type::directory: return natura_voce::cartella;
    default: return natura_voce::altra;
  }
}

bool stesso_file(const fs::path& a, const fs::path& b) noexcept {
  std::error_code e;
  return fs::equivalent(a, b, e) && !e;  // false, with e set, when either does not exist
}

bool crea_cartelle(const fs::path& cartella) noexcept {
  std::error_code e;
  fs::create_directories(cartella, e);
  // The error from creation is ignored: a folder that already existed and one just made both
  // count.
  return voce_di(cartella) == natura_voce::cartella;
}

std::vector<std::string> file_in_cartella(const fs::path& cartella) {
  std::vector<std::string> nomi;
  std::error_code e;
  for (fs::directory_iterator it(cartella, e), end; !e && it != end; it.increment(e))
    if (it->is_regular_file(e)) nomi.push_back(it->path().filename().string());
  return nomi;
}

fs::path assoluto(const fs::path& percorso) noexcept {
  std::error_code e;
  fs::path p = fs::absolute(percorso, e);
  return e ? percorso : p;
}

}  // namespace tracciato
