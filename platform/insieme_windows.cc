// The set of files of platform/insieme.h on Windows: the same private
// folder, proof, marker and recovery as on the other systems, by UTF-16
// paths. The locks are named mutexes (a folder cannot be locked as a file
// can): one per output folder for making, recovering and committing, and one
// per private folder held by its run for as long as the run lives; the
// system releases both when the process ends, however it ends.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/insieme.h"
#include "platform/insieme_comune.h"
#include "platform/percorso.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

using namespace insieme_comune;

std::wstring w(const fs::path& p) { return p.wstring(); }

// A folder and a name in it, which is UTF-8 text: fs::path alone would read
// the name in the ANSI code page.
fs::path operator/(const fs::path& cartella, const std::string& nome) { return cartella / percorso_utf8(nome); }
fs::path operator/(const fs::path& cartella, const char* nome) { return cartella / percorso_utf8(nome); }

[[noreturn]] void fallisci(DWORD e, const std::string& cosa) {
  throw std::system_error(static_cast<int>(e), std::system_category(), cosa);
}

struct chiave_file {
  DWORD volume = 0;
  uint64_t indice = 0;
  bool operator==(const chiave_file&) const = default;
};

HANDLE apri(const fs::path& p, DWORD accesso) {
  return ::CreateFileW(w(p).c_str(), accesso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool informazioni(const fs::path& p, BY_HANDLE_FILE_INFORMATION& i) {
  const HANDLE h = apri(p, FILE_READ_ATTRIBUTES);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = ::GetFileInformationByHandle(h, &i);
  ::CloseHandle(h);
  return ok;
}

bool chiave_di(const fs::path& p, chiave_file& k) {
  BY_HANDLE_FILE_INFORMATION i;
  if (!informazioni(p, i)) return false;
  k = {i.dwVolumeSerialNumber, (uint64_t{i.nFileIndexHigh} << 32) | i.nFileIndexLow};
  return true;
}

bool identita_di(const fs::path& p, identita& id) {
  BY_HANDLE_FILE_INFORMATION i;
  if (!informazioni(p, i)) return false;
  // The file index alone: on NTFS it carries a sequence number that changes
  // whenever the index is used again. The creation time would add nothing
  // there, and wine reports the folder's last change in its place, which
  // every file made in the folder moves: no folder would ever be recovered.
  id.inode = (uint64_t{i.nFileIndexHigh} << 32) | i.nFileIndexLow;
  return true;
}

bool scrivi_in(const fs::path& p, const std::string& testo) {
  const HANDLE h =
      ::CreateFileW(w(p).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD scritti = 0;
  bool ok = ::WriteFile(h, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr) &&
            scritti == testo.size();
  const DWORD e = ::GetLastError();
  if (!::CloseHandle(h)) ok = false;
  if (!ok) ::SetLastError(e != 0 ? e : ERROR_DISK_FULL);
  return ok;
}

bool leggi_in(const fs::path& p, std::string& testo, std::size_t massimo) {
  const HANDLE h = ::CreateFileW(w(p).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER d;
  bool buono = ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileSizeEx(h, &d) &&
               static_cast<uint64_t>(d.QuadPart) <= massimo;
  if (buono) {
    testo.resize(static_cast<std::size_t>(d.QuadPart));
    DWORD letti = 0;
    buono = testo.empty() || (::ReadFile(h, testo.data(), static_cast<DWORD>(testo.size()), &letti, nullptr) &&
                              letti == testo.size());
  }
  ::CloseHandle(h);
  return buono;
}

// Whether p had the read-only attribute, now taken off: Windows will neither
// replace nor delete such a file, where Linux asks only the folder's leave.
bool togli_sola_lettura(const fs::path& p) {
  const DWORD a = ::GetFileAttributesW(w(p).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0 &&
         ::SetFileAttributesW(w(p).c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool sposta_file(const fs::path& da, const fs::path& a) {
  constexpr DWORD modo = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::MoveFileExW(w(da).c_str(), w(a).c_str(), modo)) return true;
  // A read-only old file in the way is replaced, as on Linux.
  const DWORD e = ::GetLastError();
  if (e == ERROR_ACCESS_DENIED && togli_sola_lettura(a)) return ::MoveFileExW(w(da).c_str(), w(a).c_str(), modo);
  ::SetLastError(e);
  return false;
}

// Deletes p, read-only or not.
void cancella_file(const fs::path& p) {
  if (!::DeleteFileW(w(p).c_str()) && ::GetLastError() == ERROR_ACCESS_DENIED && togli_sola_lettura(p))
    ::DeleteFileW(w(p).c_str());
}

// Held while files move into place: an interruption (Ctrl-C, a closed
// console) waits until the move is done before it cleans up.
std::recursive_mutex spostamento;

class segnali_trattenuti {
 public:
  segnali_trattenuti() : g_(spostamento) {}

 private:
  std::lock_guard<std::recursive_mutex> g_;
};

// A named mutex standing for the lock of a folder, by the folder's identity.
std::wstring nome_blocco(const fs::path& cartella, std::string_view genere) {
  chiave_file k;
  std::wstring nome = L"Local\\tracciato-";
  for (char c : genere) nome += static_cast<wchar_t>(c);
  if (chiave_di(cartella, k)) {
    nome += L'-' + std::to_wstring(k.volume) + L'-' + std::to_wstring(k.indice);
  } else {
    std::wstring p = w(fs::absolute(cartella));
    for (wchar_t& c : p)
      if (c == L'\\') c = L'/';
    nome += L'-' + p;
  }
  return nome;
}

// Takes the mutex nome: waiting when aspetta, else only when free. Returns
// the held handle, or nullptr when another live process holds it.
HANDLE prendi(const std::wstring& nome, bool aspetta) {
  const HANDLE h = ::CreateMutexW(nullptr, FALSE, nome.c_str());
  if (h == nullptr) fallisci(::GetLastError(), "cannot lock a folder");
  const DWORD r = ::WaitForSingleObject(h, aspetta ? INFINITE : 0);
  if (r == WAIT_OBJECT_0 || r == WAIT_ABANDONED) return h;  // abandoned: its run died
  ::CloseHandle(h);
  return nullptr;
}

void lascia(HANDLE h) {
  if (h == nullptr) return;
  ::ReleaseMutex(h);
  ::CloseHandle(h);
}

class blocco {
 public:
  explicit blocco(const fs::path& cartella) : h_(prendi(nome_blocco(cartella, "cartella"), true)) {}
  ~blocco() { lascia(h_); }

 private:
  HANDLE h_;
};

void svuota(const fs::path& cartella) {
  WIN32_FIND_DATAW d;
  const HANDLE h = ::FindFirstFileW(w(cartella / "*").c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring n = d.cFileName;
    if (n != L"." && n != L"..") cancella_file(cartella / n);
  } while (::FindNextFileW(h, &d));
  ::FindClose(h);
}

// The primitives on the output folder cartella by path; the locks of the
// private folders it takes are held until it is destroyed or lets them go.
class sistema_windows final : public primitive {
 public:
  explicit sistema_windows(const fs::path& cartella) : cartella_(cartella) {}
  ~sistema_windows() override {
    for (const auto& [nome, h] : blocchi_) lascia(h);
  }

  fs::path in(std::string_view luogo) const {
    return luogo.empty() ? cartella_ : cartella_ / std::string(luogo);
  }

  std::error_code errore() const override { return {static_cast<int>(e_), std::system_category()}; }
  bool scrivi(std::string_view luogo, const std::string& nome, const std::string& testo) override {
    return scrivi_in(in(luogo) / nome, testo) || (e_ = ::GetLastError(), false);
  }
  bool leggi(std::string_view luogo, const std::string& nome, std::string& testo, std::size_t massimo) override {
    return leggi_in(in(luogo) / nome, testo, massimo);
  }
  bool guarda(std::string_view luogo, const std::string& nome, voce& v) override {
    v = voce{};
    const fs::path p = in(luogo) / nome;
    const DWORD a = ::GetFileAttributesW(w(p).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
      e_ = ::GetLastError();
      return e_ == ERROR_FILE_NOT_FOUND || e_ == ERROR_PATH_NOT_FOUND;
    }
    v.presente = true;
    v.cartella = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    chiave_file k;
    if (chiave_di(p, k)) {
      v.con_chiave = true;
      v.k = {k.volume, k.indice};
    }
    return true;
  }
  bool identita_di(const std::string& privata, identita& id) override {
    identita c;
    if (!tracciato::identita_di(cartella_, c)) return e_ = ::GetLastError(), false;
    id.contenitore = c.inode;
    return tracciato::identita_di(in(privata), id) || (e_ = ::GetLastError(), false);
  }
  bool collega(const std::string& nome, const std::string& privata, const std::string& vecchio) override {
    return ::CreateHardLinkW(w(in(privata) / vecchio).c_str(), w(cartella_ / nome).c_str(), nullptr) ||
           (e_ = ::GetLastError(), false);
  }
  bool sposta(std::string_view da, const std::string& nome_da, std::string_view a, const std::string& nome_a) override {
    return sposta_file(in(da) / nome_da, in(a) / nome_a) || (e_ = ::GetLastError(), false);
  }
  void cancella(std::string_view luogo, const std::string& nome) override { cancella_file(in(luogo) / nome); }
  bool rimuovi_se_vuota(const std::string& privata) override {
    return ::RemoveDirectoryW(w(in(privata)).c_str()) || (e_ = ::GetLastError(), false);
  }
  void rimuovi_privata(const std::string& privata) override {
    const fs::path dentro = in(privata);
    if (::RemoveDirectoryW(w(dentro).c_str())) return;
    svuota(dentro);
    if (::RemoveDirectoryW(w(dentro).c_str())) return;
    std::error_code e;
    fs::remove_all(dentro, e);
  }
  std::vector<std::string> private_() override {
    std::error_code e;
    std::vector<std::string> nomi;
    for (const auto& v : fs::directory_iterator(cartella_, e)) {
      const std::string nome = testo_percorso(v.path().filename());
      if (nome.starts_with(prefisso_privata) && v.symlink_status(e).type() == fs::file_type::directory)
        nomi.push_back(nome);
    }
    return nomi;
  }
  bool prendi_privata(const std::string& privata) override {
    const HANDLE h = prendi(nome_blocco(in(privata), "privata"), false);
    if (h == nullptr) return false;
    blocchi_[privata] = h;
    return true;
  }
  void lascia_privata(const std::string& privata) override {
    if (const auto i = blocchi_.find(privata); i != blocchi_.end()) {
      lascia(i->second);
      blocchi_.erase(i);
    }
  }
  fs::path cartella() const override { return cartella_; }

 private:
  fs::path cartella_;
  std::map<std::string, HANDLE> blocchi_;
  DWORD e_ = 0;
};

protetti protetti_di(const std::vector<fs::path>& percorsi) {
  protetti p;
  const auto metti = [](std::vector<chiave>& v, const fs::path& x) {
    chiave_file k;
    if (chiave_di(x, k)) v.push_back({k.volume, k.indice});
  };
  for (const fs::path& x : percorsi) {
    metti(p.file, x);
    std::error_code e;
    const fs::path vero = fs::canonical(x, e);
    if (!e) metti(p.file, vero);
    metti(p.cartelle, x.has_parent_path() ? x.parent_path() : fs::path("."));
  }
  return p;
}

void verifica_cartella_uscita(const fs::path& cartella) {
  const DWORD a = ::GetFileAttributesW(w(cartella).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
      fallisci(e, "the output folder " + cartella.string() + " does not exist");
    fallisci(e, "cannot open the output folder " + cartella.string());
  }
  if (!(a & FILE_ATTRIBUTE_DIRECTORY))
    fallisci(ERROR_DIRECTORY, "the output folder " + cartella.string() + " is not a folder");
}

// What the interruption handler needs, set while a private folder exists.
std::atomic<bool> privata_attiva{false};
fs::path cartella_segnale;
std::string privata_segnale;

std::optional<evento_console> evento_di(DWORD tipo) {
  switch (tipo) {
    case CTRL_C_EVENT: return evento_console::ctrl_c;
    case CTRL_BREAK_EVENT: return evento_console::ctrl_break;
    case CTRL_CLOSE_EVENT: return evento_console::chiusura;
    case CTRL_LOGOFF_EVENT: return evento_console::fine_sessione;
    case CTRL_SHUTDOWN_EVENT: return evento_console::spegnimento;
    default: return std::nullopt;
  }
}

BOOL WINAPI alla_fine(DWORD tipo) {
  const std::optional<evento_console> e = evento_di(tipo);
  if (!e || !interrompe(*e)) return FALSE;
  {
    std::lock_guard<std::recursive_mutex> g(spostamento);  // a move under way ends first
    sistema_windows s(cartella_segnale);
    pulisci_interrotto(s, privata_attiva.load() ? privata_segnale : std::string());
  }
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

std::vector<std::string> riprendi_insiemi(const fs::path& cartella, nomi_ammessi ammessi,
                                          const std::vector<fs::path>& protetti) {
  const insieme_comune::protetti p = protetti_di(protetti);
  std::vector<std::string> avvisi;
  verifica_cartella_uscita(cartella);
  segnali_trattenuti t;
  blocco b(cartella);
  sistema_windows s(cartella);
  riprendi_tutti(s, p, ammessi, avvisi);
  return avvisi;
}

insieme_file::insieme_file(const fs::path& cartella, nomi_ammessi ammessi, const std::vector<fs::path>& protetti)
    : cartella_(cartella), ammessi_(ammessi), protetti_(protetti) {
  verifica_cartella_uscita(cartella);
  auto s = std::make_unique<sistema_windows>(cartella);
  segnali_trattenuti t;
  // Held while the folder is made and proved, so that no recovery finds it
  // empty and removes it.
  blocco b(cartella);
  static std::atomic<uint64_t> contatore{0};
  for (int tentativo = 0;; ++tentativo) {
    uint64_t z = (uint64_t{::GetCurrentProcessId()} << 32) ^ (++contatore * 0x9E3779B97F4A7C15ULL) ^
                 ::GetTickCount64();
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    std::string nome(prefisso_privata);
    for (int i = 0; i < 6; ++i, z >>= 6) nome += "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_"[z & 63];
    if (::CreateDirectoryW(w(cartella / nome).c_str(), nullptr)) {
      nome_privata_ = nome;
      break;
    }
    const DWORD e = ::GetLastError();
    if (e != ERROR_ALREADY_EXISTS || tentativo == 100)
      fallisci(e, "cannot make a working folder in " + cartella.string());
  }
  // The run's lock on its folder, held until the set is done with.
  const fs::path dentro = cartella / nome_privata_;
  if (!s->prendi_privata(nome_privata_) || !prova_privata(*s, nome_privata_)) {
    const DWORD e = ::GetLastError();
    ::DeleteFileW(w(dentro / file_firma).c_str());
    ::RemoveDirectoryW(w(dentro).c_str());
    fallisci(e, "cannot use the working folder " + dentro.string());
  }
  cartella_segnale = cartella;
  privata_segnale = nome_privata_;
  privata_attiva = true;
  sistema_ = std::move(s);
}

insieme_file::~insieme_file() {
  if (!nome_privata_.empty()) {
    segnali_trattenuti s;
    privata_attiva = false;
    if (!da_riprendere_) sistema_->rimuovi_privata(nome_privata_);
  }
}

fs::path insieme_file::percorso(std::string_view nome) {
  if (!nome_ammesso(nome))
    throw std::invalid_argument("\"" + std::string(nome) + "\" cannot be the name of a file of a set");
  nomi_.emplace_back(nome);
  return cartella_ / nome_privata_ / percorso_utf8(nome);
}

std::vector<fs::path> insieme_file::conferma() {
  segnali_trattenuti s;
  if (!insieme_ammesso(nomi_, ammessi_))
    throw std::invalid_argument(nomi_rifiutati(nomi_));
  const insieme_comune::protetti p = protetti_di(protetti_);
  blocco b(cartella_);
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
    if (da_riprendere_) privata_attiva = false;
    throw;
  }
  std::vector<fs::path> messi;
  for (const auto& n : nomi_) messi.push_back(cartella_ / percorso_utf8(n));
  privata_attiva = false;
  chiudi_insieme(*sistema_, nome_privata_, nomi_.size());
  nome_privata_.clear();
  return messi;
}

void pulizia_ai_segnali() { ::SetConsoleCtrlHandler(alla_fine, TRUE); }

}  // namespace tracciato
