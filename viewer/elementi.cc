/*
 * Turns a scenario's cells into a list of page elements: tunnels, signals, boards, stations,
 * slowdowns, signs and code points. Each element carries its cell, a start and end in metres (cell
 * times 50 unless a record says otherwise), a value, a label and a description. elementi_linea
 * walks the cells in order. It lists a tunnel at the first cell of each run, then decodes the cell
 * by type through helpers that unpack the digits stored in valore_a..valore_d. Slowdown stretches
 * come precomputed from rallentamenti_celle. testo_orario formats seconds as a time of day.
 */
#include "viewer/elementi.h"

#include "regole/marcia.h"
#include "regole/regole.h"

#include "regole/luogo.h"
#include "platform/testo.h"

#include <cstdlib>
#include <optional>

namespace tracciato {
namespace {

// The text of record slot n, or nullptr when n is not a slot.
const voce_tabella* voce(const scenario& s, int32_t n) {
  // Any n below 0 or at or past posti_tabella yields nullptr rather than an out-of-range read.
  return n >= 0 && n < posti_tabella ? &s.tabella[static_cast<std::size_t>(n)] : nullptr;
}

std::string kmh(int v) { return std::to_string(v) + " km/h"; }

// Integer division and remainder rounding down, so that odd stored values
// still come apart without a negative digit.
int div_giu(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// For positive b, the result is always in 0..b-1; for example, div_giu(-7, 10) = -((7 + 9) / 10) =
// -1, so mod_giu(-7, 10) = -7 + 10 = 3.
int mod_giu(int a, int b) { return a - div_giu(a, b) * b; }

// Types beyond 2 are shown by number rather than dropped.
std::string lato_segnale(int tipo) {
  switch (tipo) {
    case 0: return "none";
    case 1: return "distant";
    case 2: return "home";
    default: return "type " + std::to_string(tipo);
  }
}

// A signal's cell values taken apart: valore_a..valore_c hold a left and a
// right digit each, valore_d the report value, the left and the right type.
elemento segnale(int32_t i, const cella& c) {
  // The last digit packs both types as left × 3 + right; for example, valore_d 75 gives report
  // value 7 and digit 5, so the left is 1 (distant) and the right is 2 (home).
  const int rapp = div_giu(c.valore_d, 10);
  const int sx = mod_giu(c.valore_d, 10) / 3;
  const int dx = mod_giu(c.valore_d, 10) % 3;
  const int a = c.valore_a, b = c.valore_b, cc = c.valore_c;
  elemento e{tipo_elemento::segnale, i, i * 50, i * 50, 0, "", ""};
  const std::string tipo = sx == 2 ? "home signal" : sx == 1 ? "distant signal" : "signal of type " + std::to_string(sx);
  e.etichetta = sx == 2 ? "home" : sx == 1 ? "distant" : "signal";
  e.descrizione = tipo + ": left values " + std::to_string(div_giu(a, 10)) + ", " + std::to_string(div_giu(b, 10)) +
                  ", " + std::to_string(div_giu(cc, 10)) + "; right side " + lato_segnale(dx);
  // The right digits are listed only when the right side has a type.
  if (dx != 0)
    e.descrizione += ", values " + std::to_string(mod_giu(a, 10)) + ", " + std::to_string(mod_giu(b, 10)) + ", " +
                     std::to_string(mod_giu(cc, 10));
  if (rapp != 0) e.descrizione += "; report value " + std::to_string(rapp);
  if (c.tempo_segnale != 0) e.descrizione += "; timing " + std::to_string(c.tempo_segnale);
  return e;
}

// A board: each value holds a left speed times 20 plus a right speed / 5.
elemento indicatore(int32_t i, const cella& c) {
  const int v[3] = {c.valore_a, c.valore_b, c.valore_c};
  std::string sinistra, destra;
  bool con_destra = false;
  for (int k = 0; k < 3; ++k) {
    sinistra += (k ? "/" : "") + std::to_string(div_giu(v[k], 20));
    // For example, 1203 gives a left speed of 1203 / 20 = 60 and a right speed of 3 × 5 = 15 km/h.
    destra += (k ? "/" : "") + std::to_string(mod_giu(v[k], 20) * 5);
    // A right board is reported only if some right part is non-zero or it has stripes.
    con_destra |= mod_giu(v[k], 20) != 0;
  }
  // Tens count the left stripes and units the right; for example, 21 gives 2 left and 1 right.
  const int strisce_s = div_giu(c.valore_d, 10), strisce_d = mod_giu(c.valore_d, 10);
  auto strisce = [](int n) { return n == 1 ? std::string("1 stripe") : std::to_string(n) + " stripes"; };
  elemento e{tipo_elemento::indicatore, i, i * 50, i * 50, 0, sinistra, ""};
  e.descrizione = "board " + sinistra + " km/h";
  if (strisce_s != 0) e.descrizione += ", " + strisce(strisce_s);
  if (con_destra || strisce_d != 0) e.descrizione += "; right board " + destra + " km/h, " + strisce(strisce_d);
  return e;
}

elemento stazione(const scenario& s, int32_t i, const cella& c) {
  elemento e{tipo_elemento::stazione, i, i * 50, i * 50, 0, "", ""};
  // Only slots 1 to primo_posto_cartello count as stations; any other value yields a "?" element
  // left at the cell's own place.
  const voce_tabella* v = c.valore_a >= 1 && c.valore_a < primo_posto_cartello + 1 ? voce(s, c.valore_a) : nullptr;
  if (v == nullptr) {
    e.etichetta = "?";
    e.descrizione = "station cell naming record slot " + std::to_string(c.valore_a) + ", which holds no station";
    return e;
  }
  // The record's extent replaces the cell's single point as the element's span.
  e.inizio = v->valore1;
  e.fine = v->valore2;
  e.etichetta = a_utf8(v->testo);
  e.descrizione = "station " + e.etichetta + " (kind " + std::to_string(v->tipo_record) + ") at " +
                  testo_luogo(s, v->valore3, cella_voce::nessuna) + ", extent " + std::to_string(v->valore1) + " to " +
                  std::to_string(v->valore2) + " m";
  if (v->valore4 != 0) e.descrizione += ", time " + testo_orario(v->valore4);
  if (v->byte2 != 0) e.descrizione += ", stop value " + std::to_string(v->byte2);
  e.descrizione += "; station cell " + std::to_string(i);
  return e;
}

// A slowdown, over its stretch as the cells hold it (rallentamenti_celle).
elemento rallentamento(const scenario& s, const tratto_rallentamento& r, const cella& c) {
  const int32_t i = r.cella;
  // The span runs from the cell to the stretch's end, and the element's value is the speed.
  elemento e{tipo_elemento::rallentamento, i, i * 50, static_cast<int32_t>(r.fine), c.valore_a, kmh(c.valore_a), ""};
  e.descrizione = "slowdown " + kmh(c.valore_a) + " from " + testo_luogo(s, e.inizio, cella_voce::propria) + " to " +
                  std::to_string(e.fine) + " m (" + std::to_string(e.fine - e.inizio) + " m)";
  if (c.valore_b != 0) e.descrizione += "; d_v " + std::to_string(c.valore_b);
  if (c.valore_c != 0) e.descrizione += "; f_tt " + std::to_string(c.valore_c);
  return e;
}

}  // namespace

// Any value outside the listed kinds yields "?".
std::string_view nome_elemento(tipo_elemento t) {
  switch (t) {
    case tipo_elemento::stazione: return "station";
    case tipo_elemento::segnale: return "signal";
    case tipo_elemento::indicatore: return "board";
    case tipo_elemento::cartello: return "sign";
    case tipo_elemento::rallentamento: return "slowdown";
    case tipo_elemento::punto_codice: return "code-point";
    case tipo_elemento::montagna: return "tunnel";
  }
  return "?";
}

// Each slowdown-start cell takes the next stretch in turn, so rallentamenti_celle must give one
// stretch per such cell, in cell order.
std::vector<elemento> elementi_linea(const scenario& s) {
  std::vector<elemento> v;
  const std::vector<tratto_rallentamento> rallentamenti = rallentamenti_celle(s);
  auto rallentamento_dopo = rallentamenti.begin();
  const int32_t n = static_cast<int32_t>(s.celle.size());
  for (int32_t i = 0; i < n; ++i) {
    const cella& c = s.celle[static_cast<std::size_t>(i)];
    // A tunnel is listed at its first cell, before whatever else stands there.
    if (c.tipo_montagna != 0 && (i == 0 || s.celle[static_cast<std::size_t>(i - 1)].tipo_montagna != c.tipo_montagna)) {
      // For example, cells 4 to 6 of kind 2 give a tunnel from 200 to 350 m (150 m); a change of
      // kind starts a new tunnel.
      int32_t j = i;
      while (j + 1 < n && s.celle[static_cast<std::size_t>(j + 1)].tipo_montagna == c.tipo_montagna) ++j;
      elemento e{tipo_elemento::montagna, i, i * 50, (j + 1) * 50, 0, "tunnel", ""};
      e.descrizione = "tunnel of kind " + std::to_string(c.tipo_montagna) + " from " + testo_luogo(s, e.inizio, cella_voce::propria) +
                      " to " + std::to_string(e.fine) + " m (" + std::to_string(e.fine - e.inizio) + " m)";
      v.push_back(std::move(e));
    }
    switch (c.tipo_cella) {
      case cella_segnale: v.push_back(segnale(i, c)); break;
      case cella_indicatore_v_max: v.push_back(indicatore(i, c)); break;
      case cella_stazione: v.push_back(stazione(s, i, c)); break;
      case cella_inizio_rallentamento: v.push_back(rallentamento(s, *rallentamento_dopo++, c)); break;
      case cella_cartello: {
        // The label falls back to "?" when valore_a is not a slot.
        const voce_tabella* t = voce(s, c.valore_a);
        elemento e{tipo_elemento::cartello, i, i * 50, i * 50, 0, t ? a_utf8(t->testo) : "?", ""};
        e.descrizione = t ? "sign " + e.etichetta
                          : "sign naming record slot " + std::to_string(c.valore_a) + ", which is not a slot";
        v.push_back(std::move(e));
        break;
      }
      case cella_punto_codice:
      case cella_punto_codice_senza_valore: {
        // A code point without a value gets "-" as its label.
        const bool con_valore = c.tipo_cella == cella_punto_codice;
        elemento e{tipo_elemento::punto_codice, i, i * 50, i * 50, 0,
                   con_valore ? std::to_string(c.valore_a) : "-", ""};
        e.descrizione = con_valore ? "code point, value " + std::to_string(c.valore_a) : "code point without value";
        v.push_back(std::move(e));
        break;
      }
      // Other cell types yield no element; any tunnel found at that cell is still listed.
      default: break;
    }
  }
  // Every description ends with the item's place.
  for (elemento& e : v)
    if (e.tipo != tipo_elemento::rallentamento && e.tipo != tipo_elemento::montagna &&
        e.tipo != tipo_elemento::stazione)
      e.descrizione += "; at " + testo_luogo(s, e.inizio, cella_voce::propria);
  // Slowdowns, tunnels and stations were skipped above because their descriptions already give
  // their place.
  return v;
}


// The seconds wrap to one day and negatives are moved into range: -60 becomes 86340, which is
// "23:59:00", and 90061 gives "01:01:01".
std::string testo_orario(int64_t secondi) {
  int64_t t = secondi % 86400;
  if (t < 0) t += 86400;
  auto due = [](int64_t x) { return std::string(x < 10 ? "0" : "") + std::to_string(x); };
  return due(t / 3600) + ":" + due(t / 60 % 60) + ":" + due(t % 60);
}


}  // namespace tracciato
