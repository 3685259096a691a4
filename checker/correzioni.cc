#include "checker/correzioni.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "loader/campi.h"
#include "loader/voci.h"
#include "regole/regole.h"
#include "model/numeri.h"
#include "platform/testo.h"

namespace tracciato {
namespace {

bool cifra(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether only blanks stand between the start of its line and byte i.
bool inizio_di_riga(std::string_view t, size_t i) {
  while (i > 0 && (t[i - 1] == ' ' || t[i - 1] == '\t')) --i;
  return i == 0 || t[i - 1] == '\r' || t[i - 1] == '\n';
}

// One line of the text: [inizio, fine) its bytes, dopo past its line end.
struct riga_testo {
  size_t inizio = 0, fine = 0, dopo = 0;
};

riga_testo riga_da(std::string_view t, size_t i) {
  const size_t fine = fine_della_riga(t, i);
  return {i, fine, fine + fine_riga_a(t, fine)};
}


// Every line of the text.
std::vector<riga_testo> righe(std::string_view t) {
  std::vector<riga_testo> v;
  for (size_t i = 0;;) {
    const riga_testo r = riga_da(t, i);
    v.push_back(r);
    if (r.dopo == r.fine || r.dopo >= t.size()) break;
    i = r.dopo;
  }
  return v;
}

// A field with its offsets in the whole text.
struct campo {
  size_t inizio = 0, fine = 0;
  std::string_view testo;
};

// The keyword field that starts line n as the loader's reader reads the
// file, and the fields of the record it starts (they may run on to later lines).
struct lettura {
  campo parola;
  int32_t colonna = 0;  // the keyword's
  std::vector<campo_letto> campi;
};

}  // namespace

// The text read once: its lines, and the record that starts each.
struct indice_correzioni::dati {
  std::string_view t;
  tipo_file file = tipo_file::linea;
  std::vector<size_t> inizi;                 // line n begins at [n - 1]
  std::vector<std::optional<lettura>> per_riga;  // line n at [n - 1]
};

indice_correzioni::indice_correzioni(std::string_view testo, tipo_file file) : d_(std::make_unique<dati>()) {
  d_->t = testo;
  d_->file = file;
  d_->inizi = inizi_righe(testo);
  d_->per_riga.assign(d_->inizi.size(), std::nullopt);
  scorri_voci s(file, testo);
  voce_letta v;
  std::vector<campo_letto> campi;
  while (s.prossima(v, campi)) {
    const size_t i = static_cast<size_t>(v.parola.riga - 1);
    if (v.seguito || !inizio_di_riga(testo, v.prima) || i >= d_->per_riga.size() || d_->per_riga[i]) continue;
    d_->per_riga[i] = lettura{{v.parola.inizio, v.parola.fine, v.parola.testo(testo)}, v.parola.colonna, campi};
  }
}

indice_correzioni::~indice_correzioni() = default;
indice_correzioni::indice_correzioni(indice_correzioni&&) noexcept = default;

std::string_view indice_correzioni::testo() const { return d_->t; }
tipo_file indice_correzioni::file() const { return d_->file; }

namespace {

using dati_indice = indice_correzioni::dati;

// Line n (1-based), split as the reader splits lines.
std::optional<riga_testo> riga_numero(const dati_indice& x, int32_t n) {
  if (n < 1) return std::nullopt;
  const size_t i = static_cast<size_t>(n - 1);
  if (i < x.inizi.size()) return riga_da(x.t, x.inizi[i]);
  // The empty line after a final line end.
  if (i == x.inizi.size()) {
    const riga_testo ultima = riga_da(x.t, x.inizi.back());
    if (ultima.dopo > ultima.fine && ultima.dopo == x.t.size()) return riga_da(x.t, x.t.size());
  }
  return std::nullopt;
}

// The keyword field that starts line n as the loader's reader reads the
// file, and the fields of the record it starts (they may run on to later lines).
const std::optional<lettura>& parola_della_riga(const dati_indice& x, int32_t n) {
  static const std::optional<lettura> nessuna;
  if (n < 1 || static_cast<size_t>(n) > x.per_riga.size()) return nessuna;
  return x.per_riga[static_cast<size_t>(n - 1)];
}

std::optional<int64_t> intero(std::string_view s) {
  if (s.empty() || s.size() > 12) return std::nullopt;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (i == s.size() || !std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i), s.end(), cifra)) return std::nullopt;
  const int64_t v = std::stoll(std::string(s.substr(i)));
  return s[0] == '-' ? -v : v;
}

// The number field that the problem points at: the record's field at its
// place when that is past the keyword, else field indice of the record.
std::optional<campo> campo_numero(const dati_indice& ix, const problema& p, size_t indice) {
  const std::string_view t = ix.t;
  const auto& x = parola_della_riga(ix, p.riga);
  if (!x) return std::nullopt;
  const bool al_suo_posto = p.colonna > x->colonna;
  for (size_t i = 0; i < x->campi.size(); ++i) {
    const campo_letto& c = x->campi[i];
    if (c.illeggibile) return std::nullopt;
    if (al_suo_posto ? c.riga == p.riga && c.colonna == p.colonna : i == indice)
      return campo{c.inizio, c.fine, c.testo(t)};
  }
  return std::nullopt;
}

correzione sostituisci(const campo& c, std::string nuovo, std::string titolo) {
  return {std::move(titolo), {{c.inizio, c.fine, std::move(nuovo)}}};
}

// A number field off the 50 m grid written as the problem's word, the place
// on the grid where the compile puts it: while the field still holds a value
// that word is a neighbour of.
std::vector<correzione> sulla_griglia(const dati_indice& ix, const problema& p, size_t indice) {
  const auto c = campo_numero(ix, p, indice);
  if (!c) return {};
  const auto v = intero(c->testo);
  const auto nuovo = intero(p.parola);
  if (!v || *v < 0 || *v % 50 == 0 || !nuovo) return {};
  if (*nuovo < 0 || *nuovo % 50 != 0 || (*nuovo != *v / 50 * 50 && *nuovo != *v / 50 * 50 + 50)) return {};
  return {sostituisci(*c, p.parola, "write " + p.parola + ", where it is placed")};
}

bool intestazione(std::string_view campo) { return campo.size() >= 2 && campo.front() == '[' && campo.back() == ']'; }

std::string_view fine_riga_del_file(std::string_view t) {
  const size_t i = t.find_first_of("\r\n");
  if (i == std::string_view::npos) return "\r\n";
  return t[i] == '\r' ? (i + 1 < t.size() && t[i + 1] == '\n' ? "\r\n" : "\r") : "\n";
}

// A line-file record moved to the place where it is read: a general record
// to the end of the general section, a later one to the end of its own section.
std::vector<correzione> sposta(const dati_indice& ix, const problema& p, bool in_generale) {
  const std::string_view t = ix.t;
  const auto r = riga_numero(ix, p.riga);
  if (!r) return {};
  const auto& x = parola_della_riga(ix, p.riga);
  if (!x) return {};
  const riconosciuti v = riconosci_voci(tipo_file::linea, in_generale, x->parola.testo);
  if (v.empty()) return {};
  const record_formato& f = formato_di(v.front());
  // Only a record whole on its line moves: read as it will be where it moves to.
  lettore_campi l(t.substr(r->inizio, r->fine - r->inizio), "");
  try {
    l.leggi_grezzo(larghezza::testo);
    for (const campo_formato& c : f.campi) {
      if (l.fine_file()) return {};
      l.leggi_grezzo(c.tipo);
    }
  } catch (const guasto_lettura&) {
    return {};
  }
  // The sections: the line "[generale]", the header that ends it, the others;
  // each line by the field the reader reads first on it.
  const std::vector<riga_testo> rs = righe(t);
  std::vector<std::string_view> prime(rs.size());
  {
    scorri_voci s(tipo_file::linea, t);
    voce_letta y;
    std::vector<campo_letto> campi;
    const auto segna = [&](int32_t riga, std::string_view testo) {
      const size_t i = static_cast<size_t>(riga - 1);
      if (i < prime.size() && prime[i].empty()) prime[i] = testo;
    };
    while (s.prossima(y, campi)) {
      if (y.seguito) continue;
      if (y.passati() && inizio_di_riga(t, y.prima)) {
        // The first field passed over, on its own line.
        int32_t riga = y.parola.riga;
        for (size_t i = y.prima; i < y.parola.inizio; ++i) riga -= fine_riga_a(t, i) > 0 && (t[i] == '\n' || i + 1 >= t.size() || t[i + 1] != '\n');
        size_t fine = y.prima;
        while (fine < t.size() && t[fine] != ',' && t[fine] != '\r' && t[fine] != '\n') ++fine;
        while (fine > y.prima && (t[fine - 1] == ' ' || t[fine - 1] == '\t')) --fine;
        segna(riga, t.substr(y.prima, fine - y.prima));
      }
      if (inizio_di_riga(t, y.parola.inizio)) segna(y.parola.riga, y.parola.testo(t));
    }
  }
  size_t g = 0;
  while (g < rs.size() && !contiene_senza_caso(prime[g], "[generale]")) ++g;
  size_t chiude = g + 1;
  while (chiude < rs.size() && !(contiene(prime[chiude], "[") && contiene(prime[chiude], "]"))) ++chiude;
  if (g >= rs.size() || chiude >= rs.size()) return {};
  size_t dove;  // the line before which the record goes
  std::string titolo;
  if (in_generale) {
    dove = chiude;
    titolo = "move the record into [generale]";
  } else {
    const std::string_view sezione = sezione_di(f.genere);
    size_t s = chiude;
    while (s < rs.size() && in_minuscolo(prime[s]) != sezione) ++s;
    if (s == rs.size()) {
      if (contiene_senza_caso(prime[chiude], "[fine]")) return {};
      s = chiude;
    }
    dove = s + 1;
    while (dove < rs.size() && !intestazione(prime[dove])) ++dove;
    titolo = "move the record into " + std::string(s == chiude ? prime[chiude] : sezione);
  }
  const size_t qui = r->inizio;
  if (dove < rs.size() && rs[dove].inizio == qui) return {};
  std::string riga(t.substr(r->inizio, r->fine - r->inizio));
  const std::string_view fr = fine_riga_del_file(t);
  std::string testo = riga + std::string(r->dopo > r->fine ? t.substr(r->fine, r->dopo - r->fine) : fr);
  size_t punto = dove < rs.size() ? rs[dove].inizio : t.size();
  if (dove >= rs.size() && rs.back().dopo == rs.back().fine) testo = std::string(fr) + riga;  // no final line end
  std::vector<modifica> m{{qui, r->dopo, ""}, {punto, punto, testo}};
  // The last line, moved up, leaves no line end behind it: take the one before it.
  if (r->dopo == r->fine && qui > 0) {
    size_t a = qui - 1;
    if (a > 0 && t[a] == '\n' && t[a - 1] == '\r') --a;
    m.front().inizio = a;
  }
  if (m[1].inizio < m[0].inizio) std::swap(m[0], m[1]);
  if (m[0].fine > m[1].inizio) return {};
  return {{std::move(titolo), std::move(m)}};
}

// Whether two edits cannot both be applied: ranges that share a byte, or an
// insertion inside a range or at its start.
bool si_toccano(const modifica& a, const modifica& b) {
  const bool ia = a.inizio == a.fine, ib = b.inizio == b.fine;
  if (ia && ib) return false;  // two insertions go one after the other
  if (ia) return b.inizio <= a.inizio && a.inizio < b.fine;
  if (ib) return a.inizio <= b.inizio && b.inizio < a.fine;
  return a.inizio < b.fine && b.inizio < a.fine;
}

}  // namespace

std::vector<correzione> correzioni(const problema& p, std::string_view t, tipo_file file) {
  return correzioni(p, indice_correzioni(t, file));
}

std::vector<correzione> correzioni(const problema& p, const indice_correzioni& indice) {
  const dati_indice& ix = indice.d();
  const std::string_view t = ix.t;
  const tipo_file file = ix.file;
  const voce_avviso* a = cerca_avviso(p.avviso);
  if (a == nullptr || p.riga < 1) return {};
  using enum correzione_avviso;
  const correzione_avviso genere = a->correzione;
  if (genere == parola) {
    const std::string& nuova = p.parola;
    if (nuova.empty()) return {};
    const auto& x = parola_della_riga(ix, p.riga);
    if (!x || x->parola.testo == nuova) return {};
    return {sostituisci(x->parola, nuova, "write `" + nuova + "`")};
  }
  if (genere == numero) return sulla_griglia(ix, p, static_cast<size_t>(a->campo));
  if (genere == virgola) {
    // The whole part alone, as the compile reads it; or the next whole number.
    const auto r = riga_numero(ix, p.riga);
    if (!r || p.colonna < 1) return {};
    const size_t a = r->inizio + static_cast<size_t>(p.colonna - 1);
    size_t i = a;
    while (i < r->fine && cifra(t[i])) ++i;
    if (i == a || i >= r->fine || t[i] != ',' || i + 1 >= r->fine || !cifra(t[i + 1])) return {};
    size_t b = i + 1;
    while (b < r->fine && cifra(t[b])) ++b;
    const std::string_view parte = t.substr(a, i - a);
    std::vector<correzione> v{{"write " + std::string(parte), {{i, b, ""}}}};
    if (parte.size() <= 9) {
      const std::string su = std::to_string(std::stoll(std::string(parte)) + 1);
      v.push_back({"write " + su, {{a, b, su}}});
    }
    return v;
  }
  if (genere == togli_riga) {
    const auto r = riga_numero(ix, p.riga);
    if (!r) return {};
    size_t a = r->inizio;
    // The last line takes the line end before it along.
    if (r->dopo == r->fine && a > 0) {
      --a;
      if (a > 0 && t[a] == '\n' && t[a - 1] == '\r') --a;
    }
    return {{"delete the line", {{a, r->dopo, ""}}}};
  }
  if (file == tipo_file::linea && (genere == in_sezione || genere == in_generale)) return sposta(ix, p, genere == in_generale);
  return {};
}

std::string applica(std::string_view testo, std::span<const modifica> modifiche) {
  std::vector<const modifica*> ordine;
  for (const modifica& m : modifiche) ordine.push_back(&m);
  std::stable_sort(ordine.begin(), ordine.end(), [](auto* a, auto* b) { return a->inizio < b->inizio; });
  std::string o;
  o.reserve(testo.size());
  size_t i = 0;
  for (const modifica* m : ordine) {
    if (m->inizio < i || m->fine > testo.size() || m->fine < m->inizio) continue;
    o += testo.substr(i, m->inizio - i);
    o += m->testo;
    i = m->fine;
  }
  o += testo.substr(i);
  return o;
}

std::string correggi(std::string_view testo, tipo_file file, std::span<const problema> problemi, int* applicate) {
  std::vector<modifica> prese;
  int n = 0;
  const indice_correzioni indice(testo, file);
  for (const problema& p : problemi) {
    const std::vector<correzione> c = correzioni(p, indice);
    if (c.empty()) continue;
    const auto& m = c.front().modifiche;
    const bool libera = std::none_of(m.begin(), m.end(), [&](const modifica& a) {
      return std::any_of(prese.begin(), prese.end(), [&](const modifica& b) { return si_toccano(a, b); });
    });
    if (!libera) continue;
    prese.insert(prese.end(), m.begin(), m.end());
    ++n;
  }
  if (applicate) *applicate = n;
  return applica(testo, prese);
}


testi_corretti correggi_tutto(std::vector<testo_sorgente> testi, std::span<const tipo_file> tipi,
                              std::vector<problema> problemi,
                              const std::function<std::vector<problema>(const std::vector<testo_sorgente>&)>& ricontrolla) {
  testi_corretti r;
  r.applicate.assign(testi.size(), 0);
  for (int passo = 0; passo < passi_correzione; ++passo) {
    bool cambiato = false;
    for (size_t i = 0; i < testi.size(); ++i) {
      testo_sorgente& t = testi[i];
      if (!t.guasto.empty()) continue;
      std::vector<problema> suoi;
      for (const problema& p : problemi)
        if (p.file == t.nome) suoi.push_back(p);
      int n = 0;
      std::string fatto = correggi(t.dati, tipi[i], suoi, &n);
      if (n == 0 || fatto == t.dati) continue;
      t.dati = std::move(fatto);
      r.applicate[i] += n;
      cambiato = true;
    }
    if (!cambiato) break;
    problemi = ricontrolla(testi);
  }
  r.testi = std::move(testi);
  return r;
}

}  // namespace tracciato
