/*
 * Helpers shared by the platforms around file_nuovo: one-write create and replace, the temporary
 * names that file_temporaneo makes and that nome_temporaneo recognises, and small existence and
 * removal checks. A replacement resolves the target with sostituibile, clears dead temporaries in
 * its folder, makes and holds a uniquely named file beside it, copies the old permissions onto it,
 * and lets the caller write and then rename it with conferma.
 */
#include "platform/file_comune.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cctype>
#include <chrono>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "platform/percorso.h"

namespace tracciato {

std::string troppo_grande(std::size_t massimo, std::uintmax_t dimensione) {
  // Rounds down to whole MiB: the default 64 << 20 prints "64 MiB".
  return "it is over " + std::to_string(massimo >> 20) + " MiB (" + std::to_string(dimensione) +
         " bytes); a scenario's text file is far smaller";
}

void crea_file(const std::filesystem::path& percorso, std::string_view contenuto) {
  file_nuovo f(percorso);
  // If the write throws, f's destructor removes the part written.
  f.scrivi(contenuto, 0);
  f.chiudi();
}

namespace {

uint64_t numero_processo() {
#ifdef _WIN32
  return static_cast<uint64_t>(::_getpid());
#else
  return static_cast<uint64_t>(::getpid());
#endif
}

// A new file beside percorso under a name of its own (see segno_temporaneo),
// held by this process.
file_nuovo temporaneo_accanto(const std::filesystem::path& percorso) {
  rimuovi_temporanei_morti(percorso.parent_path());
  static constexpr char cifre[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
  // The counter sets apart names made in one process within one clock tick, across threads too.
  static std::atomic<uint64_t> contatore{0};
  for (int tentativo = 0;; ++tentativo) {
    // splitmix64 over the process, the clock and a counter: collisions are
    // rare, and a name in use is simply passed over.
    uint64_t z = (numero_processo() << 32) ^ (++contatore * 0x9E3779B97F4A7C15ULL) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    std::string coda(segno_temporaneo);
    // Six 6-bit groups of z index the 64-character table, so each character is one nome_temporaneo
    // accepts.
    for (int i = 0; i < 6; ++i, z >>= 6) coda += cifre[z & 63];
    std::filesystem::path nome = percorso;
    nome += percorso_utf8(coda);
    try {
      file_nuovo f(std::move(nome));
      // A file lost to another run's cleanup is dropped, and the loop tries a new name.
      if (f.tieni()) return f;
    } catch (const std::system_error& e) {
      // Only a name already in use is retried, and at most 100 times.
      if (e.code() != std::errc::file_exists || tentativo == 100)
        throw std::system_error(e.code(), "cannot create a temporary file beside " + percorso.string());
    }
  }
}

}  // namespace

file_temporaneo::file_temporaneo(std::filesystem::path percorso)
    : percorso_(sostituibile(percorso)), file_(temporaneo_accanto(percorso_)) {
  // The permissions are copied while the file is still empty.
  file_.imita(percorso_);
}

void rifiuta_sostituzione(const std::filesystem::path& percorso, int errore, const std::string& perche) {
  // Not system_error's own message, which would append the code's English
  // name after the way out.
  class rifiuto : public std::system_error {
   public:
    rifiuto(int e, std::string m) : std::system_error(e, std::generic_category()), messaggio_(std::move(m)) {}
    // Returns the message alone, without the code's name.
    const char* what() const noexcept override { return messaggio_.c_str(); }

   private:
    std::string messaggio_;
  };
  throw rifiuto(errore, "cannot replace " + testo_percorso(percorso) + ": " + perche);
}

void sostituisci_file(const std::filesystem::path& percorso, std::string_view contenuto) {
  file_temporaneo f(percorso);
  f.scrivi(contenuto, 0);
  f.conferma();
}

bool nome_temporaneo(std::string_view nome) {
  const size_t i = nome.rfind(segno_temporaneo);
  // i == 0 refuses a name that is only the mark; after it come exactly six characters, as in
  // "roma_linea.txt.tracciato.tmp-a1B_-9".
  if (i == std::string_view::npos || i == 0 || nome.size() != i + segno_temporaneo.size() + 6) return false;
  for (char c : nome.substr(i + segno_temporaneo.size()))
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

bool esiste_file(const std::filesystem::path& percorso) {
  std::error_code e;
  return std::filesystem::is_regular_file(percorso, e);
}

bool cancella_file(const std::filesystem::path& percorso) noexcept {
  std::error_code e;
  std::filesystem::remove(percorso, e);
  // True also when nothing existed; false when the removal failed and the entry remains.
  return !std::filesystem::exists(percorso, e);
}

}  // namespace tracciato
