// The fastest run a train can make along its route: at every metre no faster
// than the lowest limit in force there (the line's and the slowdowns', as the
// cells hold them), accelerating and braking at given rates, braking ahead of
// each lower limit and of each stop, and standing at each stop for its dwell.
// The check's timetable warnings, the page's run and train graph and the
// timetable card's passing times are all this one computation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/scenario.h"
#include "regole/orario.h"

namespace tracciato {

// The rates assumed unless told otherwise, m/s².
constexpr double accelerazione_normale = 0.5;
constexpr double frenatura_normale = 0.5;

// The speeds are computed every passo_calcolo metres.
constexpr int64_t passo_calcolo = 10;

// Times are whole seconds and the least running time is not: a scheduled
// time short of the least by no more than margine_orario is kept.
constexpr double margine_orario = 0.5;
inline bool troppo_breve(double previsto, double minimo) {
  return previsto + margine_orario < minimo;
}

struct opzioni_marcia {
  double accelerazione = accelerazione_normale;  // m/s²
  double frenatura = frenatura_normale;          // m/s²
  double sosta = -1;  // s standing at each stop; below 0, each stop's own dwell (its stop value)
};

// One point of the run: where, how fast, when (seconds since midnight,
// carried past it). At a stop two points share the position: arrival and
// departure.
struct punto_marcia {
  int32_t posizione;
  double velocita;  // km/h
  double secondi;
};

// A stretch between two stations with scheduled times: from the departure
// at the one to the arrival at the other (orari_stazioni), and the least time
// the limits allow from one to the other.
struct tratto_orario {
  int32_t da = 0, a = 0;          // route positions, m
  int64_t ora_da = 0, ora_a = 0;  // departure and arrival, s (carried past midnight)
  double minimo = 0;              // s
  std::string nome_da, nome_a;    // UTF-8
  bool impossibile() const { return troppo_breve(static_cast<double>(ora_a - ora_da), minimo); }
};

// A station with a scheduled time, as the train graph draws it.
struct fermata_marcia {
  int32_t posizione = 0;
  orario_stazione orario;
  int64_t valore_fermata = 0;  // the stop value
  std::string nome;            // UTF-8
};

struct marcia {
  std::vector<fermata_marcia> orari;  // every station with a time, in record order
  std::vector<punto_marcia> punti;    // empty when fewer than two stations have a time
  std::vector<tratto_orario> tratti;  // each pair of consecutive timed stations
};

// The record slots of the stations: from 1 up to the first empty slot or the
// first slot that holds a sign's text.
std::vector<int> posti_stazione(const scenario& s);

// A slowdown as the cells hold it: from the start of its start cell to the
// start of the first end cell after it (one cell when none follows, as when
// start and end share a cell), at valore km/h.
struct tratto_rallentamento {
  int32_t cella = 0;  // the start cell
  int64_t inizio = 0, fine = 0;
  int32_t valore = 0;
};
std::vector<tratto_rallentamento> rallentamenti_celle(const scenario& s);

// The speed limit of every metre of s, m/s; 0 where none is known. A metre
// of a slowdown, from its start up to but not including its end, takes the
// lower of the line's limit and the slowdown's speed.
std::vector<double> limiti_al_metro(const scenario& s);

// The least time from a to b (a < b) under limite, from rest and to rest where asked.
double tempo_minimo_tratto(const std::vector<double>& limite, int64_t a, int64_t b, bool da_fermo,
                           bool a_fermo, double acc, double fren);

// tempi_tratto: the least times from a to each point a, a + passo_calcolo,
// a + 2 passo_calcolo, ..., b (a < b; the last step may be shorter) under
// limite, from rest and to rest where asked; the last is tempo_minimo_tratto's.
// indice_tratto is the index of the step at or before p.
std::vector<double> tempi_tratto(const std::vector<double>& limite, int64_t a, int64_t b,
                                 bool da_fermo, bool a_fermo, double acc, double fren);
inline std::size_t indice_tratto(int64_t a, int64_t p) {
  return static_cast<std::size_t>((p - a) / passo_calcolo);
}

// marcia_piu_veloce: the run from the first station with a scheduled time,
// leaving at that time, to the last, stopping at every station with a stop
// value; punti sampled every passo metres and at the stops.
marcia marcia_piu_veloce(const scenario& s, const opzioni_marcia& o, int32_t passo = 100);

}  // namespace tracciato
