// The recovered files are laid out as the built-in ones: the same sections in
// the same order, one record per line, numbers aligned with blanks in the
// columns of the layout table (sources/impaginazione.h).
#include "decompiler/sorgenti.h"

#include "loader/formato_testo.h"
#include "sources/impaginazione.h"

#include <string_view>

namespace tracciato {
namespace {

constexpr std::string_view fine_riga = "\r\n";

std::string testo_campo(int32_t v) { return std::to_string(v); }
std::string testo_campo(std::string v) { return v; }

// One record on its line, spaced in the columns of the recovered files;
// parola: its keyword, where the table's does not name it whole.
template <class... A>
std::string voce_scritta(genere_voce g, std::string_view parola, const A&... campi) {
  const std::string testi[] = {testo_campo(campi)...};
  return componi_voce(g, parola, testi, impaginatura::colonne) + std::string(fine_riga);
}
template <class... A>
std::string voce(genere_voce g, const A&... campi) {
  return voce_scritta(g, formato_di(g).parola, campi...);
}

// An empty field when 0, as the built-in boards leave their right-hand speeds.
std::string o_vuoto(int32_t v) { return v == 0 ? std::string() : std::to_string(v); }

// A section header on a line of its own, as the record table names it.
std::string sezione(std::string_view nome) { return std::string(nome) + std::string(fine_riga); }

void metti_intestazione(std::string& o, const std::vector<std::string>& intestazione) {
  for (const auto& r : intestazione) o += r + std::string(fine_riga);
}

}  // namespace

std::string testo_linea(const linea_r& l, const std::vector<std::string>& intestazione) {
  std::string o;
  metti_intestazione(o, intestazione);
  o += sezione(intestazione_generale);
  o += voce(genere_voce::lunghezza, l.lunghezza);
  o += voce(genere_voce::progressiva_uno, l.uno.posizione, l.uno.valore, l.uno.flag);
  o += voce(genere_voce::progressiva_due, l.due.posizione, l.due.valore, l.due.flag);
  o += voce(genere_voce::progressiva_tre, l.tre.posizione, l.tre.valore, l.tre.flag);
  o += voce(genere_voce::sfondo_uno, l.sfondo_uno);
  o += voce(genere_voce::sfondo_due, l.sfondo_due);
  o += voce(genere_voce::sfondo_tre, l.sfondo_tre);
  o += voce_scritta(genere_voce::ripetizione, "ripetizione segnali " + std::to_string(l.codici) + " codici", l.ripetizione_inizio,
            l.ripetizione_fine);
  o += sezione(sezione_di(genere_voce::curva));
  for (const curva_r& c : l.curve)
    o += voce_scritta(genere_voce::curva, std::string("curva") + (c.sinistra ? 's' : 'd') + std::to_string(c.classe), c.inizio,
              c.lunghezza);
  o += sezione(sezione_di(genere_voce::pendenza));
  for (const auto& p : l.pendenze) o += voce(genere_voce::pendenza, p.posizione, p.valore);
  o += sezione(sezione_di(genere_voce::montagna));
  for (const auto& m : l.montagne) o += voce(genere_voce::montagna, m.inizio, m.fine, m.tipo);
  o += sezione(sezione_di(genere_voce::indicatori));
  for (const auto& b : l.indicatori)
    o += voce(genere_voce::indicatori, b.posizione, b.vas, b.vbs, b.vcs, b.strisces, o_vuoto(b.vad), o_vuoto(b.vbd),
              o_vuoto(b.vcd), b.strisced);
  o += sezione(sezione_di(genere_voce::cartello));
  for (const auto& c : l.cartelli) o += voce(genere_voce::cartello, c.posizione, c.testo);
  o += sezione(intestazione_fine);
  return o;
}

std::string testo_treno(const treno_r& t, const std::vector<std::string>& intestazione) {
  std::string o;
  metti_intestazione(o, intestazione);
  o += sezione(intestazione_generale);
  o += voce(genere_voce::vetture, t.vetture);
  o += voce(genere_voce::massa, t.massa);
  o += voce(genere_voce::sabbia, t.sabbia);
  o += voce(genere_voce::orologio, t.ore, t.minuti, t.secondi);
  o += sezione(sezione_di(genere_voce::aderenza));
  for (const auto& a : t.aderenze) o += voce(genere_voce::aderenza, a.posizione, a.valore);
  o += sezione(sezione_di(genere_voce::velocita));
  for (const auto& v : t.velocita) o += voce(genere_voce::velocita, v.posizione, v.valore);

  auto stazione = [&](const stazione_r& s) {
    o += voce(genere_voce::stazione, s.posizione, s.tipo, s.lunghezza, s.flag1, s.flag2, s.flag3, s.gruppo1[0],
              s.gruppo1[1], s.gruppo1[2], s.gruppo2[0], s.gruppo2[1], s.gruppo2[2], s.fermata, s.ore, s.minuti,
              s.secondi, s.nome);
  };
  auto segnale = [&](const segnale_r& s) {
    o += voce(genere_voce::segnale, s.posizione, s.sx, s.s1, s.s2, s.s3, s.rapp, s.dx, s.d1, s.d2, s.d3, s.tempo);
  };
  // Stations and signals keep the order their approach marks need: a signal
  // that has to come before a station stands among the stations.
  std::size_t ultima_stazione = 0;
  for (std::size_t i = 0; i < t.ordine.size(); ++i)
    if (t.ordine[i].stazione) ultima_stazione = i + 1;
  auto rallentamento = [&](const rallentamento_r& r) {
    o += voce(genere_voce::rallentamento, r.x, r.v, r.l, r.f_tt, r.f_ta, r.d_v);
  };
  // A slowdown whose start or end cell a station takes over comes just
  // before that station.
  o += sezione(sezione_di(genere_voce::stazione));
  for (std::size_t i = 0; i < ultima_stazione; ++i) {
    if (t.ordine[i].stazione) {
      for (const auto& r : t.rallentamenti)
        if (r.sotto >= 0 && static_cast<std::size_t>(r.sotto) == t.ordine[i].indice) rallentamento(r);
      stazione(t.stazioni[t.ordine[i].indice]);
    } else {
      segnale(t.segnali[t.ordine[i].indice]);
    }
  }
  o += sezione(sezione_di(genere_voce::rallentamento));
  for (const auto& r : t.rallentamenti)
    if (r.sotto < 0) rallentamento(r);
  o += sezione(sezione_di(genere_voce::segnale));
  for (std::size_t i = ultima_stazione; i < t.ordine.size(); ++i) segnale(t.segnali[t.ordine[i].indice]);
  o += sezione(sezione_di(genere_voce::abbattimento));
  for (const auto& a : t.abbattimenti) o += voce(genere_voce::abbattimento, a.posizione, a.valore);
  o += sezione(intestazione_fine);
  return o;
}

}  // namespace tracciato
