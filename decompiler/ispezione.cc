// ispezione: tables and JSON of the three binary files. The plan of a long line
// has millions of values, so the output is formatted with to_chars into one
// buffer that goes out in large pieces.
#include "decompiler/ispezione.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "compactor/compattatore.h"
#include "compactor/decodifica.h"
#include "compactor/formato.h"
#include "platform/testo.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

// scrittura: an output buffer that goes to the stream in 1 MB pieces.
class scrittura {
 public:
  // The buffer is allocated without being zeroed, since every byte is written before it is sent.
  // Output reaches the stream only when the buffer fills, when a piece larger than it arrives, or
  // when the destructor flushes the rest.
  explicit scrittura(std::ostream& o) : o_(o), b_(std::make_unique_for_overwrite<char[]>(capacita)) {}
  // The last piece goes out only here, so the stream is complete only once the scrittura is
  // destroyed; in ispeziona that happens when the function returns.
  ~scrittura() { svuota(); }

  scrittura& operator<<(std::string_view s) {
    // A piece larger than the whole buffer cannot fit even after a flush. What is pending goes out
    // first, so the bytes stay in order, and then the piece is written directly.
    if (s.size() > capacita) {
      svuota();
      o_.write(s.data(), static_cast<std::streamsize>(s.size()));
      return *this;
    }
    // The piece is at most capacita bytes here, so after the flush that spazio may do there is
    // always room for it.
    char* q = spazio(s.size());
    s.copy(q, s.size());
    n_ += s.size();
    return *this;
  }
  scrittura& operator<<(char c) { return *this << std::string_view(&c, 1); }
  scrittura& operator<<(int64_t v) {
    // 24 bytes hold any int64_t, which takes at most 20 characters with its sign. The new fill is
    // the end that to_chars reports, measured from the buffer's start.
    char* q = spazio(24);
    n_ = static_cast<std::size_t>(std::to_chars(q, q + 24, v).ptr - b_.get());
    return *this;
  }
  // A value right-aligned in w characters (a wider one takes its room).
  scrittura& colonna(std::string_view s, std::size_t w) {
    // The value is padded on the left and never cut. For example, "42" in width 6 becomes four
    // blanks and then 42, while a value wider than w pushes the rest of the row to the right.
    if (s.size() < w) *this << std::string(w - s.size(), ' ');
    return *this << s;
  }
  // Goes through std::to_string, so int16 and uint8 fields print as plain numbers.
  scrittura& colonna(int64_t v, std::size_t w) { return colonna(std::to_string(v), w); }

  // Room for k more bytes (k at most 4096) at the returned place; fatto
  // takes the end of what was written there.
  char* spazio(std::size_t k) {
    // Room is guaranteed only when k is at most capacita. Callers ask for at most 256 bytes.
    if (n_ + k > capacita) svuota();
    return b_.get() + n_;
  }
  // Callers must write only inside the k bytes they asked spazio for, and then pass the end here
  // so that n_ counts them.
  void fatto(const char* fine) { n_ = static_cast<std::size_t>(fine - b_.get()); }

  void svuota() {
    // Writes exactly the n_ pending bytes; the stream's state is not checked.
    o_.write(b_.get(), static_cast<std::streamsize>(n_));
    n_ = 0;
  }

 private:
  // 1 << 20 bytes, that is 1048576.
  static constexpr std::size_t capacita = std::size_t{1} << 20;
  std::ostream& o_;
  std::unique_ptr<char[]> b_;
  std::size_t n_ = 0;
};

// True only for finite values: NaN fails v == v, and for an infinity v - v is NaN, not 0.
bool reale_numerico(double v) { return v == v && v - v == 0; }

// The shortest decimal form that reads back to the same bits, always with a
// point or an exponent so that a JSON reader takes it as a real number (and
// -0 keeps its sign); infinities and NaN as to_chars spells them. Written
// into t, which has room for 40 characters; returns its length.
std::size_t reale(double v, char* t) {
  // The limit is 38, not 40, which leaves room for the ".0" added below. Plain to_chars gives the
  // shortest form that reads back to the same bits. For example, 3.0 gives "3" and becomes "3.0",
  // 1e20 comes out as "1e+20" and is kept, and -0.0 gives "-0", which becomes "-0.0".
  char* fine = std::to_chars(t, t + 38, v).ptr;
  // Infinities and NaN are left as to_chars spells them, with no ".0" added.
  if (reale_numerico(v) && std::find_if(t, fine, [](char c) { return c == '.' || c == 'e'; }) == fine) {
    *fine++ = '.';
    *fine++ = '0';
  }
  return static_cast<std::size_t>(fine - t);
}
std::string reale(double v) {
  char t[40];
  return std::string(t, reale(v, t));
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string stringa_json(std::string_view utf8) {
  std::string o = "\"";
  // Bytes of 0x80 and above pass through unchanged, so the input must already be UTF-8. Callers
  // convert the code-page text with a_utf8 first.
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      o += '\\';
      o += ch;
    } else if (c < 0x20 || c == 0x7F) {
      char t[8];
      std::snprintf(t, sizeof t, "\\u%04x", c);
      o += t;
    } else {
      o += ch;
    }
  }
  return o + "\"";
}

// The first and last index shown of n.
struct intervallo {
  int64_t da, a;
};
intervallo limiti(const opzioni_ispezione& o, int64_t n) {
  // Negative starts are clamped to 0 and ends past the last index to n - 1. When n is 0 the end is
  // -1, and when da is greater than a the loops that use the result show nothing.
  return {std::max<int64_t>(o.da.value_or(0), 0), std::min<int64_t>(o.a.value_or(n - 1), n - 1)};
}

std::string_view nome_tipo_cella(uint8_t t) {
  switch (t) {
    case cella_vuota: return "nothing";
    case cella_segnale: return "signal";
    case cella_fine_rallentamento: return "slowdown end";
    case cella_inizio_rallentamento: return "slowdown start";
    case cella_avviso_rallentamento: return "slowdown warning";
    case cella_preavviso: return "pre-warning";
    case cella_indicatore_v_max: return "speed board";
    case cella_stazione: return "station";
    case cella_segno_montagna: return "tunnel marker";
    case cella_punto_codice: return "code point";
    case cella_punto_codice_senza_valore: return "code point, no value";
    case cella_cartello: return "sign";
    default: return "unknown";
  }
}

bool tutta_zero(const cella& c) {
  bool zero = true;
  // campi_cella visits every field, so a cell counts as zero only when all of them are 0.
  campi_cella(c, [&](const char*, auto x) { zero = zero && x == 0; });
  return zero;
}

bool tutta_zero(const voce_tabella& v) {
  bool zero = true;
  campi_voce(v, [&]<class T>(const char*, const T& x) {
    // A text field counts as zero when it is empty, and a number when it equals 0.
    if constexpr (std::is_same_v<T, std::string>)
      zero = zero && x.empty();
    else
      zero = zero && x == 0;
  });
  return zero;
}

void celle_json(scrittura& w, const std::vector<cella>& celle, intervallo r, const opzioni_ispezione& o) {
  // ultima_cella is the count minus one, so an empty file gives -1. The closing "]}" ends the
  // object whose opening brace and header ispeziona writes before calling this.
  w << "\"ultima_cella\":" << static_cast<int64_t>(celle.size()) - 1 << ",\"celle\":[";
  bool primo = true;
  for (int64_t i = r.da; i <= r.a; ++i) {
    const cella& c = celle[static_cast<std::size_t>(i)];
    // Skipped cells leave no gap in the JSON, but each shown cell keeps its true index.
    if (o.non_zero && tutta_zero(c)) continue;
    w << (primo ? "\n{\"cella\":" : ",\n{\"cella\":") << i;
    primo = false;
    campi_cella(c, [&](const char* nome, auto x) {
      w << ",\"" << nome << "\":" << static_cast<int64_t>(x);
    });
    w << '}';
  }
  w << "]}\n";
}

// "14 (70 km/h)", "103 (+3 ‰)": the raw value with its meaning beside it.
std::string con_unita(int64_t grezzo, int64_t valore, std::string_view unita, bool segno) {
  // For example, con_unita(14, 70, "km/h", false) gives "14 (70 km/h)". With segno set, only a
  // positive value gains a "+"; 0 shows bare and a negative value shows its own minus.
  std::string s = std::to_string(grezzo) + " (" + (segno && valore > 0 ? "+" : "") + std::to_string(valore);
  return s + " " + std::string(unita) + ")";
}

void celle_testo(scrittura& w, std::string_view nome, std::size_t byte, const std::vector<cella>& celle,
                 intervallo r, const opzioni_ispezione& o) {
  w << nome << ": cell file, " << static_cast<int64_t>(byte) << " bytes, cells 0 to "
    << static_cast<int64_t>(celle.size()) - 1 << "\n";
  // A width of 0 marks the type column, which is padded on the right to larga_tipo instead of
  // being right-aligned.
  static constexpr std::array<std::pair<std::string_view, std::size_t>, 13> colonne = {{
      {"cella", 6}, {"posizione", 10}, {"tipo_cella", 0}, {"valore_a", 9}, {"valore_b", 9},
      {"valore_c", 9}, {"valore_d", 9}, {"tempo_segnale", 14}, {"segno_approccio", 16},
      {"tipo_montagna", 14}, {"vel_limite", 16}, {"pendenza_cella", 16}, {"aderenza_cella", 15}}};
  constexpr std::size_t larga_tipo = 25;
  for (const auto& [t, l] : colonne) {
    if (l == 0) {
      w << "  " << t;
      // Two blanks, the name and padding up to 23 make 25 characters, the same width as the padded
      // type text of each row.
      for (std::size_t k = t.size(); k < larga_tipo - 2; ++k) w << ' ';
    } else {
      w.colonna(t, l);
    }
  }
  w << '\n';
  for (int64_t i = r.da; i <= r.a; ++i) {
    const cella& c = celle[static_cast<std::size_t>(i)];
    if (o.non_zero && tutta_zero(c)) continue;
    // Cells stand 50 m apart, so cell 7 is shown at "350 m".
    w.colonna(i, 6).colonna(std::to_string(i * 50) + " m", 10);
    std::string tipo = "  " + std::to_string(c.tipo_cella) + " " + std::string(nome_tipo_cella(c.tipo_cella));
    // resize only pads here and never truncates, because the target is the larger of the two
    // sizes.
    tipo.resize(std::max(tipo.size(), larga_tipo), ' ');
    w << tipo;
    w.colonna(c.valore_a, 9).colonna(c.valore_b, 9).colonna(c.valore_c, 9).colonna(c.valore_d, 9);
    w.colonna(c.tempo_segnale, 14).colonna(c.segno_approccio, 16).colonna(c.tipo_montagna, 14);
    // The raw speed is in 5 km/h steps (14 is 70 km/h), and the raw gradient is offset by 100 (103
    // is +3 ‰).
    w.colonna(con_unita(c.vel_limite, int64_t{c.vel_limite} * 5, "km/h", false), 16);
    // The width counts bytes, and ‰ takes three bytes in UTF-8, so 18 bytes show as 16 columns,
    // like the header.
    w.colonna(con_unita(c.pendenza_cella, int64_t{c.pendenza_cella} - 100, "\u2030", true), 18);
    w.colonna(c.aderenza_cella, 15) << '\n';
  }
}

// What a slot holds, in words: the header slots by their content, the others
// by what their fields show (a station always has a number that is not 0).
std::string ruolo(std::size_t i, const voce_tabella& v) {
  // Slot 0 and the header slots are named by their position alone, whatever they hold.
  switch (i) {
    case 0: return "unused";
    case posto_progressiva_tre: return "chainage reference 1";
    case posto_progressiva_due: return "chainage reference 2";
    case posto_progressiva_uno: return "chainage reference 3";
    case posto_treno: return "train: mass, length, coaches";
    case posto_scenario: return "scenario: backgrounds, stamp";
    case posto_linea: return "line: repetition, sand, clock";
    default: break;
  }
  // The text is cleared from a copy, so that any non-zero number marks a station. A slot with only
  // text is a sign, and a slot with neither is empty.
  voce_tabella numeri = v;
  numeri.testo.clear();
  if (!tutta_zero(numeri)) return "station " + std::to_string(i);
  return v.testo.empty() ? "empty" : "sign";
}

// Calls f(slot, record, byte offset of the record) for each slot shown.
template <class F>
void per_ogni_posto(const std::array<voce_tabella, posti_tabella>& t, intervallo r, const opzioni_ispezione& o,
                    F&& f) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const voce_tabella& v = t[i];
    const std::size_t qui = offset;
    // The offset grows for every slot, including those skipped below, so each shown offset is the
    // record's true byte position in the file. Each record takes byte_voce_vuota bytes plus its
    // text.
    offset += byte_voce_vuota + v.testo.size();
    if (static_cast<int64_t>(i) < r.da || static_cast<int64_t>(i) > r.a || (o.non_zero && tutta_zero(v)))
      continue;
    f(i, v, qui);
  }
}

void tabella_json(scrittura& w, const std::array<voce_tabella, posti_tabella>& t, intervallo r,
                  const opzioni_ispezione& o) {
  // "slots" always gives the full count posti_tabella, whatever range is shown.
  w << "\"slots\":" << int64_t{posti_tabella} << ",\"tabella\":[";
  bool primo = true;
  per_ogni_posto(t, r, o, [&](std::size_t i, const voce_tabella& v, std::size_t qui) {
    w << (primo ? "\n{\"slot\":" : ",\n{\"slot\":") << static_cast<int64_t>(i)
      << ",\"offset\":" << static_cast<int64_t>(qui);
    primo = false;
    campi_voce(v, [&]<class T>(const char* nome, const T& x) {
      w << ",\"" << nome << "\":";
      if constexpr (std::is_same_v<T, std::string>)
        w << stringa_json(a_utf8(x));
      else
        w << static_cast<int64_t>(x);
    });
    w << '}';
  });
  w << "]}\n";
}

void tabella_testo(scrittura& w, std::string_view nome, std::size_t byte,
                   const std::array<voce_tabella, posti_tabella>& t, intervallo r, const opzioni_ispezione& o) {
  w << nome << ": scenario file, " << static_cast<int64_t>(byte) << " bytes, slots 0 to "
    << int64_t{posti_tabella - 1} << "\n";
  // The column widths in this header match the widths passed to colonna in each row below.
  w << "  slot  offset  role                             tipo_record    valore1    valore2    valore3  tipo2"
       "  intero1  intero2  intero3  intero4  intero5  byte1  byte2  byte3  byte4     valore4  testo\n";
  per_ogni_posto(t, r, o, [&](std::size_t i, const voce_tabella& v, std::size_t qui) {
    std::string ru = "  " + ruolo(i, v);
    // The role is padded to 33 characters and never cut.
    ru.resize(std::max<std::size_t>(ru.size(), 33), ' ');
    w.colonna(static_cast<int64_t>(i), 6).colonna(static_cast<int64_t>(qui), 8) << ru;
    w.colonna(v.tipo_record, 11).colonna(v.valore1, 11).colonna(v.valore2, 11).colonna(v.valore3, 11);
    w.colonna(v.tipo2, 7);
    for (int16_t x : {v.intero1, v.intero2, v.intero3, v.intero4, v.intero5}) w.colonna(x, 9);
    for (uint8_t x : {v.byte1, v.byte2, v.byte3, v.byte4}) w.colonna(x, 7);
    w.colonna(v.valore4, 12);
    if (!v.testo.empty()) w << "  " << a_utf8(v.testo);
    w << '\n';
  });
}

std::string_view nome_tipo_voce(tipo_voce t) {
  return t == tipo_voce::reale ? "double" : t == tipo_voce::intero ? "int16" : "empty";
}

char* copia(char* q, std::string_view s) { return q + s.copy(q, s.size()); }

// One plan value as JSON: null when empty, an integer, or a real number (a
// string for the infinities and NaN, which JSON has no number for). Needs at
// most 42 characters at q; returns the end.
char* valore_json(char* q, tipo_voce t, double v) {
  // The worst case is a quoted non-finite real: at most 40 characters from reale plus two quotes,
  // which gives the 42 promised.
  if (t == tipo_voce::vuota) return copia(q, "null");
  if (t == tipo_voce::intero) return std::to_chars(q, q + 24, static_cast<int64_t>(v)).ptr;
  if (reale_numerico(v)) return q + reale(v, q);
  *q++ = '"';
  q += reale(v, q);
  *q++ = '"';
  return q;
}

// The rows go straight into the output buffer: a 1000 km plan has a
// million of them.
void piano_json(scrittura& w, const planimetria_t& p, intervallo r, const opzioni_ispezione& o) {
  // "righe" gives the total row count even when only a range is shown.
  w << "\"righe\":" << int64_t{p.righe()} << ",\"piano\":[";
  bool primo = true;
  for (int64_t i = r.da; i <= r.a; ++i) {
    const auto riga = static_cast<int32_t>(i);
    const tipo_voce tx = p.tipo(riga, 0), ty = p.tipo(riga, 1);
    if (o.non_zero && tx == tipo_voce::vuota && ty == tipo_voce::vuota) continue;
    // 256 bytes covers the longest row. The fixed text, an index of at most 20 digits, two values
    // of at most 42 characters each and two kind names add up to well under 200.
    char* q = w.spazio(256);
    q = copia(q, primo ? "\n{\"riga\":" : ",\n{\"riga\":");
    primo = false;
    q = std::to_chars(q, q + 24, i).ptr;
    q = copia(q, ",\"x\":");
    q = valore_json(q, tx, p.valore(riga, 0));
    q = copia(q, ",\"y\":");
    q = valore_json(q, ty, p.valore(riga, 1));
    q = copia(q, ",\"kind_x\":\"");
    q = copia(q, nome_tipo_voce(tx));
    q = copia(q, "\",\"kind_y\":\"");
    q = copia(q, nome_tipo_voce(ty));
    q = copia(q, "\"}");
    // Commits everything written since spazio, so the next write starts after this row.
    w.fatto(q);
  }
  w << "]}\n";
}

std::string valore_testo(tipo_voce t, double v) {
  if (t == tipo_voce::vuota) return "-";
  // An int16 value is tagged, so that it is not read as a real number that happens to be whole.
  if (t == tipo_voce::intero) return std::to_string(static_cast<int64_t>(v)) + " (int16)";
  return reale(v);
}

void piano_testo(scrittura& w, std::string_view nome, std::size_t byte, const planimetria_t& p, intervallo r,
                 const opzioni_ispezione& o) {
  w << nome << ": line data file (track plan), " << static_cast<int64_t>(byte) << " bytes, rows 0 to "
    << int64_t{p.righe()} - 1 << "\n";
  w << "    riga                         x                         y\n";
  for (int64_t i = r.da; i <= r.a; ++i) {
    const auto riga = static_cast<int32_t>(i);
    const tipo_voce tx = p.tipo(riga, 0), ty = p.tipo(riga, 1);
    if (o.non_zero && tx == tipo_voce::vuota && ty == tipo_voce::vuota) continue;
    w.colonna(i, 8).colonna(valore_testo(tx, p.valore(riga, 0)), 26).colonna(valore_testo(ty, p.valore(riga, 1)), 26)
        << '\n';
  }
}

}  // namespace

std::optional<genere_binario> genere_da_nome(const fs::path& file) {
  const std::string nome = file.filename().string();
  auto finisce = [&](std::string_view coda) {
    return nome.size() >= coda.size() && nome.compare(nome.size() - coda.size(), coda.size(), coda) == 0;
  };
  // "_linea.dat" must be tested before ".dat", because otherwise the plan would be taken for a
  // cell file. The match is case-sensitive.
  if (finisce("_linea.dat")) return genere_binario::planimetria;
  if (finisce(".sim")) return genere_binario::tabella;
  if (finisce(".dat")) return genere_binario::celle;
  return std::nullopt;
}

std::optional<genere_binario> genere_da_parola(std::string_view parola) {
  // These words map to the same three kinds as the file-name suffixes above.
  if (parola == "plan") return genere_binario::planimetria;
  if (parola == "table") return genere_binario::tabella;
  if (parola == "cells") return genere_binario::celle;
  return std::nullopt;
}

void ispeziona(std::string_view dati, std::string_view nome, genere_binario g, const opzioni_ispezione& o,
               std::ostream& uscita) {
  // Decoded whole before the first byte of output.
  std::vector<cella> celle;
  // Only the holder for g is filled; the other two stay default-constructed and unused.
  std::array<voce_tabella, posti_tabella> tabella;
  planimetria_t piano;
  switch (g) {
    // The file is decoded in full before any output, so a file whose bytes do not follow its
    // layout throws before anything is written.
    case genere_binario::celle: celle = decodifica_celle(dati, nome); break;
    case genere_binario::tabella: tabella = decodifica_tabella(dati, nome); break;
    case genere_binario::planimetria: piano = decodifica_planimetria(dati, nome); break;
  }
  // Created only after decoding succeeds; its destructor sends the last piece when this function
  // returns.
  scrittura w(uscita);
  if (o.json) {
    // The words are picked by the enum's integer value, so their order must follow the values of
    // genere_binario.
    static constexpr std::string_view parole[] = {"cells", "table", "plan"};
    // The header ends with a comma, and each *_json function adds its own fields and closes the
    // object with "]}\n".
    w << "{\"file\":" << stringa_json(nome) << ",\"kind\":\"" << parole[static_cast<int>(g)]
      << "\",\"bytes\":" << static_cast<int64_t>(dati.size()) << ',';
  }
  switch (g) {
    case genere_binario::celle: {
      // Each kind clamps the range to its own count: cells, the fixed number of slots, or plan
      // rows.
      const intervallo r = limiti(o, static_cast<int64_t>(celle.size()));
      o.json ? celle_json(w, celle, r, o) : celle_testo(w, nome, dati.size(), celle, r, o);
      break;
    }
    case genere_binario::tabella: {
      const intervallo r = limiti(o, posti_tabella);
      o.json ? tabella_json(w, tabella, r, o) : tabella_testo(w, nome, dati.size(), tabella, r, o);
      break;
    }
    case genere_binario::planimetria: {
      const intervallo r = limiti(o, piano.righe());
      o.json ? piano_json(w, piano, r, o) : piano_testo(w, nome, dati.size(), piano, r, o);
      break;
    }
  }
}

}  // namespace tracciato
