// What a station's one time means: its arrival, its departure and its dwell.
//
// A station record holds one time and a stop value. At the first station
// with a time, the time is the departure; at the last, the arrival. At a
// station between them with a stop value, the time is the departure and the
// stop value is the dwell in seconds, so the arrival is that many seconds
// earlier (50 at 14:08:00: arrival 14:07:10, departure 14:08:00); at one
// without a stop value it is the passing time. A time earlier than the one
// before it is the next day's. The check, the timetable card, the fastest run
// and the train graph all read a station's times from orari_stazioni.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tracciato {

// A station with a time: the time (seconds since midnight) and the stop value.
struct stazione_oraria {
  int64_t ora = 0;
  int64_t fermata = 0;
};

enum class ruolo_orario : uint8_t {
  partenza,   // the first timed station: leaves at its time
  fermata,    // stops: arrives fermata seconds before its time, leaves at it
  passaggio,  // passes at its time
  arrivo,     // the last timed station: arrives at its time
};

// The times of one timed station, in seconds carried past midnight;
// arrivo == partenza but at a stop.
struct orario_stazione {
  ruolo_orario ruolo = ruolo_orario::passaggio;
  int64_t arrivo = 0;
  int64_t partenza = 0;
  // The train stands there, so that a run from it starts at rest and a run
  // to it ends at rest: everywhere but a passing station.
  bool sosta() const { return ruolo != ruolo_orario::passaggio; }
};

// orari_stazioni: the times of the timed stations v, in running order. The
// only station of a timetable with one time is its arrival.
std::vector<orario_stazione> orari_stazioni(std::span<const stazione_oraria> v);

}  // namespace tracciato
