// The set of files of platform/insieme.h on POSIX systems: the primitives of
// platform/insieme_comune.h on open folders (the *at calls), flock for the
// locks, and the signals that end a run.
#include "platform/insieme.h"
#include "platform/insieme_comune.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

namespace tracciato {
namespace {

namespace fs = std::filesystem;

using namespace insieme_comune;

[[noreturn]] void fallisci(std::error_code e, const std::string& cosa) { throw std::system_error(e, cosa); }

bool insieme_posix_identita(int fd, identita& id) {
  struct statx x;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &x) != 0)
    return false;
  id.inode = x.stx_ino;
  if ((x.stx_mask & STATX_BTIME) != 0) {
    id.nascita_s = x.stx_btime.tv_sec;
    id.nascita_ns = x.stx_btime.tv_nsec;
  }
  return true;
}

// A new file nome in the folder fd holding testo, in one write; false (with
// errno set) when it cannot be made whole.
bool scrivi_in(int fd, const char* nome, const std::string& testo) {
  errno = 0;
  const int f = ::openat(fd, nome, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (f < 0) return false;
  bool scritto = ::write(f, testo.data(), testo.size()) == static_cast<ssize_t>(testo.size());
  int e = errno != 0 ? errno : ENOSPC;  // a short write sets none
  if (::close(f) != 0 && scritto) scritto = false, e = errno;
  if (!scritto) errno = e;
  return scritto;
}

// Reads the regular file nome of the folder fd, up to massimo bytes; false
// when it is missing, not a regular file or longer.
bool leggi_in(int fd, const char* nome, std::string& testo, std::size_t massimo) {
  const int f = ::openat(fd, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return false;
  struct stat st;
  bool buono = ::fstat(f, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= massimo;
  if (buono) {
    testo.resize(static_cast<std::size_t>(st.st_size));
    std::size_t letti = 0;
    while (buono && letti < testo.size()) {
      const ssize_t n = ::read(f, testo.data() + letti, testo.size() - letti);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) buono = false;
      else letti += static_cast<std::size_t>(n);
    }
  }
  ::close(f);
  return buono;
}

// The signals that end a run, held back while files move into place so that
// a move, once begun, ends (a SIGKILL is left to recovery).
class segnali_trattenuti {
 public:
  segnali_trattenuti() {
    sigset_t s;
    sigemptyset(&s);
    for (int n : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&s, n);
    sigprocmask(SIG_BLOCK, &s, &prima_);
  }
  ~segnali_trattenuti() { sigprocmask(SIG_SETMASK, &prima_, nullptr); }

 private:
  sigset_t prima_;
};

// An exclusive flock on an open folder, for a scope.
class blocco {
 public:
  explicit blocco(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) fallisci(std::error_code(errno, std::generic_category()), "cannot lock a folder");
  }
  ~blocco() { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
};

// Empties a flat folder with system calls alone (safe in a signal handler).
void svuota(int fd) {
  alignas(8) char buffer[4096];
  for (int giro = 0; giro < 64; ++giro) {
    ::lseek(fd, 0, SEEK_SET);
    const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (n <= 0) return;
    bool altri = false;
    for (long i = 0; i < n;) {
      // struct linux_dirent64: inode (8), offset (8), length (2), type (1), name.
      unsigned short lunghezza;
      std::memcpy(&lunghezza, buffer + i + 16, sizeof lunghezza);
      const char* nome = buffer + i + 19;
      if (std::strcmp(nome, ".") != 0 && std::strcmp(nome, "..") != 0) {
        ::unlinkat(fd, nome, 0);
        altri = true;
      }
      i += lunghezza;
    }
    if (!altri) return;
  }
}

// The primitives on the output folder, open as fd_cartella, and on the
// private folders in it, each open once as it is first named.
class sistema_posix final : public primitive {
 public:
  sistema_posix(const fs::path& cartella, int fd_cartella) : cartella_(cartella), fd_cartella_(fd_cartella) {}
  ~sistema_posix() override {
    for (const auto& [nome, fd] : aperte_) ::close(fd);
    ::close(fd_cartella_);
  }

  int fd_cartella() const { return fd_cartella_; }
  // The private folder nome, open; -1 when it cannot be opened.
  int fd(std::string_view luogo) {
    if (luogo.empty()) return fd_cartella_;
    const std::string nome(luogo);
    if (const auto i = aperte_.find(nome); i != aperte_.end()) return i->second;
    const int f = ::openat(fd_cartella_, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f < 0) {
      e_ = errno;
      return -1;
    }
    aperte_[nome] = f;
    return f;
  }
  void chiudi(const std::string& nome) {
    if (const auto i = aperte_.find(nome); i != aperte_.end()) {
      ::close(i->second);
      aperte_.erase(i);
    }
  }

  std::error_code errore() const override { return {e_, std::generic_category()}; }
  bool scrivi(std::string_view luogo, const std::string& nome, const std::string& testo) override {
    const int f = fd(luogo);
    return f >= 0 && (scrivi_in(f, nome.c_str(), testo) || (e_ = errno, false));
  }
  bool leggi(std::string_view luogo, const std::string& nome, std::string& testo, std::size_t massimo) override {
    const int f = fd(luogo);
    return f >= 0 && leggi_in(f, nome.c_str(), testo, massimo);
  }
  bool guarda(std::string_view luogo, const std::string& nome, voce& v) override {
    v = voce{};
    const int f = fd(luogo);
    if (f < 0) return false;
    struct stat st;
    if (::fstatat(f, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      e_ = errno;
      return errno == ENOENT;
    }
    v.presente = v.con_chiave = true;
    v.cartella = S_ISDIR(st.st_mode);
    v.k = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
  }
  bool identita_di(const std::string& privata, identita& id) override {
    const int f = fd(privata);
    struct stat c;
    if (f < 0 || ::fstat(fd_cartella_, &c) != 0) return false;
    id.contenitore = static_cast<uint64_t>(c.st_ino) ^ (static_cast<uint64_t>(c.st_dev) << 40);
    return insieme_posix_identita(f, id) || (e_ = errno, false);
  }
  bool collega(const std::string& nome, const std::string& privata, const std::string& vecchio) override {
    const int f = fd(privata);
    return f >= 0 && (::linkat(fd_cartella_, nome.c_str(), f, vecchio.c_str(), 0) == 0 || (e_ = errno, false));
  }
  bool sposta(std::string_view da, const std::string& nome_da, std::string_view a, const std::string& nome_a) override {
    const int f = fd(da), g = fd(a);
    return f >= 0 && g >= 0 && (::renameat(f, nome_da.c_str(), g, nome_a.c_str()) == 0 || (e_ = errno, false));
  }
  void cancella(std::string_view luogo, const std::string& nome) override {
    if (const int f = fd(luogo); f >= 0) ::unlinkat(f, nome.c_str(), 0);
  }
  bool rimuovi_se_vuota(const std::string& privata) override {
    return ::unlinkat(fd_cartella_, privata.c_str(), AT_REMOVEDIR) == 0 || (e_ = errno, false);
  }
  // A run's private folder is flat; one left by an earlier version of the
  // program may hold folders too.
  void rimuovi_privata(const std::string& privata) override {
    if (rimuovi_se_vuota(privata)) return;
    if (const int f = fd(privata); f >= 0) svuota(f);
    if (rimuovi_se_vuota(privata)) return;
    std::error_code e;
    fs::remove_all(cartella_ / privata, e);
  }
  // Read straight from the open folder: no second opening of it.
  std::vector<std::string> private_() override {
    std::vector<std::string> nomi;
    alignas(8) char buffer[8192];
    if (::lseek(fd_cartella_, 0, SEEK_SET) != 0) return nomi;
    for (long n; (n = ::syscall(SYS_getdents64, fd_cartella_, buffer, sizeof buffer)) > 0;) {
      for (long i = 0; i < n;) {
        // struct linux_dirent64: inode (8), offset (8), length (2), type (1), name.
        unsigned short lunghezza;
        std::memcpy(&lunghezza, buffer + i + 16, sizeof lunghezza);
        const unsigned char tipo = static_cast<unsigned char>(buffer[i + 18]);
        const std::string_view nome(buffer + i + 19);
        i += lunghezza;
        if (!nome.starts_with(prefisso_privata)) continue;
        // A file system that gives no type: the folder is asked.
        struct stat st;
        if (tipo == DT_DIR || (tipo == DT_UNKNOWN && ::fstatat(fd_cartella_, std::string(nome).c_str(), &st,
                                                                 AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)))
          nomi.emplace_back(nome);
      }
    }
    return nomi;
  }
  bool prendi_privata(const std::string& privata) override {
    const int f = fd(privata);
    if (f < 0) return false;
    if (::flock(f, LOCK_EX | LOCK_NB) == 0) return true;
    chiudi(privata);
    return false;
  }
  void lascia_privata(const std::string& privata) override { chiudi(privata); }  // closing lets the lock go
  fs::path cartella() const override { return cartella_; }

 private:
  fs::path cartella_;
  int fd_cartella_;
  std::map<std::string, int> aperte_;
  int e_ = 0;
};

// The files recovery must never touch, as the file system knows them: each
// path itself, what it leads to, and the folder it is in.
protetti protetti_di(const std::vector<fs::path>& percorsi) {
  protetti p;
  for (const fs::path& x : percorsi) {
    struct stat st;
    const auto k = [&] { return chiave{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)}; };
    if (::lstat(x.c_str(), &st) == 0) p.file.push_back(k());
    if (::stat(x.c_str(), &st) == 0) p.file.push_back(k());
    const fs::path su = x.has_parent_path() ? x.parent_path() : fs::path(".");
    if (::stat(su.c_str(), &st) == 0) p.cartelle.push_back(k());
  }
  return p;
}

int apri_cartella(const fs::path& cartella) {
  const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) return fd;
  const int e = errno;
  if (e == ENOENT) fallisci(std::error_code(e, std::generic_category()), "the output folder " + cartella.string() + " does not exist");
  if (e == ENOTDIR) fallisci(std::error_code(e, std::generic_category()), "the output folder " + cartella.string() + " is not a folder");
  fallisci(std::error_code(e, std::generic_category()), "cannot open the output folder " + cartella.string());
}

// What the signal handler needs, set while a private folder exists.
std::atomic<int> fd_cartella_segnale{-1};
std::atomic<int> fd_privata_segnale{-1};
char nome_privata_segnale[64];

extern "C" void alla_fine(int segnale) {
  const int fd = fd_privata_segnale.load();
  if (fd >= 0) {
    svuota(fd);
    ::unlinkat(fd_cartella_segnale.load(), nome_privata_segnale, AT_REMOVEDIR);
  }
  ::signal(segnale, SIG_DFL);
  ::raise(segnale);  // delivered once the handler returns: the usual end for the signal
}

}  // namespace

std::vector<std::string> riprendi_insiemi(const fs::path& cartella, nomi_ammessi ammessi,
                                          const std::vector<fs::path>& protetti) {
  const insieme_comune::protetti p = protetti_di(protetti);
  std::vector<std::string> avvisi;
  sistema_posix s(cartella, apri_cartella(cartella));
  segnali_trattenuti t;
  blocco b(s.fd_cartella());
  riprendi_tutti(s, p, ammessi, avvisi);
  return avvisi;
}

insieme_file::insieme_file(const fs::path& cartella, nomi_ammessi ammessi, const std::vector<fs::path>& protetti)
    : cartella_(cartella), ammessi_(ammessi), protetti_(protetti) {
  auto s = std::make_unique<sistema_posix>(cartella, apri_cartella(cartella));
  segnali_trattenuti t;
  // Held while the folder is made and proved, so that no recovery finds it
  // empty and removes it.
  blocco b(s->fd_cartella());
  std::string modello = (cartella / (std::string(prefisso_privata) + "XXXXXX")).string();
  if (::mkdtemp(modello.data()) == nullptr)
    fallisci(std::error_code(errno, std::generic_category()), "cannot make a working folder in " + cartella.string());
  nome_privata_ = fs::path(modello).filename().string();
  if (!s->prendi_privata(nome_privata_) || !prova_privata(*s, nome_privata_)) {
    const std::error_code e = s->errore();
    s->cancella(nome_privata_, file_firma);
    ::unlinkat(s->fd_cartella(), nome_privata_.c_str(), AT_REMOVEDIR);
    fallisci(e, "cannot use the working folder " + modello);
  }
  std::strncpy(nome_privata_segnale, nome_privata_.c_str(), sizeof nome_privata_segnale - 1);
  fd_cartella_segnale = s->fd_cartella();
  fd_privata_segnale = s->fd(nome_privata_);
  sistema_ = std::move(s);
}

insieme_file::~insieme_file() {
  if (!nome_privata_.empty()) {
    segnali_trattenuti s;
    fd_privata_segnale = -1;
    // The move was never begun, or was undone: only new files are left,
    // unless an old file could not be put back; then the folder stays, its
    // marker saying "annulla", for the next run to try again.
    if (!da_riprendere_) sistema_->rimuovi_privata(nome_privata_);
  }
}

fs::path insieme_file::percorso(std::string_view nome) {
  if (!nome_ammesso(nome))
    throw std::invalid_argument("\"" + std::string(nome) + "\" cannot be the name of a file of a set");
  nomi_.emplace_back(nome);
  return cartella_ / nome_privata_ / nome;
}

std::vector<fs::path> insieme_file::conferma() {
  segnali_trattenuti s;
  if (!insieme_ammesso(nomi_, ammessi_))
    throw std::invalid_argument(nomi_rifiutati(nomi_));
  const insieme_comune::protetti p = protetti_di(protetti_);
  blocco b(static_cast<sistema_posix&>(*sistema_).fd_cartella());
  // What runs that died left is finished or undone first, under the same
  // lock as this commit: a set a dead run was moving can never be finished
  // later over this one.
  avvisi_.clear();
  riprendi_tutti(*sistema_, p, ammessi_, avvisi_, nome_privata_);
  esito_spostamento esito;
  try {
    sposta_insieme(*sistema_, nome_privata_, nomi_, esito);
  } catch (const std::system_error&) {
    da_riprendere_ = esito.da_riprendere;
    // An old file that could not be put back waits in the folder for the
    // next run: an interruption from here on must not remove it.
    if (da_riprendere_) fd_privata_segnale = -1;
    throw;
  }
  std::vector<fs::path> messi;
  for (const auto& n : nomi_) messi.push_back(cartella_ / n);
  // Done: the private folder holds only the marker and the old files now.
  fd_privata_segnale = -1;
  chiudi_insieme(*sistema_, nome_privata_, nomi_.size());
  nome_privata_.clear();
  return messi;
}

void pulizia_ai_segnali() {
  struct sigaction a {};
  a.sa_handler = alla_fine;
  sigemptyset(&a.sa_mask);
  for (int n : {SIGINT, SIGTERM, SIGHUP}) sigaction(n, &a, nullptr);
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tracciato
