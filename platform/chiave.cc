/*
 * Loads, or on first use makes, a per-user key of 32 bytes kept in a file named chiave in the
 * user's configuration folder, and returns the same string on every call. carica finds the folder,
 * reads a key already there, and otherwise writes fresh random bytes under a temporary name, moves
 * them into place and reads back whatever key the file then holds. Any failure gives an empty key.
 */
#include "platform/chiave.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace tracciato {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t lunghezza_chiave = 32;

fs::path cartella_configurazione() {
#ifdef _WIN32
  if (const wchar_t* d = ::_wgetenv(L"APPDATA"); d != nullptr && *d != L'\0') return fs::path(d) / "tracciato";
#else
  // Only an absolute XDG_CONFIG_HOME counts; a relative or empty value falls back to HOME, and
  // with neither the empty path makes carica return no key.
  if (const char* d = std::getenv("XDG_CONFIG_HOME"); d != nullptr && *d == '/') return fs::path(d) / "tracciato";
  if (const char* h = std::getenv("HOME"); h != nullptr && *h == '/') return fs::path(h) / ".config" / "tracciato";
#endif
  return {};
}

std::string leggi_chiave(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::string k(lunghezza_chiave, '\0');
  // A file shorter than 32 bytes fails the read and counts as no key; a longer one gives its first
  // 32 bytes.
  if (!f.read(k.data(), static_cast<std::streamsize>(k.size()))) return {};
  return k;
}

std::string nuova_chiave() {
  std::random_device casuale;
  std::string k;
  while (k.size() < lunghezza_chiave) {
    const unsigned x = casuale();
    // Each draw gives up to four bytes, low byte first: with a 32-bit unsigned, eight draws fill
    // the key.
    for (int i = 0; i < 4 && k.size() < lunghezza_chiave; ++i) k += static_cast<char>((x >> (8 * i)) & 0xff);
  }
  return k;
}

std::string carica() {
  try {
    const fs::path cartella = cartella_configurazione();
    if (cartella.empty()) return {};
    const fs::path p = cartella / "chiave";
    if (std::string k = leggi_chiave(p); !k.empty()) return k;
    std::error_code e;
    fs::create_directories(cartella, e);
    const std::string k = nuova_chiave();
#ifdef _WIN32
    // The user's own profile folder: readable by that user alone.
    const fs::path temporaneo = p.wstring() + L".nuova";
    {
      std::ofstream f(temporaneo, std::ios::binary | std::ios::trunc);
      if (!f.write(k.data(), static_cast<std::streamsize>(k.size()))) return {};
    }
    // A key another run placed first is kept; the temporary file goes either way.
    if (!fs::exists(p, e)) fs::rename(temporaneo, p, e);
    fs::remove(temporaneo, e);
#else
    ::chmod(cartella.c_str(), 0700);
    // Made whole under a name of its own, then linked in: of two first runs
    // at once, one key wins and both read it.
    const fs::path temporaneo = p.string() + ".nuova-" + std::to_string(::getpid());
    const int fd = ::open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    const bool scritta = ::write(fd, k.data(), k.size()) == static_cast<ssize_t>(k.size());
    ::close(fd);
    // link fails when the key file already exists, so a concurrent run's key is never overwritten.
    if (scritta) (void)::link(temporaneo.c_str(), p.c_str());
    ::unlink(temporaneo.c_str());
#endif
    // Reading back returns whichever key won, or empty if none was placed.
    return leggi_chiave(p);
  } catch (...) {
    // Turning every exception into an empty key keeps chiave_utente noexcept.
    return {};
  }
}

}  // namespace

const std::string& chiave_utente() noexcept {
  // carica runs once per process; an empty result is kept too and not retried.
  static const std::string chiave = carica();
  return chiave;
}

}  // namespace tracciato
