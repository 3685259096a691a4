/*
 * Checks the timetable card and slowdown order found beside the binaries against the ones
 * componi_documenti makes now from the same scenario and train text. Each text is cut into rows of
 * '|' cells. A filter for each document keeps only rows laid out at the fixed widths of station or
 * slowdown rows, and only the cells that are compared. confronta then pairs expected and found
 * rows by position and warns for each pair that differs and for any surplus or shortfall.
 */
#include "driver/documenti_confronto.h"

#include <algorithm>

#include "checker/interno.h"
#include "documenti/documenti.h"
#include "loader/campi.h"
#include "platform/testo.h"

namespace tracciato {
namespace {

// Drops trailing spaces and dots, then leading spaces, so padded cells compare by their text
// alone; a cell of only spaces becomes empty.
std::string tolto(std::string t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '.')) t.pop_back();
  const size_t a = t.find_first_not_of(' ');
  return a == std::string::npos ? "" : t.substr(a);
}

// The rows a document compares, with their line numbers (1-based), read as
// their cells between '|': in the card the rows with a kilometre (stations),
// their kilometre, place and times; in the order the filled table rows up to
// the prescriptions.
struct riga_confronto {
  int32_t numero;
  std::vector<std::string> celle;
};

// Each line of t cut at its '|': the cells before, between and after them.
template <class F>
std::vector<riga_confronto> righe_a_celle(std::string_view t, F&& scegli) {
  std::vector<riga_confronto> r;
  const std::vector<size_t> inizi = inizi_righe(t);
  for (size_t i = 0; i < inizi.size(); ++i) {
    const std::string_view x = t.substr(inizi[i], fine_della_riga(t, inizi[i]) - inizi[i]);
    std::vector<std::string_view> c;
    // A line with k bars gives k+1 cells: the text before the first bar and after the last one are
    // cells too, possibly empty.
    for (size_t a = 0;;) {
      const size_t b = x.find('|', a);
      c.push_back(x.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
      if (b == std::string_view::npos) break;
      a = b + 1;
    }
    std::vector<std::string> celle;
    // The line number counts every line, kept or not, so a warning points at the row's real place
    // in the file.
    if (scegli(c, celle)) r.push_back({static_cast<int32_t>(i + 1), std::move(celle)});
  }
  return r;
}

bool larghe(const std::vector<std::string_view>& c, std::initializer_list<std::pair<size_t, size_t>> l) {
  for (const auto& [i, n] : l)
    if (i >= c.size() || c[i].size() != n) return false;
  return true;
}

std::vector<riga_confronto> righe_scheda(std::string_view t) {
  // "  |" speed "|" speed "|" kilometre (10) "|" place (22) "|" times (15) "|" ...
  return righe_a_celle(t, [](const std::vector<std::string_view>& c, std::vector<std::string>& celle) {
    // A station row starts with a cell of exactly two spaces and has kilometre, place and times
    // cells 10, 22 and 15 wide; the next check makes the two speed cells share 10 columns.
    if (c.size() < 7 || c[0] != "  " || !larghe(c, {{3, 10}, {4, 22}, {5, 15}})) return false;
    if (c[1].size() + c[2].size() != 10) return false;
    const char k = c[3][0];
    if (!(k == '-' || (k >= '0' && k <= '9'))) return false;
    celle = {std::string(c[3]), std::string(c[4]), std::string(c[5])};
    return true;
  });
}

std::vector<riga_confronto> righe_ordine(std::string_view t) {
  // " |" number (3) "|" (28) "|" (12) "|" (10) "|" (9) "|" ...
  return righe_a_celle(t, [](const std::vector<std::string_view>& c, std::vector<std::string>& celle) {
    if (c.size() < 7 || c[0] != " " || !larghe(c, {{1, 3}, {2, 28}, {3, 12}, {4, 10}, {5, 9}})) return false;
    const std::string n = tolto(std::string(c[1]));
    // The number cell, trimmed, must be non-empty and all digits, so headings and unfilled table
    // rows are skipped; cells 1 to 5 are kept.
    if (n.empty() || !std::all_of(n.begin(), n.end(), [](char k) { return k >= '0' && k <= '9'; })) return false;
    celle.assign(c.begin() + 1, c.begin() + 6);
    return true;
  });
}

// "ARDOLEA 14.23 14.24" from a card row's cells, for a message.
std::string in_parole_scheda(const std::vector<std::string>& c) {
  return a_utf8(tolto(tolto(c[0]) + " " + tolto(c[1]) + " " + tolto(c[2])));
}

std::string in_parole_ordine(const std::vector<std::string>& c) {
  std::string t;
  for (const std::string& x : c) t += tolto(x) + "; ";
  return a_utf8(t.substr(0, t.size() - 2));
}

void confronta(std::vector<problema>& p, const documento_trovato& d, numero_avviso n,
               const std::vector<riga_confronto>& attese, const std::vector<riga_confronto>& trovate,
               std::string (*parole)(const std::vector<std::string>&)) {
  const auto avviso = [&](int32_t riga, std::vector<std::string> valori, int forma) {
    problema x = crea_avviso(n, std::move(valori), {forma, 0});
    x.file = d.nome;
    x.riga = riga;
    x.colonna = riga > 0 ? 1 : 0;
    p.push_back(std::move(x));
  };
  // Rows pair by position. With 5 found and 3 expected, rows 1 to 3 are compared, then one form-1
  // warning at found row 4's line gives the counts 5 and 3.
  const size_t comuni = std::min(attese.size(), trovate.size());
  for (size_t i = 0; i < comuni; ++i)
    if (attese[i].celle != trovate[i].celle)
      avviso(trovate[i].numero, {std::to_string(i + 1), parole(trovate[i].celle), parole(attese[i].celle)}, 0);
  if (trovate.size() > comuni)
    avviso(trovate[comuni].numero, {std::to_string(trovate.size()), std::to_string(attese.size())}, 1);
  // Missing rows have no line in the found file, so this warning names the first expected row
  // without a counterpart instead.
  if (attese.size() > comuni)
    avviso(0, {std::to_string(trovate.size()), std::to_string(attese.size()), parole(attese[comuni].celle)}, 2);
}

}  // namespace

std::vector<problema> confronta_documenti(const scenario& s, const std::string& treno,
                                          const std::optional<documento_trovato>& scheda,
                                          const std::optional<documento_trovato>& ordine) {
  std::vector<problema> p;
  if (!scheda && !ordine) return p;
  // Only the train number is set: header cells are never among the compared cells, so their
  // defaults do no harm.
  opzioni_documenti o;
  o.numero_treno = s.numero_treno;
  const documenti_autore d = componi_documenti(s, treno, o);
  if (scheda)
    confronta(p, *scheda, a_scheda_diversa, righe_scheda(d.scheda), righe_scheda(scheda->dati), in_parole_scheda);
  if (ordine)
    confronta(p, *ordine, a_ordine_diverso, righe_ordine(d.rallentamenti), righe_ordine(ordine->dati),
              in_parole_ordine);
  return p;
}

}  // namespace tracciato
