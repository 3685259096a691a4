#include "platform/insieme_comune.h"

#include "platform/chiave.h"
#include "platform/sha256.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/percorso.h"

namespace tracciato {

void (*prima_di_rinominare)(std::size_t i) = nullptr;

namespace insieme_comune {

bool nome_ammesso(std::string_view nome) {
#ifdef _WIN32
  constexpr std::string_view vietati("/\\:\n\0", 5);
#else
  constexpr std::string_view vietati("/\n\0", 3);
#endif
  return !nome.empty() && nome != "." && nome != ".." && nome != marcatore && nome != annullato &&
         nome != file_firma && !nome.starts_with(prefisso_vecchio) && nome.find_first_of(vietati) == std::string_view::npos;
}

std::string firma(std::string_view nome, const identita& id, std::string_view testo) {
  const std::string tutto = std::string(nome) + '\0' + std::to_string(id.inode) + ' ' +
                            std::to_string(id.nascita_s) + '.' + std::to_string(id.nascita_ns) + ' ' +
                            std::to_string(id.contenitore) + '\0' + std::string(testo);
  return hmac_sha256(chiave_utente(), tutto);
}

std::string nome_vecchio(std::size_t i) { return std::string(prefisso_vecchio) + std::to_string(i); }

bool protetti::file_protetto(const chiave& k) const { return std::find(file.begin(), file.end(), k) != file.end(); }
bool protetti::cartella_protetta(const chiave& k) const {
  return std::find(cartelle.begin(), cartelle.end(), k) != cartelle.end();
}

bool insieme_ammesso(const std::vector<std::string>& nomi, nomi_ammessi ammessi) {
  return std::all_of(nomi.begin(), nomi.end(), [](const std::string& n) { return nome_ammesso(n); }) &&
         ammessi != nullptr && ammessi(nomi);
}

std::string nomi_rifiutati(const std::vector<std::string>& nomi) {
  std::string elenco;
  for (const std::string& n : nomi) elenco += (elenco.empty() ? "" : ", ") + n;
  return "the files " + elenco + " cannot form a set: their caller does not allow these names";
}

namespace {

[[noreturn]] void fallisci(std::error_code e, const std::string& cosa) { throw std::system_error(e, cosa); }

// A name of the output folder, or of a private folder in it, as text for a message.
std::string in_cartella(const primitive& p, const std::string& nome) {
  return testo_percorso(p.cartella() / percorso_utf8(nome));
}

bool esiste(primitive& p, std::string_view luogo, const std::string& nome) {
  voce v;
  return p.guarda(luogo, nome, v) && v.presente;
}

// A private folder with the names of its set as its marker gives them.
struct privata {
  primitive& p;
  const std::string& nome;  // of the private folder
  std::vector<std::string> nomi;
  std::vector<bool> con_vecchio;  // the name had an old file at the commit

  // Moves the i-th new file into place, keeping the old one aside first so
  // that indietro can put it back. Resumable (ripresa: a killed run's move
  // being finished): what that run already kept aside is not kept again, and
  // a file it already moved is passed over.
  void sposta(std::size_t i, bool ripresa) const {
    const std::string& n = nomi[i];
    if (ripresa && !esiste(p, nome, n)) return;  // moved before the run was killed
    if (prima_di_rinominare != nullptr) prima_di_rinominare(i);
    const std::string vecchio = nome_vecchio(i);
    if (con_vecchio[i] && !(ripresa && esiste(p, nome, vecchio)) && !p.collega(n, nome, vecchio)) {
      // A file system without hard links: the old file moves aside instead.
      voce v;
      if (!p.guarda("", n, v)) fallisci(p.errore(), "cannot replace " + in_cartella(p, n));
      if (v.presente && v.cartella)
        fallisci(std::make_error_code(std::errc::is_a_directory), "cannot replace " + in_cartella(p, n));
      if (v.presente && !p.sposta("", n, nome, vecchio))
        fallisci(p.errore(), "cannot keep aside " + in_cartella(p, n));
    }
    if (!p.sposta(nome, n, "", n)) fallisci(p.errore(), "cannot replace " + in_cartella(p, n));
  }

  // Moves every new file still here into place, in the marker's order.
  // Throws std::system_error at the first that fails.
  void avanti(bool ripresa) const {
    for (std::size_t i = 0; i < nomi.size(); ++i) sposta(i, ripresa);
  }

  // Undoes a move: the marker becomes "annulla" first (so that a run killed
  // here is undone again, not finished), then every old file returns and
  // every name that had none, and whose new file was moved, is removed.
  // Returns whether every old file is back. Never throws.
  bool indietro() const noexcept {
    p.sposta(nome, marcatore, nome, annullato);
    bool tutti = true;
    for (std::size_t i = 0; i < nomi.size(); ++i) {
      const std::string vecchio = nome_vecchio(i);
      voce v, m;
      if (p.guarda(nome, vecchio, v) && v.presente) {
        // A link to the file still in place (its rename never happened) only goes.
        if (p.guarda("", nomi[i], m) && m.presente && m.con_chiave && v.con_chiave && m.k == v.k)
          p.cancella(nome, vecchio);
        else if (!p.sposta(nome, vecchio, "", nomi[i]))
          tutti = false;
      } else if (!con_vecchio[i] && !esiste(p, nome, nomi[i])) {
        p.cancella("", nomi[i]);
      }
    }
    return tutti;
  }
};

// The marker's whole text for the set of the private folder nome, with
// identity id: its "firma" line, each name with whether it has an old file,
// and the last line.
std::string testo_marcatore(std::string_view nome, const identita& id, const std::vector<std::string>& nomi,
                            const std::vector<bool>& con_vecchio) {
  std::string corpo;
  for (std::size_t i = 0; i < nomi.size(); ++i) {
    corpo += con_vecchio[i] ? '+' : '-';
    corpo += nomi[i];
    corpo += '\n';
  }
  corpo += fine_marcatore;
  return std::string(inizio_firma) + firma(nome, id, corpo) + '\n' + corpo;
}

// What a private folder's marker turned out to be.
enum class esito_marcatore {
  assente,   // none of that name
  tronco,    // cut short while it was written: it never counted
  estraneo,  // whole, but not written by a run for this folder and a set
  valido,    // read into the privata
};

// Reads the marker nome of the private folder x (with identity id) into x.
esito_marcatore leggi_marcatore(const char* nome, const identita& id, nomi_ammessi ammessi, privata& x) {
  x.nomi.clear();
  x.con_vecchio.clear();
  std::string testo;
  if (!x.p.leggi(x.nome, nome, testo, 4096))
    return esiste(x.p, x.nome, nome) ? esito_marcatore::estraneo : esito_marcatore::assente;
  if (!testo.ends_with(fine_marcatore)) return esito_marcatore::tronco;
  const std::size_t a_capo = testo.find('\n');
  const std::string_view corpo = std::string_view(testo).substr(a_capo + 1);
  if (testo.substr(0, a_capo) != std::string(inizio_firma) + firma(x.nome, id, corpo))
    return esito_marcatore::estraneo;
  std::size_t inizio = a_capo + 1;
  const std::size_t fine_nomi = testo.size() - fine_marcatore.size();
  for (std::size_t fine; (fine = testo.find('\n', inizio)) < fine_nomi; inizio = fine + 1) {
    if (testo[inizio] != '+' && testo[inizio] != '-') return esito_marcatore::estraneo;
    x.con_vecchio.push_back(testo[inizio] == '+');
    x.nomi.push_back(testo.substr(inizio + 1, fine - inizio - 1));
  }
  return inizio == fine_nomi && insieme_ammesso(x.nomi, ammessi) ? esito_marcatore::valido
                                                                 : esito_marcatore::estraneo;
}

// Whether the private folder nome holds the proof that a run of this program
// made it there, and what the folder's identity is.
bool fatta_da_un_run(primitive& p, const std::string& nome, identita& id) {
  std::string testo;
  return p.identita_di(nome, id) && p.leggi(nome, file_firma, testo, 128) && testo == firma(nome, id, "") + '\n';
}

// Recovery of the private folder nome, whose run is gone. Returns why it was
// left alone, or nothing when it was recovered.
std::string riprendi_una(primitive& p, const std::string& nome, const protetti& pr, nomi_ammessi ammessi) {
  // An empty one is a run's killed before it wrote its proof: it only goes.
  if (p.rimuovi_se_vuota(nome)) return "";
  identita id;
  if (!fatta_da_un_run(p, nome, id))
    return "left alone: tracciato did not make this folder (it holds no proof of it), so no file is moved, "
           "replaced or removed by it; remove it yourself if you do not need it";
  voce v;
  if (p.guarda("", nome, v) && v.con_chiave && pr.cartella_protetta(v.k))
    return "left alone: a file this run reads is in it";
  privata x{p, nome, {}, {}};
  const esito_marcatore a = leggi_marcatore(annullato, id, ammessi, x);
  esito_marcatore c = esito_marcatore::assente;
  if (a == esito_marcatore::assente) c = leggi_marcatore(marcatore, id, ammessi, x);
  if (a == esito_marcatore::estraneo || a == esito_marcatore::tronco || c == esito_marcatore::estraneo)
    return std::string("left alone: its marker \"") + (a != esito_marcatore::assente ? annullato : marcatore) +
           "\" was not written by tracciato for this folder, so no file it names is moved, replaced or "
           "removed; remove the folder yourself if you do not need it";
  if (a == esito_marcatore::valido || c == esito_marcatore::valido)
    for (const std::string& n : x.nomi)
      if (p.guarda("", n, v) && v.con_chiave && pr.file_protetto(v.k))
        return "left alone for a later run: finishing the interrupted run it holds would replace " + n +
               ", which this run reads";
  bool rimuovi = true;
  if (a == esito_marcatore::valido) {
    rimuovi = x.indietro();
  } else if (c == esito_marcatore::valido) {
    try {
      x.avanti(true);
    } catch (const std::runtime_error&) {  // a rename failed
      rimuovi = x.indietro();
    }
  }
  // With no whole marker the run never moved a file: its folder only goes.
  if (rimuovi) p.rimuovi_privata(nome);
  return "";
}

}  // namespace

bool prova_privata(primitive& p, const std::string& privata) {
  identita id;
  return p.identita_di(privata, id) && p.scrivi(privata, file_firma, firma(privata, id, "") + '\n');
}

void riprendi_tutti(primitive& p, const protetti& pr, nomi_ammessi ammessi, std::vector<std::string>& avvisi,
                    const std::string& propria) {
  std::vector<std::string> nomi = p.private_();
  std::sort(nomi.begin(), nomi.end());
  for (const std::string& nome : nomi) {
    if (nome == propria || !p.prendi_privata(nome)) continue;  // not taken: its run is still alive
    const std::string perche = riprendi_una(p, nome, pr, ammessi);
    if (!perche.empty()) avvisi.push_back(in_cartella(p, nome) + ": warning: " + perche);
    p.lascia_privata(nome);
  }
}

void sposta_insieme(primitive& p, const std::string& privata_, const std::vector<std::string>& nomi,
                    esito_spostamento& esito) {
  privata x{p, privata_, nomi, {}};
  for (const std::string& n : nomi) {
    voce v;
    if (!p.guarda("", n, v)) fallisci(p.errore(), "cannot replace " + in_cartella(p, n));
    if (v.presente && v.cartella)
      fallisci(std::make_error_code(std::errc::is_a_directory), "cannot replace " + in_cartella(p, n) + ": it is a folder");
    x.con_vecchio.push_back(v.presente);
  }
  // The commit point: the marker, whole.
  identita id;
  if (!p.identita_di(privata_, id) || !p.scrivi(privata_, marcatore, testo_marcatore(privata_, id, nomi, x.con_vecchio)))
    fallisci(p.errore(), "cannot write in the working folder " + in_cartella(p, privata_));
  try {
    x.avanti(false);  // every new file is here, no old one is kept aside yet
  } catch (const std::system_error&) {
    esito.da_riprendere = !x.indietro();
    throw;
  }
}

void chiudi_insieme(primitive& p, const std::string& privata, std::size_t quanti) {
  for (std::size_t i = 0; i < quanti; ++i) p.cancella(privata, nome_vecchio(i));
  p.cancella(privata, marcatore);
  p.cancella(privata, file_firma);
  p.rimuovi_privata(privata);
}

bool interrompe(evento_console e) {
  return e == evento_console::ctrl_c || e == evento_console::ctrl_break || e == evento_console::chiusura;
}

void pulisci_interrotto(primitive& p, const std::string& attiva) {
  if (!attiva.empty()) p.rimuovi_privata(attiva);
}

}  // namespace insieme_comune
}  // namespace tracciato
