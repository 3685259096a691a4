// A station's time read one way by the check and by the timetable card: a
// train file that the check calls clean gets no running-time complaint on the
// card, and one the card complains of gets W304 from the check; the stop
// value read from its own field; the first timed station left from rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checker/controllo.h"
#include "documenti/documenti.h"
#include "tests/cartella_temporanea.h"

namespace tracciato {
namespace {

const std::filesystem::path fixtures = TRACCIATO_FIXTURES;

// The fixture's train (70 km/h throughout, from PARTENZA at 0 m, 14:00:00)
// with a station B at 4000 m and the terminus C at 8000 m, 14:20:00. At
// 0.5 m/s² the least time from rest at 0 m is about 225 s to pass 4000 m at
// speed, and 245 s to stand there.
std::string treno_con(const std::string& partenza, const std::string& b) {
  std::string t = test::leggi(fixtures / "treno.txt");
  const std::string prima =
      "stazione,     0, 11,  600,  0, 0, 0,  1,1,0,  4,1,1,    1,  14, 0, 0, PARTENZA";
  t.replace(t.find(prima), prima.size(),
            partenza + "\r\n" + b +
                "\r\nstazione,  8000, 12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,  14,20, 0, C");
  return t;
}

const std::string partenza =
    "stazione,     0, 11,  600,  0, 0, 0,  1,1,0,  4,1,1,    1,  14, 0, 0, PARTENZA";

struct esito {
  bool w304 = false;               // the check's warning on B's line
  std::string messaggio;           // its words
  bool lamentela = false;          // the card's running-time complaint
  std::vector<std::string> orari;  // the card's time cells, a row a station
};

esito prova(const std::string& treno) {
  esito e;
  const testo_sorgente linea{"linea.txt", test::leggi(fixtures / "linea.txt"), ""};
  const testo_sorgente t{"treno.txt", treno, ""};
  for (const problema& p : controlla(linea, t))
    if (p.sigla() == "W304") e.w304 = true, e.messaggio = p.messaggio;
  scenario s;
  memorizza_dati(s, linea, t);
  EXPECT_EQ(s.codice_errore, 0);
  opzioni_documenti o;
  o.numero_treno = "7";
  const documenti_autore d = componi_documenti(s, treno, o);
  e.lamentela = std::any_of(d.avvisi.begin(), d.avvisi.end(), [](const std::string& a) {
    return a.find("least running time") != std::string::npos;
  });
  // The point rows follow the 17 lines of header and heading, up to the
  // closing ruler; the times stand in columns 49 to 63.
  std::vector<std::string> righe;
  for (size_t i = 0, j; (j = d.scheda.find("\r\n", i)) != std::string::npos; i = j + 2)
    righe.push_back(d.scheda.substr(i, j - i));
  for (size_t i = 17; i + 1 < righe.size(); ++i) e.orari.push_back(righe[i].substr(49, 15));
  return e;
}

TEST(Orari, TheCheckAndTheCardReadAStationsTimeAlike) {
  static const struct {
    const char* caso;
    const char* b;  // station B
    bool troppo_presto;
  } casi[] = {
      // The number before the stop value (field 12) is 0 at a stop and 1
      // where B is passed, so that a stop read from it reads the wrong way.
      // A stop: the time is B's departure, its arrival 50 s earlier.
      {"arrival 210 s after the departure",
       "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,0,   50,  14, 4,20, B", true},
      {"departure 290 s after, arrival 240 s",
       "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,0,   50,  14, 4,50, B", true},
      {"arrival 260 s after",
       "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,0,   50,  14, 5,10, B", false},
      // Passed: the time is the passing time, reached at speed.
      {"passed 260 s after",
       "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,  14, 4,20, B", false},
      {"passed 200 s after",
       "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,  14, 3,20, B", true},
  };
  for (const auto& c : casi) {
    const esito e = prova(treno_con(partenza, c.b));
    EXPECT_EQ(e.w304, c.troppo_presto) << c.caso << ": " << e.messaggio;
    EXPECT_EQ(e.lamentela, c.troppo_presto) << c.caso;
  }
  // The check's words give the times it compares.
  const esito e = prova(treno_con(partenza, casi[0].b));
  EXPECT_NE(e.messaggio.find("from PARTENZA (14:00:00) to B (arriving 14:03:30)"),
            std::string::npos)
      << e.messaggio;
}

// The first timed station is left from rest whatever its stop value: M, at
// 2000 m without a time, is reached after half the least time from rest at
// PARTENZA to rest at B (about 122 of 245 s), so it is passed half-way
// through the 310 s from 14:00:00 to B's arrival, at 14:02:35: "14.03".
// Leaving PARTENZA at speed would put M at 103 of 225 s, 14:02:22: "14.02".
TEST(Orari, TheCardsFirstTimedStationStartsFromRest) {
  for (const char* valore : {"0", "1"}) {
    std::string p = partenza;
    p.replace(p.find("   1,  14"), 4, std::string("   ") + valore);
    const esito e = prova(
        treno_con(p,
                  "stazione,  2000, 21,  400,  0, 0, 0,  0,0,0,  4,1,1,    0,   0, 0, 0, M\r\n"
                  "stazione,  4000, 12,  400,  0, 0, 0,  1,1,0,  4,1,1,   50,  14, 6, 0, B"));
    ASSERT_EQ(e.orari.size(), 4u) << valore;
    EXPECT_EQ(e.orari[1], "     14.03     ") << "stop value " << valore << " at PARTENZA";
    EXPECT_EQ(e.orari[2], " 14.05   14.06 ") << valore;
  }
}

}  // namespace
}  // namespace tracciato
