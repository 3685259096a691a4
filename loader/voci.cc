/*
 * Turns a scenario text into its keyword fields and records by walking the field stream the way
 * the loader's dispatch does. lettore_voci pulls fields through a lettore_campi: cerca_generale
 * skips to the field holding the general header, and prossima then yields each keyword field,
 * after passing over fields with a '-', together with the record kinds it starts. scorri_voci
 * drives a lettore_voci through a small state machine. It first replays the line-first fields
 * before the header, then the header itself, then one voce_letta per record, reading each record's
 * fields by formato_di and recovering after a field that fails to read. leggi_voci gathers all of
 * that into flat lists, and file_dai_record and file_del_testo tell which file a text is.
 */
#include "loader/voci.h"

#include "platform/testo.h"

namespace tracciato {
namespace {
// Caps on how many fields containing '-' in a row are passed over; once the cap is reached, the
// next field is taken as the keyword field even if it holds a '-'.
constexpr int passati_generali = 10;    // fields with a '-' passed over in a row in the general section
constexpr int passati_successivi = 2;   // and elsewhere

// front() is reached only when t holds '[', so t is never empty there.
bool intestazione_che_chiude(std::string_view t) {
  return contiene(t, "[") && contiene(t, "]") && t.front() != '-';
}
}  // namespace

campo_letto lettore_voci::ultimo(int32_t valore, int32_t riga_parola) const {
  campo_letto c;
  c.inizio = static_cast<uint32_t>(l_.inizio());
  c.fine = static_cast<uint32_t>(l_.fine());
  c.riga = l_.riga();
  c.colonna = l_.colonna();
  c.valore = valore;
  c.riga_dopo = c.riga > riga_parola;
  c.a_fine_riga = l_.chiuso_da_fine_riga();
  c.vuoto_a_fine_riga = c.inizio == c.fine && c.a_fine_riga;
  return c;
}

// a_capo starts true and afterwards follows whether the previous field was closed by a line end,
// so only each line's first field is collected; the header field returns before it can be added.
lettore_voci::esito_generale lettore_voci::cerca_generale(std::vector<campo_letto>* prime_di_riga) {
  bool a_capo = true;  // the next field is its line's first
  while (!l_.fine_file()) {
    const std::string_view t = l_.leggi_testo_vista();
    if (contiene_senza_caso(t, intestazione_generale))
      return l_.fine_file() ? esito_generale::ultimo : esito_generale::trovato;
    if (a_capo && prime_di_riga != nullptr) prime_di_riga->push_back(ultimo(0, l_.riga()));
    a_capo = l_.chiuso_da_fine_riga();
  }
  return esito_generale::manca;
}

// The last hit is tried first, then the cache is scanned; it stops growing at 32 entries, after
// which unseen keywords are looked up on every call.
riconosciuti lettore_voci::riconosci(bool generale, std::string_view t) {
  // Records of a kind mostly follow one another: the last keyword first.
  if (ultima_ < gia_viste_.size() && gia_viste_[ultima_].generale == generale && gia_viste_[ultima_].parola == t)
    return gia_viste_[ultima_].tipi;
  for (size_t i = 0; i < gia_viste_.size(); ++i)
    if (gia_viste_[i].generale == generale && gia_viste_[i].parola == t) {
      ultima_ = i;
      return gia_viste_[i].tipi;
    }
  const riconosciuti r = riconosci_voci(file_, generale, t);
  if (gia_viste_.size() < 32) gia_viste_.push_back({t, generale, r});
  return r;
}

// With "--- segnale ---, 1" outside the general section, the dash field is passed over and "1"
// becomes the keyword field, which starts no record.
bool lettore_voci::prossima(parola& p) {
  p.ultimo_del_file = false;
  if (l_.fine_file()) return false;
  std::string_view t = l_.leggi_testo_vista();
  // The last field of the file is never a keyword field.
  if (l_.fine_file()) {
    p.campo = ultimo(0, l_.riga());
    p.testo = t;
    p.prima = p.campo.inizio;
    p.ultimo_del_file = true;
    return false;
  }
  p.prima = static_cast<uint32_t>(l_.inizio());
  const bool generale = file_ == tipo_file::linea && generale_;
  // Only the line file's general section uses the longer skip, and it does not check for the end,
  // so a read past it throws guasto_lettura for the caller.
  if (generale) {
    // Here a read past the end is a read failure.
    for (int i = 0; i < passati_generali && contiene(t, "-"); ++i) t = l_.leggi_testo_vista();
  } else {
    for (int i = 0; i < passati_successivi && contiene(t, "-"); ++i) {
      t = l_.leggi_testo_vista();
      if (l_.fine_file()) {
        p.campo = ultimo(0, l_.riga());
        p.testo = t;
        p.ultimo_del_file = true;
        return false;
      }
    }
  }
  p.campo = ultimo(0, l_.riga());
  p.testo = t;
  p.generale = generale;
  p.tipi = riconosci(generale, t);
  // With curves off, curve kinds are dropped, so the curve's numbers are later read as keyword
  // fields of their own.
  if (!curve_) {
    riconosciuti r;
    for (const genere_voce g : p.tipi)
      if (g != genere_voce::curva) r.voci[r.n++] = g;
    p.tipi = r;
  }
  // Clearing generale_ after setting the flag lets this header's own records still count as
  // general, while every later field is outside the section.
  p.chiude_generale = generale && intestazione_che_chiude(t);
  if (p.chiude_generale) generale_ = false;
  return true;
}

scorri_voci::scorri_voci(tipo_file file, std::string_view dati, bool curve)
    : dati_(dati), l_(dati, std::string()), r_(l_, file, curve) {}

bool scorri_voci::prossima(voce_letta& v, std::vector<campo_letto>& campi) {
  campi.clear();
  v = voce_letta{};
  switch (stato_) {
    case stato::inizio: {
      // Records the header field, picks the next state, then recurses once to hand out the first
      // entry.
      const auto e = r_.cerca_generale(&prime_);
      if (e != lettore_voci::esito_generale::manca) generale_ = r_.ultimo(0, l_.riga());
      stato_ = e == lettore_voci::esito_generale::manca ? stato::senza_generale : stato::prime;
      return prossima(v, campi);
    }
    case stato::prime:
    case stato::senza_generale:
      // The fields before "[generale]", then that line, when the file has one.
      if (prossima_prima_ < prime_.size()) {
        v.specie = specie_voce::prima;
        v.parola = prime_[prossima_prima_++];
        v.prima = v.parola.inizio;
        return true;
      }
      if (stato_ == stato::senza_generale) return false;
      v.specie = specie_voce::generale;
      v.parola = generale_;
      v.prima = v.parola.inizio;
      stato_ = stato::parole;
      return true;
    case stato::fine: return false;
    case stato::parole: break;
  }
  // Further records of the same keyword field are handed out before a new keyword field is read.
  if (tipo_ < p_.tipi.size()) return leggi_record(v, campi);
  try {
    if (!r_.prossima(p_)) {
      stato_ = stato::fine;
      if (!p_.ultimo_del_file) return false;
      // The file's last field is read, and passed over.
      v.parola = p_.campo;
      v.prima = p_.prima;
      v.generale = p_.generale;
      return true;
    }
  } catch (const guasto_lettura& g) {
    // The general section's fields with a '-' ran past the end.
    v.parola = r_.ultimo(0, l_.riga());
    v.prima = v.parola.inizio;
    v.guasto = g.what();
    stato_ = stato::fine;
    return true;
  }
  tipo_ = 0;
  // A keyword field that starts no record still yields one entry, of kind nulla, so tools see it.
  if (p_.tipi.empty()) {
    v.specie = specie_voce::nulla;
    v.parola = p_.campo;
    v.prima = p_.prima;
    v.generale = p_.generale;
    v.chiude_generale = p_.chiude_generale;
    return true;
  }
  return leggi_record(v, campi);
}

// Hands out p_'s record at tipo_; later records of the same keyword are marked seguito.
bool scorri_voci::leggi_record(voce_letta& v, std::vector<campo_letto>& campi) {
  const genere_voce g = p_.tipi.voci[tipo_];
  v.specie = specie_voce::record;
  v.genere = g;
  v.seguito = tipo_ > 0;
  ++tipo_;
  v.parola = p_.campo;
  v.prima = p_.prima;
  v.generale = p_.generale;
  v.chiude_generale = p_.chiude_generale;
  v.primo_campo = static_cast<uint32_t>(campi.size());
  try {
    for (const campo_formato& c : formato_di(g).campi) {
      // A text field is read and stored with value 0; the comma operator discards the text.
      const int32_t valore = c.tipo == larghezza::testo ? (l_.leggi_testo_vista(), 0) : l_.leggi_numero(c.tipo);
      campi.push_back(r_.ultimo(valore, v.parola.riga));
    }
  } catch (const guasto_lettura& e) {
    dopo_guasto(v, campi, e);
  }
  v.n_campi = static_cast<uint16_t>(campi.size() - v.primo_campo);
  return true;
}

// Setting tipo_ to the list size skips the keyword's remaining records. Otherwise the failed field
// is added as illeggibile at the failure's position, and the reader restarts on the line after the
// keyword: "segnale, 9000, 1, x" yields three fields and the next line is read next.
void scorri_voci::dopo_guasto(voce_letta& v, std::vector<campo_letto>& campi, const guasto_lettura& g) {
  v.guasto = g.what();
  tipo_ = p_.tipi.size();  // the keyword field's further records are not read
  if (l_.fine_file() && contiene(v.guasto, "the end of the file comes first")) {
    stato_ = stato::fine;  // the file ends within the record
    return;
  }
  campo_letto c = r_.ultimo(0, v.parola.riga);
  c.illeggibile = true;
  c.riga = g.riga();
  c.colonna = g.colonna();
  c.riga_dopo = c.riga > v.parola.riga;
  campi.push_back(c);
  // The compile stops here; the rest of the file is read from the line
  // after the record's keyword.
  l_.riprendi_dalla_riga_dopo(v.parola.inizio, v.parola.riga);
  if (l_.fine_file()) stato_ = stato::fine;
}

lettura_voci leggi_voci(tipo_file file, std::string_view dati, bool curve) {
  lettura_voci r;
  scorri_voci s(file, dati, curve);
  voce_letta v;
  std::vector<campo_letto> campi;
  while (s.prossima(v, campi)) {
    // scorri_voci numbers fields from 0 per record, because campi is cleared each call; here they
    // are rebased onto the combined list.
    v.primo_campo = static_cast<uint32_t>(r.campi.size());
    r.campi.insert(r.campi.end(), campi.begin(), campi.end());
    r.voci.push_back(std::move(v));
  }
  r.senza_generale = s.senza_generale();
  return r;
}

// Every field after the header is tested against both files' keyword tables, not through prossima;
// the first that matches one file only decides, so "sabbia, 1" names a train file.
std::optional<tipo_file> file_dai_record(std::string_view dati) {
  lettore_campi l(dati, std::string());
  lettore_voci r(l, tipo_file::linea);
  if (r.cerca_generale() == lettore_voci::esito_generale::manca) return std::nullopt;
  while (!l.fine_file()) {
    const std::string_view t = l.leggi_testo_vista();
    const bool linea = !riconosci_voci(tipo_file::linea, true, t).empty() ||
                       !riconosci_voci(tipo_file::linea, false, t).empty();
    const bool treno = !riconosci_voci(tipo_file::treno, false, t).empty();
    if (linea != treno) return linea ? tipo_file::linea : tipo_file::treno;
  }
  return std::nullopt;
}

// The content is tried first; the file name is consulted only when no record tells, matched in
// lower case.
std::optional<tipo_file> file_del_testo(std::string_view dati, std::string_view nome_file) {
  if (const std::optional<tipo_file> f = file_dai_record(dati)) return f;
  const std::string nome = in_minuscolo(nome_file);
  if (nome.ends_with("_linea.txt")) return tipo_file::linea;
  if (nome.ends_with("-.txt")) return tipo_file::treno;
  return std::nullopt;
}

}  // namespace tracciato
