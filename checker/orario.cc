// The timetable: clock and station times within a day and increasing along
// the run, and each scheduled time between two timed stations no shorter than
// the least running time the speed limits allow.
#include <algorithm>
#include <cmath>
#include <utility>

#include "checker/interno.h"
#include "model/numeri.h"
#include "regole/marcia.h"
#include "regole/orario.h"

namespace tracciato {
namespace {

std::string ora(int64_t s) {
  s = (s % 86400 + 86400) % 86400;  // a time carried past midnight, or an arrival before it
  char b[32];
  std::snprintf(b, sizeof b, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return b;
}

bool fuori_giorno(int32_t h, int32_t m, int32_t s) {
  return h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59;
}

struct fermata {
  const voce* v;
  int64_t posizione;
  int64_t tempo;  // seconds since midnight
};

}  // namespace

std::string durata(double secondi) {
  const int64_t s = static_cast<int64_t>(std::ceil(secondi));
  if (s < 60) return std::to_string(s) + " s";
  return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

void avvisi_orario(contesto_controllo& c) {
  if (!c.treno) return;
  const vista& t = *c.treno;
  std::vector<fermata> orario;
  std::vector<stazione_oraria> ore;
  for (const voce& x : t.voci) {
    if (x.tipo == genere_voce::orologio && x.numeri.size() == 3 && fuori_giorno(x.n(0), x.n(1), x.n(2)))
      c.aggiungi(a_orologio_fuori, t, x.riga, x.colonna, std::nullopt,
                 {std::to_string(x.n(0)), std::to_string(x.n(1)), std::to_string(x.n(2))});
    if (x.tipo != genere_voce::stazione || !x.completa()) continue;
    const int32_t h = x.n(13), m = x.n(14), s = x.n(15);
    if (h == 0 && m == 0 && s == 0) continue;  // no scheduled time
    if (fuori_giorno(h, m, s)) {
      c.aggiungi(a_ora_fuori, t, x.riga, t.colonna_numero(x, 13), x.n(0),
                 {std::to_string(h), std::to_string(m), std::to_string(s), std::string(x.testo)});
      continue;
    }
    orario.push_back({&x, x.n(0), (int64_t{h} * 60 + m) * 60 + s});
    ore.push_back({orario.back().tempo, x.n(campo_stazione::fermata)});
  }
  for (size_t i = 1; i < orario.size(); ++i)
    if (orario[i].tempo <= orario[i - 1].tempo)
      c.aggiungi(a_ora_non_dopo, t, orario[i].v->riga, orario[i].v->colonna, orario[i].posizione,
                 {ora(orario[i].tempo), std::string(orario[i].v->testo), ora(orario[i - 1].tempo),
                  std::string(orario[i - 1].v->testo)});

  // The least running times, under the speed limits as the cells hold them.
  const scenario& s = c.modello();
  if (s.celle.empty() || orario.size() < 2) return;
  const std::vector<double> limite = limiti_al_metro(s);
  const std::vector<orario_stazione> orari = orari_stazioni(ore);
  for (size_t i = 1; i < orario.size(); ++i) {
    const fermata& a = orario[i - 1];
    const fermata& b = orario[i];
    // A station beyond the grid is a fault of the compile, and no run.
    if (b.tempo <= a.tempo || b.posizione <= a.posizione || a.posizione < 0 ||
        static_cast<size_t>(b.posizione) >= limite.size())
      continue;
    const orario_stazione &da = orari[i - 1], &verso = orari[i];
    const double minimo = tempo_minimo_tratto(limite, a.posizione, b.posizione, da.sosta(), verso.sosta(),
                                              c.opzioni.accelerazione, c.opzioni.frenatura);
    const double previsto = static_cast<double>(verso.arrivo - da.partenza);
    if (!troppo_breve(previsto, minimo)) continue;
    char acc[32], fre[32];
    std::snprintf(acc, sizeof acc, "%g", c.opzioni.accelerazione);
    std::snprintf(fre, sizeof fre, "%g", c.opzioni.frenatura);
    c.aggiungi(a_orario_stretto, t, b.v->riga, b.v->colonna, b.posizione,
               {durata(previsto), std::string(a.v->testo),
                (da.ruolo == ruolo_orario::fermata ? "leaving " : "") + ora(da.partenza), std::string(b.v->testo),
                (verso.ruolo == ruolo_orario::fermata ? "arriving " : "") + ora(verso.arrivo), durata(minimo), acc, fre,
                std::to_string(a.posizione), std::to_string(b.posizione)});
  }
}

}  // namespace tracciato
