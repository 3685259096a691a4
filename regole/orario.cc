/*
 * Turns each timed station's one time and stop value into its role, arrival and departure, in
 * running order.
 */
#include "regole/orario.h"

namespace tracciato {

std::vector<orario_stazione> orari_stazioni(std::span<const stazione_oraria> v) {
  std::vector<orario_stazione> r(v.size());
  int64_t giorno = 0, prima = -1;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A day is added whenever a time falls before the previous carried time: 86000 then 300 gives
    // 300 + 86400 = 86700.
    if (v[i].ora + giorno < prima) giorno += 86400;  // past midnight
    const int64_t ora = prima = v[i].ora + giorno;
    orario_stazione& o = r[i];
    o.arrivo = o.partenza = ora;
    if (i + 1 == v.size())
      o.ruolo = ruolo_orario::arrivo;
    else if (i == 0)
      o.ruolo = ruolo_orario::partenza;
    else if (v[i].fermata != 0)
      o.ruolo = ruolo_orario::fermata, o.arrivo = ora - v[i].fermata;
    else
      o.ruolo = ruolo_orario::passaggio;
  }
  return r;
}

}  // namespace tracciato
