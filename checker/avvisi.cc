// Warnings on the values of the records: what the compile accepts silently
// but an author most likely did not mean.
#include <algorithm>
#include <cctype>
#include <vector>

#include "checker/interno.h"
#include "model/numeri.h"
#include "regole/luogo.h"
#include "regole/regole.h"
#include "platform/testo.h"

namespace tracciato {
namespace {

// A number as a warning's value.
std::string n(int64_t x) { return std::to_string(x); }

// contiene_senza_caso, looked at first in the last bytes of the file, where
// its closing line stands: the same answer, mostly without reading it all.
bool in_coda_o_altrove(std::string_view testo, std::string_view parola) {
  const size_t coda = std::min(testo.size(), size_t{256});
  return contiene_senza_caso(testo.substr(testo.size() - coda), parola) || contiene_senza_caso(testo, parola);
}

class avvisi {
 public:
  explicit avvisi(contesto_controllo& c) : c_(c) {}

  void esegui() {
    if (c_.linea) {
      codifica(*c_.linea);
      linea(*c_.linea);
    }
    if (c_.treno) {
      codifica(*c_.treno);
      treno(*c_.treno);
    }
    if (c_.linea && c_.treno) sotto_le_stazioni(*c_.linea, *c_.treno);
    ingressi();
  }

 private:
  void avviso(numero_avviso n, const vista& v, const voce& x, std::optional<int32_t> pos, std::vector<std::string> valori,
              int32_t colonna = 0, forma_avviso forma = {}) {
    c_.aggiungi(n, v, x.riga, colonna > 0 ? colonna : x.colonna, pos, std::move(valori), forma);
  }

  // Text saved as UTF-8 goes into the tables byte for byte.
  void codifica(const vista& v) {
    if (v.dati.starts_with("\xEF\xBB\xBF")) {
      c_.aggiungi(a_bom, v, 1, 1, std::nullopt, {});
      return;
    }
    const size_t i = sembra_utf8(v.dati);
    if (i == std::string_view::npos) return;
    const auto it = std::upper_bound(v.inizi_riga.begin(), v.inizi_riga.end(), i);
    const int32_t riga = static_cast<int32_t>(it - v.inizi_riga.begin());
    const int32_t colonna = static_cast<int32_t>(i - v.inizi_riga[static_cast<size_t>(riga - 1)] + 1);
    size_t n = 1;
    while (i + n < v.dati.size() && (static_cast<unsigned char>(v.dati[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view byte = v.dati.substr(i, n);
    std::string carattere;
    try {
      carattere = in_windows_1252(byte, codifica_ingresso::utf_8);
    } catch (const std::runtime_error&) {
      carattere = "?";
    }
    c_.aggiungi(a_testo_utf8, v, riga, colonna, std::nullopt,
                {carattere, a_utf8(byte)});  // UTF-8 already: the bytes as the simulator shows them
  }

  // An item's position: on the 50 m grid, and not past the route's end.
  void posizione(const vista& v, const voce& x, int32_t p, std::string_view cosa) {
    if (p < 0) return;  // refused by the compile (26)
    // A station off the grid is the compile's fault 8.
    if (const int64_t letta = posizione_letta(formato_di(x.tipo).cella, p); letta != p) {
      const int32_t sotto = p - p % 50;
      avviso(a_fuori_griglia, v, x, p, {std::string(cosa), n(letta), n(sotto), n(sotto + 50)}, v.colonna_numero(x, 0));
    }
    // Beyond the grid itself it is the compile's fault 15, not a warning.
    if (lunghezza_ && p > *lunghezza_ && nella_griglia(p, x.tipo == genere_voce::stazione ? margine_stazione : margine_voce,
                                                              ultima_cella_di(*lunghezza_)))
      avviso(a_oltre_la_fine, v, x, p, {std::string(cosa), n(*lunghezza_), n(coda_percorso)}, v.colonna_numero(x, 0));
  }


  // An item that starts inside the route and ends past its end.
  void fine_oltre(const vista& v, const voce& x, int64_t fine, std::string_view cosa, size_t campo) {
    if (!lunghezza_ || x.n(0) >= *lunghezza_ || fine <= *lunghezza_) return;
    avviso(a_finisce_oltre, v, x, x.n(0), {std::string(cosa), n(fine), n(*lunghezza_)}, v.colonna_numero(x, campo));
  }

  // Records of one kind in increasing order of position, the first at 0.
  void ordine(const vista& v, genere_voce t, std::string_view cosa, bool da_zero) {
    const voce* prima = nullptr;
    for (const voce& x : v.voci) {
      if (x.tipo != t || x.numeri.empty()) continue;
      if (prima == nullptr && da_zero && x.n(0) != 0)
        avviso(a_primo_dopo_zero, v, x, x.n(0), {std::string(cosa), n(x.n(0))}, v.colonna_numero(x, 0));
      if (prima != nullptr && x.n(0) <= prima->n(0))
        avviso(a_disordine, v, x, x.n(0), {std::string(cosa), n(x.n(0)), n(prima->n(0)), n(prima->riga)},
               v.colonna_numero(x, 0));
      prima = &x;
    }
  }

  void linea(const vista& v) {
    for (const voce& x : v.voci)
      if (x.tipo == genere_voce::lunghezza && !x.numeri.empty()) {
        lunghezza_ = x.n(0);
        if (x.n(0) == 0) avviso(a_lunghezza_zero, v, x, std::nullopt, {});
        else if (x.n(0) > 0 && x.n(0) < 1000)
          avviso(a_lunghezza_in_km, v, x, std::nullopt, {n(x.n(0)), n(int64_t{x.n(0)} * 1000)}, v.colonna_numero(x, 0));
        break;
      }
    ordine(v, genere_voce::pendenza, "gradients", true);
    ordine(v, genere_voce::montagna, "tunnels", false);
    ordine(v, genere_voce::indicatori, "speed indicator boards", false);
    ordine(v, genere_voce::cartello, "lineside signs", false);
    const voce* curva_prima = nullptr;
    const voce* montagna_prima = nullptr;
    for (const voce& x : v.voci) {
      if (!x.completa() && x.numeri.size() < 1) continue;
      switch (x.tipo) {
        case genere_voce::progressiva_uno: case genere_voce::progressiva_due: case genere_voce::progressiva_tre:
          if (x.numeri.size() == 3 && x.n(2) != 0 && x.n(2) != 1)
            avviso(a_flag_progressiva, v, x, std::nullopt, {n(x.n(2))}, v.colonna_numero(x, 2));
          break;
        case genere_voce::ripetizione:
          if (x.numeri.size() == 2 && x.n(1) != 0 && x.n(1) < x.n(0))
            avviso(a_ripetizione_rovescia, v, x, x.n(0), {n(x.n(1))}, v.colonna_numero(x, 1));
          break;
        case genere_voce::curva: curva(v, x, curva_prima); curva_prima = &x; break;
        case genere_voce::pendenza: posizione(v, x, x.n(0), "gradient"); break;
        case genere_voce::montagna:
          posizione(v, x, x.n(0), "tunnel start");
          if (x.numeri.size() == 3 && x.n(1) <= x.n(0))
            avviso(a_montagna_rovescia, v, x, x.n(0), {n(x.n(1))}, v.colonna_numero(x, 1));
          if (x.numeri.size() == 3 && x.n(2) != 1 && x.n(2) != 2 && x.n(2) != 11 && x.n(2) != 12)
            avviso(a_genere_montagna, v, x, x.n(0), {n(x.n(2))}, v.colonna_numero(x, 2));
          if (x.numeri.size() == 3 && x.n(1) > x.n(0)) {
            if (!multiplo(x.n(1), 50))
              avviso(a_fine_montagna_griglia, v, x, x.n(0),
                     {n(x.n(1)), n(cella_di(x.n(1)) * 50), n(x.n(1) / 50 * 50), n(x.n(1) / 50 * 50 + 50)},
                     v.colonna_numero(x, 1));
            fine_oltre(v, x, x.n(1), "tunnel", 1);
            if (montagna_prima != nullptr && x.n(0) < montagna_prima->n(1))
              avviso(a_montagne_sovrapposte, v, x, x.n(0), {n(x.n(0)), n(montagna_prima->riga), n(montagna_prima->n(1))});
            montagna_prima = &x;
          }
          break;
        case genere_voce::indicatori:
          posizione(v, x, x.n(0), "board");
          if (std::any_of(x.numeri.begin() + 1, x.numeri.end(), [](int32_t n) { return n < 0; }))
            avviso(a_indicatore_negativo, v, x, x.n(0), {});
          else if (x.numeri.size() == 9 && (x.n(4) > 9 || x.n(8) > 9))
            avviso(a_troppe_strisce, v, x, x.n(0), {}, v.colonna_numero(x, x.n(4) > 9 ? 4 : 8));
          break;
        case genere_voce::cartello:
          posizione(v, x, x.n(0), "sign");
          if (x.completa() && x.testo.empty()) avviso(a_cartello_vuoto, v, x, x.n(0), {}, x.colonna_testo);
          break;
        default: break;
      }
    }
  }

  void curva(const vista& v, const voce& x, const voce* prima) {
    const std::string p = in_minuscolo(x.parola);
    const bool esatta = p.size() == 7 && p.starts_with("curva") && (p[5] == 's' || p[5] == 'd') && p[6] >= '1' &&
                        p[6] <= '6';
    if (!esatta) {
      const bool sinistra = contiene(x.parola, "s") || contiene(x.parola, "S");
      char classe = 0;
      for (char c = '1'; c <= '6' && classe == 0; ++c)
        if (contiene(x.parola, std::string(1, c))) classe = c;
      if (classe != 0)
        avviso(a_curva_mano, v, x, std::nullopt,
               {std::string(x.parola), std::string(1, classe), sinistra ? "s" : "d", sinistra ? "d" : "s"}, 0,
               {sinistra ? 0 : 1, 0});
    }
    if (x.numeri.size() < 2) return;
    if (x.n(1) <= 0) avviso(a_curva_nulla, v, x, x.n(0), {n(x.n(1))}, v.colonna_numero(x, 1));
    if (x.n(0) >= 0 && !multiplo(x.n(0), 50))
      avviso(a_curva_griglia, v, x, x.n(0),
             {n(x.n(0)), n(int64_t{x.n(0)} / 50 * 50), n(x.n(0) / 50 * 50), n(x.n(0) / 50 * 50 + 50)}, v.colonna_numero(x, 0));
    if (x.n(1) > 0 && !multiplo(x.n(1), 50))
      avviso(a_curva_lunghezza, v, x, x.n(0), {n(x.n(1)), n(x.n(1) / 50 * 50), n(x.n(1) / 50 * 50 + 50)}, v.colonna_numero(x, 1));
    if (x.n(1) > 0) fine_oltre(v, x, int64_t{x.n(0)} + x.n(1), "curve", 1);
    if (prima != nullptr && prima->numeri.size() == 2 && x.n(0) < int64_t{prima->n(0)} + prima->n(1))
      avviso(a_curve_sovrapposte, v, x, x.n(0), {n(x.n(0)), n(int64_t{prima->n(0)} + prima->n(1)), n(prima->riga)});
  }

  void treno(const vista& v) {
    for (const voce& x : v.voci)
      if (x.tipo == genere_voce::orologio && x.numeri.size() == 3) {
        orologio_ = {&x, (int64_t{x.n(0)} * 60 + x.n(1)) * 60 + x.n(2)};
        break;
      }
    ordine(v, genere_voce::velocita, "speed limits", true);
    ordine(v, genere_voce::aderenza, "adhesion records", true);
    ordine(v, genere_voce::segnale, "signals", false);
    ordine(v, genere_voce::rallentamento, "slowdowns", false);
    ordine(v, genere_voce::abbattimento, "code points", false);
    sopra_i_rallentamenti(v);
    // The speed limits in file order, for each slowdown to find the one in
    // force where it starts among them rather than among all the records.
    const auto limite = [](const voce& y) { return y.tipo == genere_voce::velocita && y.numeri.size() == 2; };
    std::vector<const voce*> limiti;
    limiti.reserve(static_cast<size_t>(std::count_if(v.voci.begin(), v.voci.end(), limite)));
    for (const voce& y : v.voci)
      if (limite(y)) limiti.push_back(&y);
    for (const voce& x : v.voci) {
      if (x.numeri.empty()) continue;
      const int32_t a = x.n(0);
      switch (x.tipo) {
        case genere_voce::vetture:
          if (a <= 0 || a > 50)
            avviso(a_vetture, v, x, std::nullopt, {n(a)}, v.colonna_numero(x, 0));
          break;
        case genere_voce::massa:
          if (a <= 0 || a > 250)
            avviso(a_massa_frenata, v, x, std::nullopt, {n(a)}, v.colonna_numero(x, 0));
          break;
        case genere_voce::sabbia:
          if (a < 0) avviso(a_sabbia, v, x, std::nullopt, {}, v.colonna_numero(x, 0));
          break;
        case genere_voce::velocita:
          posizione(v, x, a, "speed limit");
          if (x.numeri.size() == 2 && x.n(1) <= 0)
            avviso(a_limite_nullo, v, x, a, {n(x.n(1))}, v.colonna_numero(x, 1));
          else if (x.numeri.size() == 2 && x.n(1) > 300)
            avviso(a_limite_eccessivo, v, x, a, {n(x.n(1))}, v.colonna_numero(x, 1));
          else if (x.numeri.size() == 2 && x.in_piu().empty() && x.n(1) % 5 != 0)
            avviso(a_velocita_non_multipla, v, x, a, {n(x.n(1)), n(arrotonda(x.n(1) / 5.0) * 5)}, v.colonna_numero(x, 1));
          break;
        case genere_voce::aderenza:
          posizione(v, x, a, "adhesion");
          if (x.numeri.size() == 2 && (x.n(1) < 0 || x.n(1) > 100))
            avviso(a_aderenza, v, x, a, {n(x.n(1)), n(basso8(x.n(1)))}, v.colonna_numero(x, 1),
                   {x.n(1) > 255 || x.n(1) < 0 ? 1 : 0, 0});
          break;
        case genere_voce::segnale:
          posizione(v, x, a, "signal");
          if (lunghezza_ && a == *lunghezza_)
            avviso(a_segnale_in_fondo, v, x, a, {n(a)}, v.colonna_numero(x, 0));
          if (x.numeri.size() == 11 &&
              (x.n(1) < 1 || x.n(1) > 2 || x.n(6) < 0 || x.n(6) > 2 || x.n(7) < 0 || x.n(7) > 9 || x.n(8) < 0 ||
               x.n(8) > 9 || x.n(9) < 0 || x.n(9) > 9))
            avviso(a_valori_segnale, v, x, a, {});
          break;
        case genere_voce::rallentamento:
          posizione(v, x, a, "slowdown");
          if (x.numeri.size() >= 3 && x.n(1) <= 0)
            avviso(a_rallentamento_fermo, v, x, a, {n(x.n(1))}, v.colonna_numero(x, 1));
          if (x.numeri.size() >= 3 && x.n(2) == 0)
            avviso(a_rallentamento_nullo, v, x, a, {}, v.colonna_numero(x, 2));
          if (x.numeri.size() >= 3 && x.n(2) > 0) fine_oltre(v, x, int64_t{a} + x.n(2), "slowdown", 2);
          if (x.numeri.size() >= 2 && x.n(1) > 0) {
            const voce* in_vigore = nullptr;  // the last speed limit at or before the slowdown's start
            for (const voce* y : limiti)
              if (y->n(0) <= a) in_vigore = y;
            if (in_vigore != nullptr && in_vigore->n(1) > 0 && x.n(1) > in_vigore->n(1))
              avviso(a_rallentamento_veloce, v, x, a, {n(x.n(1)), n(in_vigore->n(1)), n(in_vigore->riga)},
                     v.colonna_numero(x, 1));
          }
          break;
        case genere_voce::abbattimento: posizione(v, x, a, "code point"); break;
        case genere_voce::stazione:
          if (lunghezza_ && a > *lunghezza_) posizione(v, x, a, "station");
          if (lunghezza_ && a == *lunghezza_)
            avviso(a_stazione_in_fondo, v, x, a, {n(a)}, v.colonna_numero(x, 0));
          stazione(v, x);
          // A point without a station cell (a junction, a former station) has no platform to measure.
          if (x.numeri.size() >= 3 && x.n(2) <= 0 && con_cella_stazione(x.n(1)))
            avviso(a_stazione_corta, v, x, a, {n(x.n(2))}, v.colonna_numero(x, 2));
          if (x.completa() && x.testo.empty()) avviso(a_stazione_senza_nome, v, x, a, {}, x.colonna_testo);
          break;
        default: break;
      }
    }
    namespace c = campo_stazione;
    if (ultima_ != nullptr && stazioni_ > 1 && ultima_->numeri.size() > c::secondi && ultima_->n(c::ore) == 0 &&
        ultima_->n(c::minuti) == 0 && ultima_->n(c::secondi) == 0)
      avviso(a_capolinea_senza_ora, v, *ultima_, ultima_->n(0), {}, v.colonna_numero(*ultima_, c::ore));
    if (!v.voci.empty() && stazioni_ == 0)
      c_.aggiungi(a_senza_stazioni, v, 0, 0, std::nullopt, {});
    if (v.ha_generale && !in_coda_o_altrove(v.dati, intestazione_fine))
      c_.aggiungi(a_senza_fine, v, static_cast<int32_t>(v.inizi_riga.size()), 1, std::nullopt, {});
  }

  // A station's kind, stop and time, and the clock against the first departure.
  void stazione(const vista& v, const voce& x) {
    namespace c = campo_stazione;
    if (x.numeri.size() <= c::secondi) return;
    const int32_t tipo = x.n(c::tipo);
    static constexpr int32_t noti[] = {2, 5, 6, 7, 8, 11, 12, 21, 22, 25, 27};
    if (std::find(std::begin(noti), std::end(noti), tipo) == std::end(noti))
      avviso(a_genere_stazione, v, x, x.n(0), {n(tipo)}, v.colonna_numero(x, c::tipo));
    const bool senza_ora = x.n(c::ore) == 0 && x.n(c::minuti) == 0 && x.n(c::secondi) == 0;
    const bool prima = stazioni_ == 0;
    ++stazioni_;
    ultima_ = &x;
    if (senza_ora && (x.n(c::fermata) == 50 || x.n(c::fermata) == 60))
      avviso(a_fermata_senza_ora, v, x, x.n(0), {n(x.n(c::fermata))}, v.colonna_numero(x, c::ore));
    if (!senza_ora && orologio_ && prima) {
      const int64_t t = (int64_t{x.n(c::ore)} * 60 + x.n(c::minuti)) * 60 + x.n(c::secondi);
      if (t < orologio_->second)
        avviso(a_orologio_tardi, v, *orologio_->first, std::nullopt, {n(x.riga)}, v.colonna_numero(*orologio_->first, 0));
    }
  }

  // A slowdown marks only its start and end cells: a signal or a station cell
  // between them stays, and the train meets it inside the slowdown, which is
  // seldom what the author meant.
  void sopra_i_rallentamenti(const vista& v) {
    namespace c = campo_stazione;
    const auto conta = [&](genere_voce g) {
      return std::count_if(v.voci.begin(), v.voci.end(), [g](const voce& x) { return x.tipo == g; });
    };
    if (conta(genere_voce::rallentamento) == 0) return;
    // The cells of the signals and station cells, in order, to look each slowdown's span up in.
    std::vector<std::pair<int64_t, const voce*>> celle;
    celle.reserve(static_cast<size_t>(conta(genere_voce::segnale) + conta(genere_voce::stazione)));
    for (const voce& x : v.voci) {
      if (x.tipo == genere_voce::segnale && !x.numeri.empty()) {
        celle.emplace_back(cella_della_voce(formato_di(x.tipo).cella, x.n(0)), &x);
      } else if (x.tipo == genere_voce::stazione && x.numeri.size() > c::flag3) {
        const int64_t n = cella_stazione_record(x.n(c::tipo), x.n(0), x.n(c::lunghezza), x.n(c::flag3) != 0);
        if (n >= 0) celle.emplace_back(n, &x);
      }
    }
    // By cell, and in file order within a cell: the records stand in file
    // order in one array, so their addresses order them as a stable sort
    // would, with no buffer of its own.
    std::sort(celle.begin(), celle.end());
    for (const voce& r : v.voci) {
      if (r.tipo != genere_voce::rallentamento || r.numeri.size() < 3 || r.n(2) <= 0) continue;
      const int64_t inizio = cella_di(r.n(0), 1), fine = cella_di(int64_t{r.n(0)} + r.n(2), 1);
      auto it = std::upper_bound(celle.begin(), celle.end(), inizio,
                                 [](int64_t n, const auto& e) { return n < e.first; });
      for (; it != celle.end() && it->first < fine; ++it) {
        const voce& x = *it->second;
        const bool segnale = x.tipo == genere_voce::segnale;
        avviso(a_sopra_il_rallentamento, v, r, r.n(0),
               {n(r.n(0)), n(int64_t{r.n(0)} + r.n(2)), segnale ? n(x.n(0)) : std::string(x.testo), n(x.riga),
                n(it->first)},
               v.colonna_numero(r, 2), {segnale ? 0 : 1, 0});
      }
    }
  }

  // A station cell takes its cell whatever the cell held: a board or sign of
  // the line file there is lost.
  void sotto_le_stazioni(const vista& l, const vista& t) {
    namespace c = campo_stazione;
    // The line file's boards and signs with their cells, in file order: each
    // station looks among them rather than among all the line's records.
    const auto sul_cartello = [](const voce& x) {
      return (x.tipo == genere_voce::indicatori || x.tipo == genere_voce::cartello) && !x.numeri.empty();
    };
    std::vector<std::pair<int64_t, const voce*>> cartelli;
    cartelli.reserve(static_cast<size_t>(std::count_if(l.voci.begin(), l.voci.end(), sul_cartello)));
    for (const voce& x : l.voci)
      if (sul_cartello(x)) cartelli.emplace_back(cella_della_voce(formato_di(x.tipo).cella, x.n(0)), &x);
    for (const voce& s : t.voci) {
      if (s.tipo != genere_voce::stazione || s.numeri.size() <= c::flag3) continue;
      const int64_t cella = cella_stazione_record(s.n(c::tipo), s.n(0), s.n(c::lunghezza), s.n(c::flag3) != 0);
      if (cella < 0) continue;
      for (const auto& [cella_x, px] : cartelli) {
        if (cella_x != cella) continue;
        const voce& x = *px;
        avviso(a_sotto_la_stazione, l, x, x.n(0),
               {std::string(x.testo), testo_luogo(c_.modello(), x.n(0), formato_di(x.tipo).cella, "\x96"),
                std::string(s.testo), t.nome, n(s.riga)},
               l.colonna_numero(x, 0), {x.tipo == genere_voce::cartello ? 0 : 1, 0});
      }
    }
  }

  // Inputs that are not what they should be: an empty train file, the files
  // swapped, the same file twice.
  void ingressi() {
    const auto file = [&](numero_avviso n, const vista& v) { c_.aggiungi(n, v, 0, 0, std::nullopt, {}); };
    if (c_.treno) {
      const vista& t = *c_.treno;
      const bool vuoto = t.dati.find_first_not_of(" \t\r\n") == std::string_view::npos;
      // A train file with records is none of a line file's: its text is searched only when it has none.
      const auto di_linea = [&] {
        return contiene_senza_caso(t.dati, "lunghezza") && contiene_senza_caso(t.dati, "percorso");
      };
      if (vuoto)
        file(a_treno_vuoto, t);
      else if (t.voci.empty() && di_linea()) {
        file(a_treno_come_linea, t);
        c_.scambiati = true;
      }
      else if (!t.ha_generale)
        file(a_treno_senza_generale, t);
    }
    if (c_.linea) {
      const vista& l = *c_.linea;
      const bool lunghezza = std::any_of(l.voci.begin(), l.voci.end(),
                                         [](const voce& x) { return x.tipo == genere_voce::lunghezza; });
      if (!lunghezza && contiene_senza_caso(l.dati, "stazione")) {
        file(a_linea_come_treno, l);
        c_.scambiati = true;
      }
    }
    if (c_.linea && c_.treno && !c_.treno->dati.empty() &&
        (c_.linea->nome == c_.treno->nome || c_.linea->dati == c_.treno->dati))
      file(a_stesso_file, *c_.treno);
  }

  contesto_controllo& c_;
  std::optional<int32_t> lunghezza_;
  int stazioni_ = 0;
  const voce* ultima_ = nullptr;
  std::optional<std::pair<const voce*, int64_t>> orologio_;  // the clock record and its time in seconds
};

}  // namespace

void avvisi_dei_valori(contesto_controllo& c) { avvisi(c).esegui(); }

}  // namespace tracciato
