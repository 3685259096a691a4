// The line-by-line view of a scenario text file, and the warnings that a
// single line shows: keywords that read as nothing, records in the wrong
// file or section, fields missing or left over, comment-like lines.
#include "checker/vista.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>

#include "checker/interno.h"
#include "loader/campi.h"
#include "loader/voci.h"
#include "platform/testo.h"

namespace tracciato {
namespace {

bool numerico(std::string_view c) {
  return !c.empty() && std::all_of(c.begin(), c.end(), [](char x) {
    return std::isdigit(static_cast<unsigned char>(x)) || x == '-' || x == '+' || x == ' ' || x == '\t';
  });
}

bool intestazione(std::string_view c) { return c.size() >= 2 && c.front() == '[' && c.back() == ']'; }

bool sembra_commento(std::string_view c) {
  return c.starts_with("#") || c.starts_with(";") || c.starts_with("//");
}

std::string nome_file(tipo_file f) { return f == tipo_file::linea ? "line file" : "train file"; }


// The field that starts at byte i, as the reader delimits a text.
std::string_view campo_a(std::string_view d, size_t i) {
  size_t fine = i;
  while (fine < d.size() && d[fine] != ',' && d[fine] != '\r' && d[fine] != '\n') ++fine;
  while (fine > i && (d[fine - 1] == ' ' || d[fine - 1] == '\t')) --fine;
  return d.substr(i, fine - i);
}

// Whether only blanks stand between the start of its line and byte i.
bool a_inizio_riga(std::string_view d, size_t i) {
  while (i > 0 && (d[i - 1] == ' ' || d[i - 1] == '\t')) --i;
  return i == 0 || d[i - 1] == '\r' || d[i - 1] == '\n';
}

// The checker's view, built from the records the loader's reader hands out,
// one at a time: a record is a voce; the keyword fields that start nothing
// and the fields around them give the warnings of single lines.
class lettura_vista {
 public:
  lettura_vista(vista& v, std::vector<problema>& avvisi) : v_(v), avvisi_(avvisi) {}

  void leggi() {
    const std::string_view d = v_.dati;
    v_.inizi_riga = inizi_righe(d);
    const size_t righe = v_.inizi_riga.size();
    // Room for a record per line at once: growing by doubling would hold
    // twice the records' memory at its peak. A file of many empty lines
    // reserves only a bounded room.
    v_.voci.reserve(std::min<size_t>(righe, size_t{1} << 16));
    quanti_.reserve(v_.voci.capacity());
    // A number for about every four bytes: more than a file as it is usually
    // written holds, reserved at once and touched only as used.
    v_.numeri.reserve(std::min<size_t>(d.size() / 4 + righe, size_t{1} << 20));
    v_.colonne.reserve(v_.numeri.capacity());
    scorri_voci s(v_.file, d);
    voce_letta x;
    std::vector<campo_letto> campi;
    while (s.prossima(x, campi)) elemento(x, campi);
    chiudi_riga();
    // The array no longer grows: each record's run can be pointed at.
    const int32_t* p = v_.numeri.data();
    const int32_t* c = v_.colonne.data();
    for (size_t i = 0; i < v_.voci.size(); ++i) {
      v_.voci[i].numeri = {p, quanti_[i]};
      v_.voci[i].colonne = {c, quanti_[i]};
      p += quanti_[i];
      c += quanti_[i];
    }
  }

 private:
  void avviso(numero_avviso n, int32_t riga, int32_t colonna, std::vector<std::string> valori, forma_avviso forma = {}) {
    problema p = crea_avviso(n, std::move(valori), forma);
    p.file = v_.nome;
    p.riga = riga;
    p.colonna = colonna;
    avvisi_.push_back(std::move(p));
  }

  // One keyword field, or one record of it, as the reader handed it out.
  void elemento(const voce_letta& x, std::span<const campo_letto> campi) {
    const std::string_view d = v_.dati;
    const campo_letto& parola = x.parola;
    const std::string_view campo = parola.testo(d);
    const int32_t n = parola.riga, col = parola.colonna;
    if (x.specie == specie_voce::prima) {
      if (campo.empty()) return;
      if (!riconosci_voci(v_.file, v_.file == tipo_file::linea, campo).empty() ||
          !riconosci_voci(v_.file, false, campo).empty())
        avviso(a_prima_di_generale, n, col, {});
      else if (intestazione(campo) && campo.size() <= 12 && distanza(campo, intestazione_generale) <= 2)
        avviso(a_generale_storpiato, n, col, {std::string(campo), nome_file(v_.file), std::string(intestazione_generale)});
      return;
    }
    if (x.specie == specie_voce::generale) {
      v_.ha_generale = true;
      intestazione_ = intestazione_generale;
      return;
    }
    if (x.seguito) {  // a further record of the same keyword field
      record(x, campi, false);
      return;
    }
    const bool inizio = a_inizio_riga(d, x.prima);
    if (inizio) chiudi_riga();
    if (aperta_ && !inizio) {
      // A field too many of the record before it on its line.
      if (x.specie == specie_voce::record && !x.passati() && !contiene(campo, "-") && !aggiunta_) {
        aggiunta_ = true;
        in_piu(parola.colonna, campo);
        record(x, campi, false);
        voce& r = v_.voci.back();
        resto_voce di;
        di.campo_in_piu_di = std::string(formato_di(v_.voci[aperta_indice_].tipo).parola);
        r.resto = conserva(std::move(di));
        const record_formato& f = formato_di(v_.voci[aperta_indice_].tipo);
        const record_formato& g = formato_di(x.genere);
        avviso(a_parola_in_campo_in_piu, n, col,
               {citazione(campo), std::string(f.parola), std::string(g.parola), std::to_string(g.campi.size()),
                std::to_string(f.campi.size()), f.elenco_campi()},
               {0, f.genere == genere_voce::stazione || f.genere == genere_voce::cartello ? 2
                   : f.campi.size() == 1                                                  ? 1
                                                                                          : 0});
      } else {
        if (x.passati()) in_piu(static_cast<int32_t>(x.prima - (parola.inizio - (parola.colonna - 1))), campo_a(d, x.prima));
        in_piu(parola.colonna, campo);
        if (x.specie == specie_voce::record) record(x, campi, false);
      }
      if (chiusa(x, campi)) chiudi_riga();
      return;
    }
    if (!inizio) {
      // A field within a line that starts no record: read as a keyword field too.
      if (x.specie == specie_voce::record) record(x, campi, false);
      if (chiusa(x, campi)) chiudi_riga();
      return;
    }
    riga(x, campi);
    if (chiusa(x, campi)) chiudi_riga();
  }

  // Whether the last field read for x closed its line.
  static bool chiusa(const voce_letta& x, std::span<const campo_letto> campi) {
    if (!x.guasto.empty()) return true;  // the reading goes on from the next line
    return campi.empty() ? x.parola.a_fine_riga : campi.back().a_fine_riga;
  }

  // A keyword field that starts its line.
  void riga(const voce_letta& x, std::span<const campo_letto> campi) {
    const std::string_view d = v_.dati;
    const int32_t n = x.parola.riga, col = x.parola.colonna;
    const std::string_view primo = x.passati() ? campo_a(d, x.prima) : x.parola.testo(d);
    if (primo.empty() && !x.passati()) return;
    if (contiene_senza_caso(primo, intestazione_generale)) return;
    generale_ = x.generale;
    if (intestazione(primo)) {
      const std::string h = in_minuscolo(primo);
      for (const std::string_view i : intestazioni_file(v_.file))
        if (h == i) intestazione_ = i;
    }
    // A keyword field with a hyphen is passed over, and the record with it.
    if (x.passati()) {
      const int32_t c = static_cast<int32_t>(x.prima - v_.inizi_riga[static_cast<size_t>(n - 1)] + 1);
      const int32_t r = a_riga(x.prima);
      if (!riconosci_voci(v_.file, x.generale, primo).empty()) {
        avviso(a_trattino, r, c, {citazione(primo)}, {0, 1});
      } else if (!numerico(primo)) {
        // A hyphen where the keyword has an underscore or a blank.
        const std::string s = suggerisci(v_.file, primo);
        if (!s.empty())
          avviso(a_trattino, r, c, {citazione(primo), s});
      }
      if (x.specie == specie_voce::record) record(x, campi, false);
      return;
    }
    const std::string_view campo = primo;
    if (x.specie != specie_voce::record) {
      sconosciuta(n, col, campo, x.generale);
      return;
    }
    const riconosciuti tipi = riconosci(x.generale, campo);
    if (sembra_commento(campo))
      avviso(a_sembra_commento, n, col, {std::string(formato_di(x.genere).parola)});
    if (tipi.size() > 1)
      avviso(a_piu_record, n, col, {citazione(campo), std::to_string(tipi.size())});
    fuori_sezione(n, col, campo, x.genere, x.generale);
    record(x, campi, true);
  }

  // The line of byte i.
  int32_t a_riga(size_t i) const {
    const auto& r = v_.inizi_riga;
    return static_cast<int32_t>(std::upper_bound(r.begin(), r.end(), i) - r.begin());
  }

  // A record as a voce: its numbers go last in the view's array. apre: its
  // line's further fields are its fields too many.
  void record(const voce_letta& x, std::span<const campo_letto> campi, bool apre) {
    const std::string_view d = v_.dati;
    const record_formato& f = formato_di(x.genere);
    voce v;
    v.tipo = x.genere;
    v.riga = x.parola.riga;
    v.colonna = x.parola.colonna;
    v.parola = x.parola.testo(d);
    size_t quanti = 0, sulla_riga = 0, a_capo = 0;
    const campo_letto* illeggibile = nullptr;
    for (size_t i = 0; i < campi.size(); ++i) {
      const campo_letto& c = campi[i];
      if (c.illeggibile) {
        illeggibile = &c;
        break;
      }
      (c.riga_dopo ? a_capo : sulla_riga) += 1;
      if (f.campi[i].tipo == larghezza::testo) {
        v.testo = c.testo(d);
        v.colonna_testo = c.riga_dopo ? v.colonna : c.colonna;
      } else {
        v_.numeri.push_back(c.valore);
        v_.colonne.push_back(c.riga_dopo ? 0 : c.colonna);
        ++quanti;
      }
    }
    if (!x.guasto.empty()) {
      if (illeggibile == nullptr || illeggibile->riga_dopo) v.mancanti = static_cast<int16_t>(f.campi.size() - sulla_riga);
      if (illeggibile != nullptr) {
        resto_voce r;
        r.illeggibile = x.guasto;
        r.colonna_illeggibile = illeggibile->colonna;
        r.campo_illeggibile = std::string(campo_a(d, illeggibile->inizio));
        v.resto = conserva(std::move(r));
      }
    }
    v.a_capo = static_cast<int16_t>(x.guasto.empty() ? a_capo : 0);
    v_.voci.push_back(std::move(v));
    quanti_.push_back(static_cast<uint16_t>(quanti));
    if (apre && x.guasto.empty()) {
      aperta_ = true;
      aperta_indice_ = v_.voci.size() - 1;
      letti_ = fino_all_ultimo_ = 0;
      resto_.clear();
      aggiunta_ = false;
      // The fields are kept only to tell a record that ran on.
      if (a_capo > 0) campi_aperta_.assign(campi.begin(), campi.end());
    }
  }

  // A field too many of the open record.
  void in_piu(int32_t colonna, std::string_view testo) {
    ++letti_;
    if (!testo.empty()) fino_all_ultimo_ = letti_;  // trailing commas leave empty fields
    // Only the first are kept, and the rest counted: a line of a million
    // commas must not become a million strings.
    if (resto_.size() < 16) resto_.emplace_back(colonna, testo);
  }

  // The open record's line has ended: what it held beyond the record.
  void chiudi_riga() {
    if (!aperta_) return;
    aperta_ = false;
    voce& v = v_.voci[aperta_indice_];
    if (v.a_capo > 0) {
      a_capo(v);
      return;
    }
    resto_.resize(std::min(resto_.size(), fino_all_ultimo_));
    if (resto_.empty() || aggiunta_) {
      if (!resto_.empty()) {
        resto_voce r;
        r.in_piu = std::move(resto_);
        v.resto = conserva(std::move(r));
      }
      return;
    }
    resto_voce r;
    r.in_piu = std::move(resto_);
    v.resto = conserva(std::move(r));
    surplus(v, fino_all_ultimo_);
  }

  // A record that ends its line short of its fields: the compile reads the
  // rest of them from the lines that follow. Told where it takes the first.
  void a_capo(const voce& v) {
    const std::string_view d = v_.dati;
    const record_formato& f = formato_di(v.tipo);
    const auto valore = [&](size_t i) {
      const campo_letto& c = campi_aperta_[i];
      return std::string(f.campi[i].nome) + " " +
             (f.campi[i].tipo == larghezza::testo ? citazione(c.testo(d)) : std::to_string(c.valore));
    };
    std::string vuoto, letti;  // the empty field a comma leaves at the line end; the fields read on
    const campo_letto* primo = nullptr;
    size_t quanti = 0;
    for (size_t i = 0; i < campi_aperta_.size(); ++i) {
      const campo_letto& c = campi_aperta_[i];
      if (!c.riga_dopo) {
        if (c.vuoto_a_fine_riga && i + 1 < campi_aperta_.size() && campi_aperta_[i + 1].riga_dopo) vuoto = valore(i);
        continue;
      }
      if (primo == nullptr) primo = &c;
      letti += (letti.empty() ? "" : ", ") + valore(i);
      ++quanti;
    }
    if (primo == nullptr) return;
    std::string dopo;
    resto_.resize(std::min(resto_.size(), fino_all_ultimo_));
    if (!resto_.empty()) dopo = "; then " + citazione(resto_.front().second) + " is read as the next keyword field";
    avviso(a_campi_in_piu, primo->riga, primo->colonna,
           {std::string(f.parola), std::to_string(v.riga), std::to_string(quanti), letti, dopo, vuoto, f.elenco_campi()},
           {(vuoto.empty() ? 2 : 4) + (quanti > 1 ? 0 : 1), 2});
  }

  // What a record has more to say, kept by the view.
  const resto_voce* conserva(resto_voce&& x) {
    v_.resti.push_back(std::make_unique<const resto_voce>(std::move(x)));
    return v_.resti.back().get();
  }

  // A record under the header of another kind's section: it is read all the
  // same, but the author most likely meant it elsewhere, or misplaced the header.
  void fuori_sezione(int32_t n, int32_t col, std::string_view campo, genere_voce g, bool generale) {
    if (generale || intestazione_.empty()) return;
    const record_formato& f = formato_di(g);
    if (f.generale || sezione_di(g) == intestazione_) return;
    avviso(a_sezione_altrui, n, col,
           {citazione(campo), std::string(intestazione_), std::string(f.plurale), std::string(sezione_di(g))});
  }

  void surplus(const voce& v, size_t quanti) {
    const record_formato& f = formato_di(v.tipo);
    const auto& [col, primo] = v.in_piu().front();
    const std::string_view r = v_.riga(v.riga);
    if (v.tipo == genere_voce::stazione) {
      std::string intero(v.testo);
      for (const auto& c : v.in_piu()) {
        intero += ' ';
        intero += c.second;
      }
      avviso(a_virgola_nel_nome, v.riga, v.colonna_testo, {citazione(v.testo), citazione(primo), citazione(intero)});
      return;
    }
    // A decimal comma: digits, a comma, digits, with no blank between.
    for (size_t i = 1; i + 1 < r.size(); ++i) {
      if (r[i] != ',' || !std::isdigit(static_cast<unsigned char>(r[i - 1])) ||
          !std::isdigit(static_cast<unsigned char>(r[i + 1])))
        continue;
      size_t a = i, b = i + 1;
      while (a > 0 && std::isdigit(static_cast<unsigned char>(r[a - 1]))) --a;
      while (b < r.size() && std::isdigit(static_cast<unsigned char>(r[b]))) ++b;
      if (a > 0 && r[a - 1] != ' ' && r[a - 1] != ',' && r[a - 1] != '\t' && r[a - 1] != '-') continue;
      const std::string intero(r.substr(a, i - a));
      const int64_t x = std::stoll(intero.substr(0, 9));
      avviso(a_virgola_decimale, v.riga, static_cast<int32_t>(a + 1),
             {citazione(r.substr(a, b - a)), citazione(intero), citazione(r.substr(i + 1, b - i - 1)), std::to_string(x),
              std::to_string(x + 1)});
      return;
    }
    const std::string n = std::to_string(quanti);
    avviso(a_campi_in_piu, v.riga, col,
           {std::string(f.parola), n, citazione(primo), std::to_string(f.campi.size()), f.elenco_campi()},
           {quanti > 1 ? 0 : 1, f.campi.size() == 1 ? 1 : 0});
  }

  // A keyword field that the loader reads as nothing.
  void sconosciuta(int32_t n, int32_t col, std::string_view campo, bool generale) {
    if (intestazione(campo)) return;  // a header reads as nothing, as it should
    if (numerico(campo)) {
      avviso(a_riga_da_numero, n, col, {});
      return;
    }
    if (sembra_commento(campo)) {
      avviso(a_commento_senza_parola, n, col, {});
      return;
    }
    if (const record_formato* altra = voce_altro_file(v_.file, campo)) {
      avviso(a_record_altro_file, n, col,
             {citazione(campo), nome_file(altra->file), nome_file(v_.file), std::string(altra->plurale)});
      return;
    }
    if (v_.file == tipo_file::linea) {
      const riconosciuti altrove = riconosci_voci(tipo_file::linea, !generale, campo);
      if (!altrove.empty()) {
        if (generale)
          avviso(a_in_generale, n, col, {citazione(campo)});
        else
          avviso(a_dopo_generale, n, col, {citazione(campo)});
        return;
      }
    }
    const std::string s = suggerisci(v_.file, campo);
    if (s.empty())
      avviso(a_parola_ignota, n, col, {citazione(campo), nome_file(v_.file)}, {0, 1});
    else
      avviso(a_parola_ignota, n, col, {citazione(campo), nome_file(v_.file), s});
  }

  // The records a keyword field starts, as riconosci_voci gives them: a file
  // repeats a dozen keywords on every line, so each is recognised once and
  // then found among those already seen.
  riconosciuti riconosci(bool generale, std::string_view campo) {
    for (const gia_vista& g : gia_viste_)
      if (g.generale == generale && g.parola == campo) return g.tipi;
    const riconosciuti t = riconosci_voci(v_.file, generale, campo);
    if (gia_viste_.size() < 32) gia_viste_.push_back({campo, generale, t});
    return t;
  }
  struct gia_vista {
    std::string_view parola;  // in the file's bytes
    bool generale;
    riconosciuti tipi;
  };
  std::vector<gia_vista> gia_viste_;

  bool generale_ = false;              // the line being read is in the line file's general section
  std::string_view intestazione_;      // the last section header of the file's own, lower case
  std::vector<uint16_t> quanti_;       // the numbers of each record, until the array stops growing
  // The record whose line is still being read: the fields after it there are fields too many.
  bool aperta_ = false;
  size_t aperta_indice_ = 0;
  std::vector<campo_letto> campi_aperta_;
  std::vector<std::pair<int32_t, std::string_view>> resto_;
  size_t letti_ = 0, fino_all_ultimo_ = 0;
  bool aggiunta_ = false;  // a field too many started a record
  vista& v_;
  std::vector<problema>& avvisi_;
};

}  // namespace

std::string_view vista::riga(int32_t n) const {
  if (n < 1 || static_cast<size_t>(n) > inizi_riga.size()) return {};
  const size_t i = inizi_riga[static_cast<size_t>(n - 1)];
  return dati.substr(i, fine_della_riga(dati, i) - i);
}

const voce* vista::voce_alla_riga(int32_t n) const {
  for (const voce& v : voci)
    if (v.riga == n) return &v;
  return nullptr;
}

int32_t vista::colonna_numero(const voce& x, size_t i) const {
  // A number read from a later line has no column on the record's.
  if (i >= x.colonne.size() || x.colonne[i] == 0) return x.colonna;
  return x.colonne[i];
}

const voce* vista::voce_prima(int32_t riga, int32_t colonna) const {
  const voce* trovata = nullptr;
  for (const voce& v : voci)
    if (v.riga < riga || (v.riga == riga && v.colonna < colonna)) trovata = &v;
  return trovata;
}

vista leggi_vista(tipo_file file, const std::string& nome, std::string_view testo, std::vector<problema>& avvisi) {
  vista v;
  v.file = file;
  v.nome = nome;
  v.dati = testo;
  lettura_vista(v, avvisi).leggi();
  return v;
}

const record_formato* voce_altro_file(tipo_file file, std::string_view campo) {
  const tipo_file altro = file == tipo_file::linea ? tipo_file::treno : tipo_file::linea;
  riconosciuti t = riconosci_voci(altro, false, campo);
  if (altro == tipo_file::linea && t.empty()) t = riconosci_voci(altro, true, campo);
  return t.empty() ? nullptr : &formato_di(t.front());
}

size_t distanza(std::string_view a, std::string_view b) {
  const std::string x = in_minuscolo(a), y = in_minuscolo(b);
  const size_t n = x.size(), m = y.size();
  std::vector<std::vector<size_t>> d(n + 1, std::vector<size_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (x[i - 1] != y[j - 1])});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[n][m];
}

std::string suggerisci(tipo_file file, std::string_view campo) {
  std::string migliore;
  size_t minima = SIZE_MAX;
  for (const std::string_view p : parole_del_file(file)) {
    // The distance is at least the difference in length: a far longer field is no misspelling.
    if (campo.size() > p.size() + 3 || p.size() > campo.size() + 3) continue;
    const size_t d = distanza(campo, p);
    if (d < minima) minima = d, migliore = std::string(p);
  }
  const size_t soglia = migliore.size() <= 4 ? 1 : migliore.size() <= 10 ? 2 : 3;
  return minima <= soglia ? migliore : std::string();
}

}  // namespace tracciato
