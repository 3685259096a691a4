/*
 * Turns the bytes of a scenario text file into fields and reports where each one stood.
 * lettore_campi walks one string_view with a single offset, keeping the current line and the
 * offset where that line began. Each reader takes the same steps: inizia_campo skips blanks and
 * marks the field's line and column, a scan finds the field's end, and the delimiter after it is
 * consumed. Numbers are parsed by hand with a cap, so an oversized value fails through fallisci
 * instead of overflowing, and citazione quotes the offending bytes for the message. campi_voce
 * ties a reader to one record's format and reads its fields in order at their widths.
 */
#include "loader/campi.h"

namespace tracciato {
namespace {

bool bianco(char c) { return c == ' ' || c == '\t'; }

// The Unicode code points of Windows-1252's 0x80..0x9F; 0 where the code
// page has no character.
constexpr char16_t da_80_a_9f[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// One byte of a Windows-1252 field as a quote shows it.
std::string carattere_citato(unsigned char c) {
  static constexpr char cifre[] = "0123456789abcdef";
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    default: break;
  }
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  // Printable ASCII has returned already, so below 0x80 only control bytes remain; they map to 0
  // and get the \x escape. Bytes 0x80..0x9F go through the table, and 0xA0..0xFF equal their code
  // point. Example: 0xE9 gives u = 0xE9, which is below 0x800, so the result is the two bytes 0xC3
  // 0xA9.
  const char32_t u = c < 0x80 ? 0 : c < 0xa0 ? da_80_a_9f[c - 0x80] : c;
  if (u == 0) return std::string("\\x") + cifre[c >> 4] + cifre[c & 15];
  std::string r;
  // No code point here reaches 0x10000, since the table holds char16_t values and the rest are at
  // most 0xFF, so two or three UTF-8 bytes are always enough.
  if (u < 0x800) {
    r += static_cast<char>(0xc0 | (u >> 6));
  } else {
    r += static_cast<char>(0xe0 | (u >> 12));
    r += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
  }
  r += static_cast<char>(0x80 | (u & 0x3f));
  return r;
}

// 5000000 as "5,000,000".
std::string con_migliaia(size_t n) {
  std::string cifre = std::to_string(n);
  // Commas go in from the right, so the offsets still to come stay valid: "5000000" gets one at
  // offset 4, then one at offset 1, giving "5,000,000".
  for (size_t i = cifre.size(); i > 3; i -= 3) cifre.insert(i - 3, ",");
  return cifre;
}

}  // namespace

std::string citazione(std::string_view campo) {
  constexpr size_t massimo = 60;
  std::string q = "\"";
  for (unsigned char c : campo.substr(0, massimo)) q += carattere_citato(c);
  if (campo.size() <= massimo) return q + "\"";
  return q + "…\" (" + con_migliaia(campo.size()) + " characters)";
}

std::vector<size_t> inizi_righe(std::string_view d) {
  std::vector<size_t> inizi{0};
  // Most files end their lines with LF or CR LF: the LFs are found fast, and
  // a CR not before an LF sends the reading to the byte-by-byte split.
  bool cr_soli = false;
  // The scan stops at the first CR that is not followed by an LF; a CR as the very last byte
  // counts as one.
  for (size_t i = d.find('\r'); i != std::string_view::npos && !cr_soli; i = d.find('\r', i + 1))
    cr_soli = i + 1 >= d.size() || d[i + 1] != '\n';
  if (!cr_soli) {
    for (size_t i = d.find('\n'); i != std::string_view::npos; i = d.find('\n', i + 1))
      if (i + 1 < d.size()) inizi.push_back(i + 1);
    return inizi;
  }
  // fine_riga_a gives the length of a line end at i, or 0 where there is none. i is moved to the
  // next line's first byte and stepped back once, so the loop's ++i lands on it.
  for (size_t i = 0; i < d.size(); ++i)
    if (const size_t n = fine_riga_a(d, i); n > 0) {
      i += n;
      if (i < d.size()) inizi.push_back(i);
      --i;
    }
  return inizi;
}

bool lettore_campi::a_fine_riga() const {
  return pos_ < dati_.size() && (dati_[pos_] == '\r' || dati_[pos_] == '\n');
}

void lettore_campi::consuma_fine_riga() {
  pos_ += fine_riga_a(dati_, pos_);
  ++riga_;
  inizio_riga_ = pos_;
  chiuso_a_capo_ = true;
}

void lettore_campi::riprendi_dalla_riga_dopo(size_t da, int32_t riga) {
  // riga names the line that holds da. consuma_fine_riga then counts the line after it, which is
  // where reading resumes; at the end of the file there is no line end to pass, and the count
  // stays at riga.
  pos_ = fine_della_riga(dati_, da);
  riga_ = riga;
  if (pos_ < dati_.size()) consuma_fine_riga();
}

void lettore_campi::chiudi_campo() {
  if (pos_ >= dati_.size()) return;
  if (dati_[pos_] == ',')
    ++pos_;
  else if (a_fine_riga())
    consuma_fine_riga();
}

void lettore_campi::inizia_campo() {
  // Past the end, the fault belongs to the line of the last field read.
  if (fine_file()) fallisci("a field is missing: the end of the file comes first");
  while (pos_ < dati_.size() && bianco(dati_[pos_])) ++pos_;
  riga_campo_ = riga_;
  colonna_campo_ = static_cast<int32_t>(pos_ - inizio_riga_ + 1);
  inizio_campo_ = fine_campo_ = pos_;
  chiuso_a_capo_ = false;
}

std::string lettore_campi::leggi_testo() { return std::string(leggi_testo_vista()); }

std::string_view lettore_campi::leggi_testo_vista() {
  inizia_campo();
  const size_t inizio = pos_;
  while (pos_ < dati_.size() && dati_[pos_] != ',' && !a_fine_riga()) ++pos_;
  size_t fine = pos_;
  while (fine > inizio && bianco(dati_[fine - 1])) --fine;
  fine_campo_ = fine;
  chiudi_campo();
  return dati_.substr(inizio, fine - inizio);
}

int64_t lettore_campi::leggi_intero(int64_t minimo, int64_t massimo) {
  inizia_campo();
  const size_t inizio = pos_;
  bool negativo = false;
  if (pos_ < dati_.size() && (dati_[pos_] == '-' || dati_[pos_] == '+')) {
    negativo = dati_[pos_] == '-';
    ++pos_;
  }
  const size_t cifre = pos_;
  int64_t valore = 0;
  bool troppo_grande = false;
  while (pos_ < dati_.size() && dati_[pos_] >= '0' && dati_[pos_] <= '9') {
    valore = valore * 10 + (dati_[pos_] - '0');
    // Capping at 2^40, far above every width read here, keeps valore * 10 within int64_t however
    // many digits follow. The flag alone decides the failure.
    if (valore > (int64_t{1} << 40)) troppo_grande = true, valore = int64_t{1} << 40;
    ++pos_;
  }
  auto non_numero = [&] {
    size_t fine = inizio;
    while (fine < dati_.size() && dati_[fine] != ',' && dati_[fine] != '\r' && dati_[fine] != '\n')
      ++fine;
    while (fine > inizio && bianco(dati_[fine - 1])) --fine;
    fine_campo_ = fine;
    fallisci("expected a number, found " + citazione(dati_.substr(inizio, fine - inizio)));
  };
  if (pos_ == cifre && pos_ != inizio) non_numero();  // a sign without digits

  // The number ends at a blank, a comma or a line end; blanks may stand before the comma.
  const size_t dopo = pos_;
  fine_campo_ = dopo;
  while (pos_ < dati_.size() && bianco(dati_[pos_])) ++pos_;
  if (pos_ < dati_.size()) {
    if (dati_[pos_] == ',') {
      ++pos_;
    } else if (a_fine_riga()) {
      consuma_fine_riga();
    } else if (pos_ == dopo) {
      non_numero();
    }
    // else: a blank ended the number and the next field follows on the same line.
  }
  if (negativo) valore = -valore;
  // An empty field reaches here with valore 0. The range is checked after the sign is applied: for
  // int16_t, "-32768" passes and "32768" fails.
  if (troppo_grande || valore < minimo || valore > massimo)
    fallisci("number " + citazione(dati_.substr(inizio, dopo - inizio)) + " does not fit its field (" +
             std::to_string(minimo) + " to " + std::to_string(massimo) + ")");
  return valore;
}

int32_t lettore_campi::leggi_numero(larghezza l) {
  switch (l) {
    case larghezza::u8: return leggi_numero<uint8_t>();
    case larghezza::i16: return leggi_numero<int16_t>();
    case larghezza::i32: return leggi_numero<int32_t>();
    case larghezza::testo: break;
  }
  throw std::logic_error("leggi_numero: a text field is no number");
}

lettore_campi::campo_grezzo lettore_campi::leggi_grezzo(larghezza l) {
  if (l == larghezza::testo) {
    // inizia_campo runs here to learn where the text starts after its blanks. leggi_testo_vista
    // runs it again, finds no blanks left and marks the same place.
    inizia_campo();
    const size_t inizio = pos_;
    const std::string_view t = leggi_testo_vista();
    return {inizio, inizio + t.size(), t};
  }
  inizia_campo();
  const size_t inizio = pos_;
  while (pos_ < dati_.size() && !bianco(dati_[pos_]) && dati_[pos_] != ',' && !a_fine_riga()) ++pos_;
  const size_t fine = pos_;
  fine_campo_ = fine;
  // As after a number: blanks, then the comma or the line end that ends it.
  while (pos_ < dati_.size() && bianco(dati_[pos_])) ++pos_;
  chiudi_campo();
  return {inizio, fine, dati_.substr(inizio, fine - inizio)};
}

const campo_formato& campi_voce::prossimo() {
  // Reading past a record's last field is a fault of the calling code, not of the file, so it is
  // raised as std::logic_error and not as a guasto_lettura.
  if (i_ >= f_.campi.size())
    throw std::logic_error("campi_voce: `" + std::string(f_.parola) + "` has no further field");
  return f_.campi[i_++];
}

int32_t campi_voce::numero() { return l_.leggi_numero(prossimo().tipo); }

std::string campi_voce::testo() {
  if (prossimo().tipo != larghezza::testo)
    throw std::logic_error("campi_voce: a field of `" + std::string(f_.parola) + "` is no text");
  return l_.leggi_testo();
}

}  // namespace tracciato
