// The fastest run: its running times against the closed form, its speeds
// against the limits in force, its stops, and the stretches no run can keep;
// the limit of each metre where a slowdown meets a change of the line's
// limit; what a station's one time means.
#include "regole/marcia.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tracciato {
namespace {

// 15 km at 100 km/h; a 40 km/h slowdown over cells 60 to 70 (3000 to 3500 m);
// stations at 1000 m (06:00:00, stop), 5000 m (06:01:00, stop: 4 km in a
// minute, too fast), 8000 m (no time), 12000 m (06:10:00, stop).
scenario prova() {
  scenario s;
  s.celle.resize(300);
  for (cella& c : s.celle) c.vel_limite = 20;
  s.celle[60] = {.tipo_cella = cella_inizio_rallentamento, .valore_a = 40};
  s.celle[70] = {.tipo_cella = cella_fine_rallentamento, .valore_a = 40};
  for (int i : {60, 70}) s.celle[static_cast<std::size_t>(i)].vel_limite = 20;
  const auto stazione = [&](int k, int32_t p, int32_t ora, uint8_t ferma, const char* nome) {
    s.tabella[static_cast<std::size_t>(k)] = {.tipo_record = 12,
                                              .valore1 = p - 200,
                                              .valore2 = p + 200,
                                              .valore3 = p,
                                              .testo = nome,
                                              .byte2 = ferma,
                                              .valore4 = ora};
  };
  stazione(1, 1000, 6 * 3600, 50, "A");
  stazione(2, 5000, 6 * 3600 + 60, 50, "B");
  stazione(3, 8000, 0, 0, "C");
  stazione(4, 12000, 6 * 3600 + 600, 50, "D");
  return s;
}

TEST(Marcia, LeastTimesMatchTheClosedForm) {
  const double v = 100 / 3.6;
  const std::vector<double> piano(20000, v);
  struct caso {
    int64_t a, b;
    bool da_fermo, a_fermo;
    double acc, fren, atteso;
  };
  // Rest to rest: accelerate and brake over v²/2a each, cruise between;
  // too short to reach v: a triangle of speed, 2·sqrt(d/a) at equal rates.
  const caso casi[] = {
      {0, 5000, true, true, 0.5, 0.5, 2 * v / 0.5 + (5000 - v * v / 0.5) / v},
      {0, 5000, true, false, 0.5, 0.5, v / 0.5 + (5000 - v * v / 1.0) / v},
      {0, 5000, false, false, 0.5, 0.5, 5000 / v},
      {100, 600, true, true, 0.5, 0.5, 2 * std::sqrt(500 / 0.5)},
      {0, 5000, true, true, 1.0, 0.25, v / 1.0 + v / 0.25 + (5000 - v * v / 2.0 - v * v / 0.5) / v},
  };
  for (const caso& c : casi)
    EXPECT_NEAR(tempo_minimo_tratto(piano, c.a, c.b, c.da_fermo, c.a_fermo, c.acc, c.fren),
                c.atteso, 0.02 * c.atteso)
        << c.a << " to " << c.b;
}

TEST(Marcia, RunKeepsEveryLimitStopsAndDwells) {
  const scenario s = prova();
  const opzioni_marcia o{0.5, 0.5, 40};
  const marcia m = marcia_piu_veloce(s, o, 50);
  ASSERT_FALSE(m.punti.empty());
  EXPECT_EQ(m.punti.front().posizione, 1000);
  EXPECT_EQ(m.punti.front().secondi, 6 * 3600);
  EXPECT_EQ(m.punti.back().posizione, 12000);
  EXPECT_EQ(m.punti.back().velocita, 0);
  int soste = 0;
  for (std::size_t i = 0; i < m.punti.size(); ++i) {
    const punto_marcia& p = m.punti[i];
    const double limite = p.posizione >= 3000 && p.posizione < 3500 ? 40 : 100;
    EXPECT_LE(p.velocita, limite + 1e-6) << p.posizione;
    if (i > 0) {
      EXPECT_GE(p.posizione, m.punti[i - 1].posizione);
      EXPECT_GT(p.secondi, m.punti[i - 1].secondi);
    }
    if (i > 0 && p.posizione == m.punti[i - 1].posizione) {
      // Standing at B: arrival at rest, then the dwell.
      ++soste;
      EXPECT_EQ(p.posizione, 5000);
      EXPECT_EQ(m.punti[i - 1].velocita, 0);
      EXPECT_NEAR(p.secondi - m.punti[i - 1].secondi, 40, 1e-9);
    }
    // C has no stop: the run passes it at speed.
    if (p.posizione == 8000) {
      EXPECT_GT(p.velocita, 90);
    }
  }
  EXPECT_EQ(soste, 1);

  // A to B asks for 4 km in a minute; B to D leaves 9 minutes for 7 km.
  ASSERT_EQ(m.tratti.size(), 2u);
  EXPECT_EQ(m.tratti[0].nome_da, "A");
  EXPECT_EQ(m.tratti[0].nome_a, "B");
  EXPECT_TRUE(m.tratti[0].impossibile());
  EXPECT_GT(m.tratti[0].minimo, 180);
  EXPECT_FALSE(m.tratti[1].impossibile());
  // The run reaches B no sooner than the least time allows.
  for (std::size_t i = 1; i < m.punti.size(); ++i)
    if (m.punti[i].posizione == 5000) {
      EXPECT_NEAR(m.punti[i].secondi - 6 * 3600, m.tratti[0].minimo, 1e-6);
      break;
    }
}

// A slowdown holds from the start of its start cell up to, not including,
// the start of its end cell: the metre where it ends takes the line's limit,
// also where the line's limit changes there.
TEST(Marcia, ASlowdownEndsWhereItsEndCellStarts) {
  static const struct {
    int32_t dopo;  // the line's limit from cell 70 on, in 5 km/h
    int32_t metro;
    double kmh;
  } casi[] = {
      {28, 2999, 100}, {28, 3000, 40}, {28, 3499, 40}, {28, 3500, 140},  // ends on a rise
      {4, 3499, 40},   {4, 3500, 20},                                    // ends on a fall
      {28, 3999, 140}, {28, 4000, 30}, {28, 4049, 30}, {28, 4050, 140},  // no end cell: one cell
      {4, 4000, 20},                                                     // slower line: the line's
  };
  for (const auto& c : casi) {
    scenario s;
    s.celle.resize(100);
    for (std::size_t i = 0; i < s.celle.size(); ++i) s.celle[i].vel_limite = i < 70 ? 20 : c.dopo;
    s.celle[60].tipo_cella = cella_inizio_rallentamento, s.celle[60].valore_a = 40;
    s.celle[70].tipo_cella = cella_fine_rallentamento, s.celle[70].valore_a = 40;
    s.celle[80].tipo_cella = cella_inizio_rallentamento, s.celle[80].valore_a = 30;
    const std::vector<double> l = limiti_al_metro(s);
    EXPECT_NEAR(l.at(static_cast<std::size_t>(c.metro)) * 3.6, c.kmh, 1e-9)
        << c.dopo << " at " << c.metro;
  }
}

// Arrival, departure and whether the train stands, of each timed station.
TEST(Marcia, AStationsTimeIsItsDepartureAtAStop) {
  using R = ruolo_orario;
  struct atteso {
    R ruolo;
    int64_t arrivo, partenza;
  };
  static const struct {
    const char* caso;
    std::vector<stazione_oraria> ore;
    std::vector<atteso> orari;
  } casi[] = {
      {"first, stop, passing, last",
       {{50400, 1}, {51000, 50}, {51300, 0}, {52000, 0}},
       {{R::partenza, 50400, 50400},
        {R::fermata, 50950, 51000},
        {R::passaggio, 51300, 51300},
        {R::arrivo, 52000, 52000}}},
      {"the first without a stop value still leaves from rest",
       {{50400, 0}, {51000, 0}},
       {{R::partenza, 50400, 50400}, {R::arrivo, 51000, 51000}}},
      {"the last with a stop value arrives at its time",
       {{100, 0}, {200, 50}},
       {{R::partenza, 100, 100}, {R::arrivo, 200, 200}}},
      {"one time alone is an arrival", {{50400, 1}}, {{R::arrivo, 50400, 50400}}},
      {"past midnight",
       {{86000, 0}, {300, 60}, {600, 0}},
       {{R::partenza, 86000, 86000}, {R::fermata, 86640, 86700}, {R::arrivo, 87000, 87000}}},
  };
  for (const auto& c : casi) {
    const std::vector<orario_stazione> r = orari_stazioni(c.ore);
    ASSERT_EQ(r.size(), c.orari.size()) << c.caso;
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].ruolo, c.orari[i].ruolo) << c.caso << ", station " << i;
      EXPECT_EQ(r[i].arrivo, c.orari[i].arrivo) << c.caso << ", station " << i;
      EXPECT_EQ(r[i].partenza, c.orari[i].partenza) << c.caso << ", station " << i;
      EXPECT_EQ(r[i].sosta(), c.orari[i].ruolo != R::passaggio) << c.caso << ", station " << i;
    }
  }
}

// Without a dwell of its own the run stands at a stop for the stop value, and
// each stretch runs from the departure to the arrival.
TEST(Marcia, TheRunStandsEachStopsDwell) {
  const marcia m = marcia_piu_veloce(prova(), {});
  int soste = 0;
  for (std::size_t i = 1; i < m.punti.size(); ++i)
    if (m.punti[i].posizione == m.punti[i - 1].posizione) {
      ++soste;
      EXPECT_NEAR(m.punti[i].secondi - m.punti[i - 1].secondi, 50, 1e-9);
    }
  EXPECT_EQ(soste, 1);
  ASSERT_EQ(m.tratti.size(), 2u);
  EXPECT_EQ(m.tratti[0].ora_da, 6 * 3600);
  EXPECT_EQ(m.tratti[0].ora_a, 6 * 3600 + 60 - 50);  // B's arrival
  EXPECT_EQ(m.tratti[1].ora_da, 6 * 3600 + 60);      // B's departure
  EXPECT_EQ(m.tratti[1].ora_a, 6 * 3600 + 600);
}

TEST(Marcia, NoRunWithoutTwoTimedStations) {
  scenario s = prova();
  s.tabella[2].valore4 = s.tabella[4].valore4 = 0;
  const marcia m = marcia_piu_veloce(s, {});
  EXPECT_TRUE(m.punti.empty());
  EXPECT_TRUE(m.tratti.empty());
}

}  // namespace
}  // namespace tracciato
