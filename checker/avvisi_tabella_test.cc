#include "checker/avvisi_tabella.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "checker/interno.h"

namespace tracciato {
namespace {

// Every row is whole: a number of its own, a meaning, a message and a hint;
// a fix that writes a word shows that word in the first form of its texts,
// and what a row follows from is a row too.
TEST(AvvisiTabella, EveryRowIsWhole) {
  std::set<int32_t> numeri;
  for (const voce_avviso& v : tabella_avvisi) {
    const std::string s = sigla_avviso(v.numero);
    EXPECT_TRUE(numeri.insert(v.numero).second) << s;
    EXPECT_EQ(cerca_avviso(v.numero), &v) << s;
    EXPECT_EQ(avviso_di_sigla(s), v.numero) << s;
    EXPECT_FALSE(v.significato.empty() || v.messaggi[0].empty() || v.suggerimenti[0].empty()) << s;
    if (v.segue_da != a_nessuno) {
      EXPECT_NE(cerca_avviso(v.segue_da), nullptr) << s;
    }
    const bool con_parola =
        v.correzione == correzione_avviso::parola || v.correzione == correzione_avviso::numero;
    EXPECT_EQ(con_parola, v.valore_parola >= 0) << s;
    if (con_parola) {
      const std::string segno = "{" + std::to_string(v.valore_parola) + "}";
      EXPECT_TRUE(v.messaggi[0].find(segno) != std::string_view::npos ||
                  v.suggerimenti[0].find(segno) != std::string_view::npos)
          << s;
    }
  }
  EXPECT_EQ(cerca_avviso(104), nullptr);
  EXPECT_EQ(avviso_di_sigla("W104"), a_nessuno);
  EXPECT_EQ(sigla_avviso(a_lunghezza_in_km), "W209");
}

TEST(AvvisiTabella, ValuesFillTheirPlaces) {
  const std::vector<std::string> v = {"128", "{0}"};
  EXPECT_EQ(riempi("the route length is {0} m, not {1}", v), "the route length is 128 m, not {0}");
  EXPECT_EQ(riempi("{1}{0} and {2}", v), "{0}128 and {2}");
  EXPECT_EQ(riempi("{", v), "{");
}

// What follows from a warning is what the table says: for each row, the rows
// that name it as what they follow from, and its faults after the first,
// are dropped when it is found, and it counts them; nothing else goes.
TEST(AvvisiTabella, FollowOnsAreTheTables) {
  int con_seguenti = 0;
  for (const voce_avviso& capo : tabella_avvisi) {
    std::vector<problema> p{crea_avviso(capo.numero, {"1", "2", "3"})};
    const std::string messaggio = p[0].messaggio;
    size_t seguenti = 0;
    for (const voce_avviso& v : tabella_avvisi)
      if (v.segue_da == capo.numero) {
        p.push_back(crea_avviso(v.numero, {}));
        ++seguenti;
      }
    std::vector<int32_t> guasti;
    for (const guasto_seguente& g : guasti_seguenti)
      if (g.da == capo.numero) {
        for (int i = 0; i < 3; ++i) {
          problema e;
          e.codice = g.numero;
          p.push_back(e);
        }
        seguenti += 2;
        guasti.push_back(g.numero);
      }
    problema altro;
    altro.codice = 999;
    p.push_back(altro);
    const size_t prima = p.size();
    togli_i_seguenti(p);
    EXPECT_EQ(p.size(), prima - seguenti) << capo.numero;
    EXPECT_EQ(p[0].avviso, capo.numero);
    EXPECT_EQ(p.back().codice, 999);
    for (int32_t g : guasti)
      EXPECT_EQ(std::count_if(p.begin(), p.end(), [&](const problema& x) { return x.codice == g; }), 1) << g;
    if (seguenti == 0) {
      EXPECT_EQ(p[0].messaggio, messaggio);
      continue;
    }
    ++con_seguenti;
    EXPECT_EQ(p[0].messaggio,
              messaggio + " (" + std::to_string(seguenti) + " further problems that follow from it are not listed)");
  }
  EXPECT_GT(con_seguenti, 0);
  // Without the warning they follow from, they are all listed.
  std::vector<problema> p{crea_avviso(a_oltre_la_fine, {}), crea_avviso(a_guasto_seguente, {})};
  togli_i_seguenti(p);
  EXPECT_EQ(p.size(), 2u);
}

}  // namespace
}  // namespace tracciato
