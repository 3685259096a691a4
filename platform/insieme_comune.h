// The set of files (platform/insieme.h) written once for every system: the
// names in its private folder, the proof of the folder, the marker, the move
// into place, its undoing and the recovery, all above a few primitives that
// each system gives (platform/insieme.cc, platform/insieme_windows.cc) and a
// test can stand in for. Only platform/insieme*.cc and the tests include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/insieme.h"

namespace tracciato::insieme_comune {

inline constexpr const char* marcatore = "completo";  // the commit point
inline constexpr const char* annullato = "annulla";   // the marker of a move being undone
inline constexpr const char* file_firma = "firma";    // the proof that a run made the folder
inline constexpr std::string_view fine_marcatore = "fine\n";
inline constexpr std::string_view inizio_firma = "firma ";
inline constexpr std::string_view prefisso_vecchio = "vecchio-";

// Whether nome can name a file of a set: a plain name of the output folder
// (no separator of the system's) that cannot meet the private folder's own
// files.
bool nome_ammesso(std::string_view nome);

// What the file system gave a folder when it was made: no archive, copy or
// hand can give another folder the same.
struct identita {
  uint64_t inode = 0;     // the file index on Windows
  int64_t nascita_s = 0;  // birth time, where the file system keeps one
  uint32_t nascita_ns = 0;
  // The output folder the private folder was made in: a folder moved into
  // another output folder is no longer the same.
  uint64_t contenitore = 0;
};

// The proof (HMAC-SHA-256 under the user's chiave_utente, as 64 hex digits)
// of the private folder nome with identity id, and of testo: what a "firma"
// file holds (testo empty) and what a marker's first line carries (testo the
// lines after it). Without the user's key nobody can make one, whatever
// they can read of the folder.
std::string firma(std::string_view nome, const identita& id, std::string_view testo);

// The old file kept aside for the i-th name of the set.
std::string nome_vecchio(std::size_t i);

// A file as the file system knows it: its volume and its index there.
struct chiave {
  uint64_t volume = 0;
  uint64_t indice = 0;
  bool operator==(const chiave&) const = default;
};

// What a name of a folder holds, a link not followed.
struct voce {
  bool presente = false;
  bool cartella = false;
  bool con_chiave = false;  // k is known
  chiave k;
};

// The primitives of one system on the output folder and the private folders
// in it. A place (luogo) is "" for the output folder, or the name of one of
// its private folders. A primitive that fails returns false and leaves why in
// errore().
class primitive {
 public:
  virtual ~primitive() = default;

  virtual std::error_code errore() const = 0;
  // A new file nome in luogo holding testo, whole (false when it exists, or
  // cannot be written whole).
  virtual bool scrivi(std::string_view luogo, const std::string& nome, const std::string& testo) = 0;
  // The regular file nome of luogo, when it is one and at most massimo bytes.
  virtual bool leggi(std::string_view luogo, const std::string& nome, std::string& testo, std::size_t massimo) = 0;
  // What nome in luogo is; false only for a failure other than its absence.
  virtual bool guarda(std::string_view luogo, const std::string& nome, voce& v) = 0;
  // The identity of the private folder privata.
  virtual bool identita_di(const std::string& privata, identita& id) = 0;
  // A hard link privata/vecchio to the file nome of the output folder.
  virtual bool collega(const std::string& nome, const std::string& privata, const std::string& vecchio) = 0;
  // Renames da/nome_da to a/nome_a, replacing a file there.
  virtual bool sposta(std::string_view da, const std::string& nome_da, std::string_view a, const std::string& nome_a) = 0;
  virtual void cancella(std::string_view luogo, const std::string& nome) = 0;
  // Removes the private folder privata when it is empty.
  virtual bool rimuovi_se_vuota(const std::string& privata) = 0;
  // Removes the private folder privata and all it holds.
  virtual void rimuovi_privata(const std::string& privata) = 0;
  // The private folders of the output folder (folders named prefisso_privata...).
  virtual std::vector<std::string> private_() = 0;
  // Takes the lock of privata unless a live run holds it; lascia gives it back.
  virtual bool prendi_privata(const std::string& privata) = 0;
  virtual void lascia_privata(const std::string& privata) = 0;
  // The output folder's path, for messages.
  virtual std::filesystem::path cartella() const = 0;
};

// The files recovery must never touch: each protected file as it is and as
// what it leads to, and the folder it is in.
struct protetti {
  std::vector<chiave> file, cartelle;
  bool file_protetto(const chiave& k) const;
  bool cartella_protetta(const chiave& k) const;
};

// The proof of a new private folder: its "firma". False (errore() says why)
// when it cannot be written.
bool prova_privata(primitive& p, const std::string& privata);

// Recovery of every private folder whose run is gone but propria (the
// caller's own); a warning in avvisi for each left alone.
// REQUIRES: the caller holds the lock of the output folder.
void riprendi_tutti(primitive& p, const protetti& pr, nomi_ammessi ammessi, std::vector<std::string>& avvisi,
                    const std::string& propria = {});

// Whether the set nomi may be moved: nome_ammesso each, and ammessi.
bool insieme_ammesso(const std::vector<std::string>& nomi, nomi_ammessi ammessi);
// Why a set of these names is refused.
std::string nomi_rifiutati(const std::vector<std::string>& nomi);

// What became of a move into place.
struct esito_spostamento {
  bool da_riprendere = false;  // a failed move was undone, but an old file could not be put back
};

// The commit of the private folder privata holding the files nomi: the
// marker, then every file into place (prima_di_rinominare before each).
// Throws std::system_error when a file cannot move, after undoing what moved;
// esito.da_riprendere when an old file could not be put back: the private
// folder then stays, its marker "annulla", for the next run.
// REQUIRES: the caller holds the lock of the output folder; recovery ran.
void sposta_insieme(primitive& p, const std::string& privata, const std::vector<std::string>& nomi,
                    esito_spostamento& esito);
// After sposta_insieme: the private folder, which holds only the marker, the
// proof and the old files now, goes.
void chiudi_insieme(primitive& p, const std::string& privata, std::size_t quanti);

// The events of a Windows console that reach a run, and whether each ends it
// (its private folder then removed): an interruption by the keys or the
// closing of its window does; the end of a session or of the system is left
// to the system, whose end of the process the next run's recovery makes good.
enum class evento_console { ctrl_c, ctrl_break, chiusura, fine_sessione, spegnimento };
bool interrompe(evento_console e);

// What an interruption does once no move is under way: the private folder
// attiva (empty when there is none, or its set was committed) goes.
void pulisci_interrotto(primitive& p, const std::string& attiva);

}  // namespace tracciato::insieme_comune
