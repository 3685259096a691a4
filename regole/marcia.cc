#include "regole/marcia.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/testo.h"

namespace tracciato {

std::vector<int> posti_stazione(const scenario& s) {
  std::set<int> cartelli;
  for (const cella& c : s.celle)
    if (c.tipo_cella == cella_cartello) cartelli.insert(c.valore_a);
  std::vector<int> v;
  for (int k = 1; k < primo_posto_cartello + 1 && !cartelli.contains(k); ++k) {
    const voce_tabella& t = s.tabella[static_cast<std::size_t>(k)];
    if (t.tipo_record == 0 && t.valore1 == 0 && t.valore2 == 0 && t.valore3 == 0 &&
        t.valore4 == 0 && t.testo.empty())
      break;
    v.push_back(k);
  }
  return v;
}

std::vector<tratto_rallentamento> rallentamenti_celle(const scenario& s) {
  std::vector<tratto_rallentamento> v;
  // From the last cell back, the first end cell after each cell.
  const int32_t ultima = ultima_cella(s);
  std::vector<int32_t> fine_dopo(static_cast<std::size_t>(std::max(ultima + 1, 0)), -1);
  for (int32_t i = ultima - 1, dopo = -1; i >= 0; --i) {
    if (s.celle[static_cast<std::size_t>(i + 1)].tipo_cella == cella_fine_rallentamento)
      dopo = i + 1;
    fine_dopo[static_cast<std::size_t>(i)] = dopo;
  }
  for (int32_t i = 0; i <= ultima; ++i) {
    const cella& c = s.celle[static_cast<std::size_t>(i)];
    if (c.tipo_cella != cella_inizio_rallentamento) continue;
    const int32_t fine = fine_dopo[static_cast<std::size_t>(i)] >= 0
                             ? fine_dopo[static_cast<std::size_t>(i)]
                             : i + 1;
    v.push_back({i, int64_t{i} * 50, int64_t{fine} * 50, c.valore_a});
  }
  return v;
}

std::vector<double> limiti_al_metro(const scenario& s) {
  std::vector<double> limite(s.celle.size() * 50);
  for (std::size_t i = 0; i < limite.size(); ++i) limite[i] = s.celle[i / 50].vel_limite * 5 / 3.6;
  // Each metre under slowdowns takes the lowest of their speeds: the
  // slowdowns from the slowest on, each metre set once, the metres already
  // set skipped over, so that overlapping slowdowns cost no more than the line.
  std::vector<tratto_rallentamento> r = rallentamenti_celle(s);
  std::erase_if(r, [](const tratto_rallentamento& t) { return t.valore <= 0; });
  std::stable_sort(r.begin(), r.end(),
                   [](const tratto_rallentamento& a, const tratto_rallentamento& b) {
                     return a.valore < b.valore;
                   });
  std::vector<std::size_t> libero(limite.size() + 1);  // the first metre not yet set, from each on
  for (std::size_t i = 0; i < libero.size(); ++i) libero[i] = i;
  const auto primo_libero = [&](std::size_t p) {
    std::size_t q = p;
    while (libero[q] != q) q = libero[q];
    while (libero[p] != q) p = std::exchange(libero[p], q);
    return q;
  };
  for (const tratto_rallentamento& t : r) {
    const double v = t.valore / 3.6;
    const std::size_t fine =
        static_cast<std::size_t>(std::min<int64_t>(t.fine, std::ssize(limite)));
    for (std::size_t p = primo_libero(static_cast<std::size_t>(std::max<int64_t>(0, t.inizio)));
         p < fine; p = primo_libero(p + 1)) {
      if (limite[p] <= 0 || limite[p] > v) limite[p] = v;
      libero[p] = p + 1;
    }
  }
  return limite;
}

namespace {

// The speeds every passo_calcolo metres from a to b (the last step may be
// shorter): each no more than the limit, reached from the one before at acc
// and braking to the one after at fren.
std::vector<double> velocita_tratto(const std::vector<double>& limite, int64_t a, int64_t b,
                                    bool da_fermo, bool a_fermo, double acc, double fren) {
  const std::size_t n = static_cast<std::size_t>((b - a + passo_calcolo - 1) / passo_calcolo);
  std::vector<double> v(n + 1);
  for (std::size_t i = 0; i <= n; ++i) {
    const int64_t p = std::min<int64_t>(a + static_cast<int64_t>(i) * passo_calcolo, b);
    const double l = p >= 0 && static_cast<std::size_t>(p) < limite.size()
                         ? limite[static_cast<std::size_t>(p)]
                         : 0;
    v[i] = l > 0 ? l : 1e9;
  }
  if (da_fermo) v[0] = 0;
  if (a_fermo) v[n] = 0;
  for (std::size_t i = 0; i < n; ++i)
    v[i + 1] = std::min(v[i + 1], std::sqrt(v[i] * v[i] + 2 * acc * passo_calcolo));
  for (std::size_t i = n; i > 0; --i)
    v[i - 1] = std::min(v[i - 1], std::sqrt(v[i] * v[i] + 2 * fren * passo_calcolo));
  return v;
}

double tempo_passo(double v0, double v1, double dx) { return v0 + v1 > 0 ? 2 * dx / (v0 + v1) : 0; }

// The length of step i from a to b: passo_calcolo, the last one what is left.
double lunghezza_passo(int64_t a, int64_t b, std::size_t i) {
  return static_cast<double>(
      std::min<int64_t>(passo_calcolo, b - a - static_cast<int64_t>(i) * passo_calcolo));
}

}  // namespace

double tempo_minimo_tratto(const std::vector<double>& limite, int64_t a, int64_t b, bool da_fermo,
                           bool a_fermo, double acc, double fren) {
  const std::vector<double> v = velocita_tratto(limite, a, b, da_fermo, a_fermo, acc, fren);
  double t = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    t += tempo_passo(v[i], v[i + 1], lunghezza_passo(a, b, i));
  return t;
}

std::vector<double> tempi_tratto(const std::vector<double>& limite, int64_t a, int64_t b,
                                 bool da_fermo, bool a_fermo, double acc, double fren) {
  const std::vector<double> v = velocita_tratto(limite, a, b, da_fermo, a_fermo, acc, fren);
  std::vector<double> t(v.size());
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    t[i + 1] = t[i] + tempo_passo(v[i], v[i + 1], lunghezza_passo(a, b, i));
  return t;
}

marcia marcia_piu_veloce(const scenario& s, const opzioni_marcia& o, int32_t passo) {
  marcia m;
  // The stations with a scheduled time, in record order.
  std::vector<stazione_oraria> ore;
  for (int k : posti_stazione(s)) {
    const voce_tabella& t = s.tabella[static_cast<std::size_t>(k)];
    if (t.valore4 <= 0) continue;
    m.orari.push_back({t.valore3, {}, t.byte2, a_utf8(t.testo)});
    ore.push_back({t.valore4, t.byte2});
  }
  const std::vector<orario_stazione> orari = orari_stazioni(ore);
  for (std::size_t i = 0; i < orari.size(); ++i) m.orari[i].orario = orari[i];
  const std::vector<fermata_marcia>& f = m.orari;
  if (f.size() < 2 || s.celle.empty()) return m;
  const std::vector<double> limite = limiti_al_metro(s);

  // Consecutive timed stations, as the check compares them.
  for (std::size_t i = 1; i < f.size(); ++i) {
    const fermata_marcia &x = f[i - 1], &y = f[i];
    if (y.posizione <= x.posizione || x.posizione < 0 ||
        static_cast<std::size_t>(y.posizione) >= limite.size())
      continue;
    tratto_orario t{x.posizione, y.posizione, x.orario.partenza, y.orario.arrivo, 0,
                    x.nome,      y.nome};
    t.minimo = tempo_minimo_tratto(limite, x.posizione, y.posizione, x.orario.sosta(),
                                   y.orario.sosta(), o.accelerazione, o.frenatura);
    m.tratti.push_back(std::move(t));
  }

  // The run: from stop to stop, each leg from rest to rest, the stations
  // passed without a stop run through at speed. Stations out of order along
  // the route end the run.
  std::vector<std::size_t> soste{0};
  for (std::size_t i = 1; i < f.size(); ++i) {
    if (f[i].posizione <= f[soste.back()].posizione ||
        static_cast<std::size_t>(f[i].posizione) >= limite.size())
      break;
    if (f[i].orario.sosta()) soste.push_back(i);
  }
  if (f[0].posizione < 0 || soste.size() < 2) return m;
  double t = static_cast<double>(f[0].orario.partenza);
  for (std::size_t k = 1; k < soste.size(); ++k) {
    const int64_t a = f[soste[k - 1]].posizione, b = f[soste[k]].posizione;
    const std::vector<double> v =
        velocita_tratto(limite, a, b, true, true, o.accelerazione, o.frenatura);
    // The leg before ended with the arrival here; the departure follows the dwell.
    if (k > 1) {
      const orario_stazione& qui = f[soste[k - 1]].orario;
      t += o.sosta >= 0 ? o.sosta : static_cast<double>(qui.partenza - qui.arrivo);
    }
    const int64_t ogni = std::max<int64_t>(1, passo / passo_calcolo);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) t += tempo_passo(v[i - 1], v[i], lunghezza_passo(a, b, i - 1));
      // Every passo metres, and wherever the speed turns from rising to falling or back.
      const bool svolta = i > 0 && i + 1 < v.size() && (v[i] - v[i - 1]) * (v[i + 1] - v[i]) <= 0 &&
                          (v[i] != v[i - 1] || v[i + 1] != v[i]);
      if (i % static_cast<std::size_t>(ogni) == 0 || i + 1 == v.size() || svolta)
        m.punti.push_back({static_cast<int32_t>(
                               std::min<int64_t>(a + static_cast<int64_t>(i) * passo_calcolo, b)),
                           v[i] * 3.6, t});
    }
  }
  return m;
}

}  // namespace tracciato
