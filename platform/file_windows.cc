// The files of platform/file.h on Windows: the C runtime's descriptors,
// opened by UTF-16 name, in binary mode; replacing by MoveFileExW.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file.h"
#include "platform/file_comune.h"
#include "platform/percorso.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

// Throws std::system_error built from the current errno, so the caller must leave errno as the
// failing call set it; the message is cosa, a space, then the path.
[[noreturn]] void fallisci(const std::string& cosa, const fs::path& percorso) {
  throw std::system_error(errno, std::generic_category(), cosa + " " + percorso.string());
}

// Saves errno before deleting rimosso, since DeleteFileW may change it, and restores it so the
// error thrown is the original failure, not the deletion's.
[[noreturn]] void fallisci_rimuovendo(const fs::path& rimosso, const std::string& cosa, const fs::path& percorso) {
  const int e = errno;
  ::DeleteFileW(rimosso.wstring().c_str());
  errno = e;
  fallisci(cosa, percorso);
}

// Maps the Win32 errors that the move can give onto errno values for fallisci; any other code
// becomes EIO, and a sharing violation, for example, becomes EACCES.
int errno_di(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    default: return EIO;
  }
}

}  // namespace

file_nuovo::file_nuovo(fs::path percorso) : percorso_(std::move(percorso)) {
  // _O_EXCL makes the open fail when the name already exists, so a file already standing there is
  // never written through; _O_NOINHERIT keeps the descriptor out of child processes.
  fd_ = ::_wopen(percorso_.wstring().c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  if (fd_ < 0) fallisci("cannot create", percorso_);
}

file_nuovo::file_nuovo(file_nuovo&& altro) noexcept
    : percorso_(std::move(altro.percorso_)), fd_(std::exchange(altro.fd_, -1)) {}

// A descriptor still open means chiudi never succeeded, so the half-written file is deleted; after
// chiudi, fd_ is -1 and the file is left for the rename.
file_nuovo::~file_nuovo() {
  if (fd_ < 0) return;
  ::_close(fd_);
  ::DeleteFileW(percorso_.wstring().c_str());
}

// Sets the file's length ahead of writing; a failure is ignored, since the writes themselves
// report lack of space, and zero is skipped.
void file_nuovo::riserva(uint64_t dimensione) noexcept {
  if (dimensione > 0) (void)::_chsize_s(fd_, static_cast<long long>(dimensione));
}

// _write takes an unsigned count and may write less than asked, so each round seeks to the current
// offset and writes at most 2^30 bytes; 3 GiB, for example, takes three rounds.
void file_nuovo::scrivi(std::string_view dati, uint64_t posizione) {
  while (!dati.empty()) {
    if (::_lseeki64(fd_, static_cast<long long>(posizione), SEEK_SET) < 0) fallisci("cannot write", percorso_);
    const unsigned pezzo = static_cast<unsigned>(std::min<std::size_t>(dati.size(), 1u << 30));
    const int n = ::_write(fd_, dati.data(), pezzo);
    if (n < 0) fallisci("cannot write", percorso_);
    // A write that moves no bytes and reports no error is treated as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      fallisci("cannot write", percorso_);
    }
    dati.remove_prefix(static_cast<size_t>(n));
    posizione += static_cast<uint64_t>(n);
  }
}

void file_nuovo::chiudi() {
  // fd_ becomes -1 before _close runs, so a failed close is not retried by the destructor; the
  // temporary is deleted here instead.
  if (fd_ < 0) throw std::logic_error(percorso_.string() + " closed twice");
  if (::_close(std::exchange(fd_, -1)) != 0) fallisci_rimuovendo(percorso_, "cannot write", percorso_);
}

// The permissions of a Windows file are its folder's, inherited by the new
// file as by the old; its read-only attribute is refused by sostituibile.
void file_nuovo::imita(const fs::path&) {}

fs::path sostituibile(const fs::path& percorso) {
  std::error_code e;
  fs::path bersaglio = percorso;
  // Follows at most 40 links; a relative link target is taken from the link's folder, so a link
  // d/a.txt to b/c.txt leads to d/b/c.txt.
  for (int passi = 0; fs::is_symlink(fs::symlink_status(bersaglio, e)); ++passi) {
    if (passi == 40) rifiuta_sostituzione(percorso, ELOOP, "its symbolic links lead round in a loop");
    const fs::path passo = fs::read_symlink(bersaglio, e);
    if (e) fallisci("cannot read", bersaglio);
    bersaglio = passo.is_absolute() ? passo : bersaglio.parent_path() / passo;
    // A link whose end is missing is refused, rather than replaced by a plain file.
    if (!fs::exists(fs::symlink_status(bersaglio, e)))
      rifiuta_sostituzione(percorso, ENOENT,
                           "it is a symbolic link to " + testo_percorso(bersaglio) +
                               ", which does not exist; write to a file that exists, or mend the link");
  }
  const DWORD attributi = ::GetFileAttributesW(bersaglio.wstring().c_str());
  // Any failure to read the attributes, not only a missing file, is treated as a file to be made.
  if (attributi == INVALID_FILE_ATTRIBUTES) return bersaglio;  // a new file
  if (attributi & FILE_ATTRIBUTE_DIRECTORY) rifiuta_sostituzione(percorso, EISDIR, "it is a folder");
  if (attributi & FILE_ATTRIBUTE_READONLY)
    rifiuta_sostituzione(percorso, EACCES, "it is read-only; make it writable, or write to another file");
  // Opened with no access rights and every sharing mode, only to ask the link count; if it cannot
  // be opened, the hard-link check is skipped.
  const HANDLE h = ::CreateFileW(bersaglio.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION info;
    const bool letto = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (letto && info.nNumberOfLinks > 1)
      rifiuta_sostituzione(percorso, EMLINK,
                           "it has " + std::to_string(info.nNumberOfLinks) +
                               " hard links, and the others would keep the old text; write to another file, "
                               "or make it a file of its own first");
  }
  return bersaglio;
}

// An open file cannot be deleted by another process here: the C runtime
// opens without FILE_SHARE_DELETE. That is the hold.
bool file_nuovo::tieni() { return true; }

std::optional<impronta> impronta_file(const fs::path& percorso) noexcept {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!::GetFileAttributesExW(percorso.wstring().c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
  // Joins two 32-bit halves: high 1 and low 5 give 4294967301. identita is always 0 here, and
  // modifica is the raw last-write time.
  const auto unisci = [](DWORD alto, DWORD basso) { return (static_cast<uint64_t>(alto) << 32) | basso; };
  return impronta{.identita = 0,
                  .dimensione = unisci(a.nFileSizeHigh, a.nFileSizeLow),
                  .modifica = static_cast<int64_t>(unisci(a.ftLastWriteTime.dwHighDateTime,
                                                          a.ftLastWriteTime.dwLowDateTime))};
}

void rimuovi_temporanei_morti(const fs::path& cartella) noexcept {
  std::error_code e;
  // An empty path means the current folder; an error while listing ends the sweep silently, as the
  // function is noexcept.
  for (fs::directory_iterator i(cartella.empty() ? fs::path(".") : cartella, e), fine; !e && i != fine;
       i.increment(e)) {
    const fs::path& p = i->path();
    const std::wstring nome = p.filename().wstring();
    // The name's characters are ASCII: others need no conversion to rule out.
    if (std::any_of(nome.begin(), nome.end(), [](wchar_t c) { return c > 127; })) continue;
    // With every character at most 127, copying each wchar_t into a char gives the same name.
    if (!nome_temporaneo(std::string(nome.begin(), nome.end()))) continue;
    // Fails, and leaves the file, while a live run holds it open.
    ::DeleteFileW(p.wstring().c_str());
  }
}

void file_temporaneo::conferma() {
  // Closed first so the rename can replace the target; MOVEFILE_WRITE_THROUGH makes MoveFileExW
  // return only once the move is flushed to disk.
  file_.chiudi();
  if (!::MoveFileExW(file_.percorso().wstring().c_str(), percorso_.wstring().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    errno = errno_di(::GetLastError());
    fallisci_rimuovendo(file_.percorso(), "cannot replace", percorso_);
  }
}

namespace {

// Opens percorso for reading after the checks of leggi_file; returns the
// descriptor and the size.
std::pair<int, std::size_t> apri_lettura(const fs::path& percorso, std::size_t massimo) {
  std::error_code e;
  // The path's type is checked before opening, so a folder or a FIFO is refused at once and never
  // opened; a missing path falls through to _wopen, whose ENOENT becomes a std::system_error.
  const auto stato = fs::status(percorso, e);
  if (fs::is_directory(stato))
    throw std::runtime_error("cannot read " + percorso.string() + ": it is a folder");
  if (fs::exists(stato) && !fs::is_regular_file(stato))
    throw std::runtime_error("cannot read " + percorso.string() +
                             ": it is not a regular file (a FIFO, a device or a socket)");
  const int fd = ::_wopen(percorso.wstring().c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) fallisci("cannot open", percorso);
  struct _stat64 st;
  // The descriptor is checked again because the path may have changed since fs::status; errno is
  // saved across _close.
  if (::_fstat64(fd, &st) != 0) {
    const int n = errno;
    ::_close(fd);
    errno = n;
    fallisci("cannot read", percorso);
  }
  auto rifiuta = [&](const std::string& perche) {
    ::_close(fd);
    throw std::runtime_error("cannot read " + percorso.string() + ": " + perche);
  };
  if ((st.st_mode & _S_IFMT) != _S_IFREG) rifiuta("it is not a regular file (a FIFO, a device or a socket)");
  const auto dimensione = static_cast<std::uintmax_t>(st.st_size);
  // The limit is inclusive: a 2000-byte file passes with massimo 2000 and is refused with 1999.
  if (dimensione > massimo) rifiuta(troppo_grande(massimo, dimensione));
  return {fd, static_cast<std::size_t>(st.st_size)};
}

}  // namespace

// Runs the same checks as leggi_file without reading, then closes.
void verifica_leggibile(const fs::path& percorso, std::size_t massimo) {
  ::_close(apri_lettura(percorso, massimo).first);
}

// Reads into a buffer sized from _fstat64; once it is full, further reads go through a 4 KiB block
// and are appended, so a file that grew is read to its end, with the limit checked after every
// read.
std::string leggi_file(const fs::path& percorso, std::size_t massimo) {
  const auto [fd, dimensione] = apri_lettura(percorso, massimo);
  std::string dati(dimensione, '\0');
  std::size_t letti = 0;
  char blocco[1 << 12];
  for (;;) {
    const bool pieno = letti == dati.size();
    const int n = pieno ? ::_read(fd, blocco, sizeof blocco)
                        : ::_read(fd, dati.data() + letti,
                                  static_cast<unsigned>(std::min<std::size_t>(dati.size() - letti, 1u << 30)));
    if (n < 0) {
      const int e = errno;
      ::_close(fd);
      errno = e;
      fallisci("cannot read", percorso);
    }
    if (n == 0) break;
    if (pieno) dati.append(blocco, static_cast<size_t>(n));
    letti += static_cast<size_t>(n);
    if (letti > massimo) {
      ::_close(fd);
      throw std::runtime_error("cannot read " + percorso.string() + ": " + troppo_grande(massimo, letti));
    }
  }
  ::_close(fd);
  // Trims the buffer when the file shrank after _fstat64.
  dati.resize(letti);
  return dati;
}

file_in_lettura::file_in_lettura(fs::path percorso, std::size_t massimo) : percorso_(std::move(percorso)) {
  const auto [fd, dimensione] = apri_lettura(percorso_, massimo);
  fd_ = fd;
  dimensione_ = dimensione;
}

// The source keeps fd -1, so its destructor closes nothing.
file_in_lettura::file_in_lettura(file_in_lettura&& altro) noexcept
    : percorso_(std::move(altro.percorso_)),
      fd_(std::exchange(altro.fd_, -1)),
      dimensione_(std::exchange(altro.dimensione_, 0)) {}

file_in_lettura::~file_in_lettura() {
  if (fd_ >= 0) ::_close(fd_);
}

// Seeks before every piece, since the descriptor's position is shared between calls; reaching the
// end before n bytes throws rather than returning fewer, and n of 0 reads nothing.
void file_in_lettura::leggi(char* dove, std::size_t n, uint64_t posizione) const {
  while (n > 0) {
    if (::_lseeki64(fd_, static_cast<long long>(posizione), SEEK_SET) < 0) fallisci("cannot read", percorso_);
    const unsigned pezzo = static_cast<unsigned>(std::min<std::size_t>(n, 1u << 30));
    const int letti = ::_read(fd_, dove, pezzo);
    if (letti < 0) fallisci("cannot read", percorso_);
    if (letti == 0)
      throw std::runtime_error("cannot read " + percorso_.string() + ": it was cut short while being read");
    dove += letti;
    n -= static_cast<std::size_t>(letti);
    posizione += static_cast<uint64_t>(letti);
  }
}

}  // namespace tracciato
