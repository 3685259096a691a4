// The rules stand on the model alone: every tool may ask them, and they ask
// no tool. The grid's range test and a position's reading, against the
// loader's own test of the same records.
#include "regole/regole.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "regole/nomi.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

TEST(Regole, IncludeNothingAboveTheModel) {
  int letti = 0;
  for (const auto& voce : fs::directory_iterator(fs::path(TRACCIATO_SOURCE_DIR) / "regole")) {
    const std::string nome = voce.path().filename().string();
    if (voce.path().extension() != ".cc" && voce.path().extension() != ".h") continue;
    if (nome.ends_with("_test.cc")) continue;
    std::ifstream f(voce.path());
    ++letti;
    int n = 0;
    for (std::string riga; std::getline(f, riga);) {
      ++n;
      if (!riga.starts_with("#include \"")) continue;
      const bool sotto = riga.starts_with("#include \"platform/") ||
                         riga.starts_with("#include \"model/") ||
                         riga.starts_with("#include \"regole/");
      EXPECT_TRUE(sotto) << "regole/" << nome << ":" << n << ": " << riga;
    }
  }
  EXPECT_GT(letti, 0);
}

TEST(Regole, PositionsAsTheGridReadsThem) {
  static const struct {
    cella_voce c;
    int64_t p, letta;
  } casi[] = {
      {cella_voce::propria, 1000, 1000},    {cella_voce::propria, 1025, 1000},
      {cella_voce::propria, 1075, 1100},    {cella_voce::successiva, 1000, 1000},
      {cella_voce::successiva, 1025, 1050}, {cella_voce::successiva, 1075, 1050},
      {cella_voce::stazione, 1025, 1025},   {cella_voce::nessuna, 1025, 1025},
  };
  for (const auto& c : casi) EXPECT_EQ(posizione_letta(c.c, c.p), c.letta) << c.p;
  // A 10000 m route: cells 0 to 340; an item fits up to 16900 m, a station up to 16200 m.
  EXPECT_EQ(ultima_cella_di(10000), 340);
  EXPECT_TRUE(nella_griglia(16900, margine_voce, 340));
  EXPECT_FALSE(nella_griglia(16901, margine_voce, 340));
  EXPECT_TRUE(nella_griglia(16200, margine_stazione, 340));
  EXPECT_FALSE(nella_griglia(16201, margine_stazione, 340));
}

// The first station's third flag lengthens its extent, though its slot
// keeps no flag: a 600 m station at 0 ends at 350 m, its cell is 6.
TEST(Regole, TheFirstStationsThirdFlagCounts) {
  EXPECT_EQ(cella_stazione_record(11, 0, 600, false), 5);
  EXPECT_EQ(cella_stazione_record(11, 0, 600, true), 6);
  EXPECT_EQ(cella_stazione_record(7, 0, 600, true), cella_stazione_record(7, 0, 600, false));
  EXPECT_EQ(cella_stazione_record(25, 0, 600, false), -1);
  EXPECT_FALSE(terzo_flag_tenuto(11, true));
  EXPECT_TRUE(terzo_flag_tenuto(11, false));
  EXPECT_FALSE(terzo_flag_tenuto(6, false));
  EXPECT_FALSE(secondo_flag_tenuto(500, false));
  EXPECT_TRUE(secondo_flag_tenuto(600, false));
}

TEST(Regole, NamesThatNameTheFiles) {
  static const struct {
    const char* valore;
    difetto_nome d;
  } casi[] = {
      {"Valmarena", difetto_nome::nessuno},
      {"Citt\xC3\xA0", difetto_nome::nessuno},
      {"", difetto_nome::vuoto},
      {"../X", difetto_nome::non_semplice},
      {"a\\b", difetto_nome::non_semplice},
      {"a\tb", difetto_nome::non_semplice},
      {"a\x7f", difetto_nome::non_semplice},
      {"\xE2\x82\xAC\xE2\x88\x9E", difetto_nome::non_1252},
      // What Windows refuses, refused on every system alike.
      {"C:", difetto_nome::riservato},
      {"a|b", difetto_nome::riservato},
      {"Valle?", difetto_nome::riservato},
      {"con.txt", difetto_nome::riservato},
      {"Lpt1 .x", difetto_nome::riservato},
      {"nul.", difetto_nome::riservato},
      // A device's name alone, or within a longer name, names no device:
      // "con_linea.dat" is a plain file.
      {"con", difetto_nome::nessuno},
      {"console.txt", difetto_nome::nessuno},
      {"com0.x", difetto_nome::nessuno},
  };
  for (const auto& c : casi) EXPECT_EQ(difetto_di_nome(c.valore), c.d) << c.valore;
  // Only the scenario's name begins a file name: "S_con.x.sim" is a plain file.
  EXPECT_EQ(difetto_di_nome("con.x", false), difetto_nome::nessuno);
  EXPECT_EQ(difetto_di_nome("a:b", false), difetto_nome::riservato);
  EXPECT_TRUE(celle_come_linea("S", "linea"));
  EXPECT_FALSE(celle_come_linea("S", "4715"));
  EXPECT_FALSE(nome_troppo_lungo("S", "4715"));
  EXPECT_EQ(nome_troppo_lungo(std::string(250, 'a'), "4715"), file_scenario::linea_dat);
}

}  // namespace
}  // namespace tracciato
