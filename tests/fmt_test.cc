// tracciato fmt end to end: where it writes, and what it never overwrites.
#include <gtest/gtest.h>

#include "sources/impaginazione.h"
#include "tests/cartella_temporanea.h"
#include "tests/processo.h"

namespace tracciato {
namespace {

TEST(Fmt, WritesToStandardOutputOrWhereToldAndTheInputOnlyInPlace) {
  test::cartella_temporanea t;
  const std::string prima = "[generale]\r\nlunghezza percorso,7000\r\n[fine]\r\n";
  const std::string dopo = "[generale]\r\nlunghezza percorso,    7000\r\n[fine]\r\n";
  test::scrivi(t / "S_linea.txt", prima);

  auto e = test::esegui_tracciato({"fmt", "S_linea.txt"}, t.percorso());
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.uscita, dopo);

  // -o naming the input is refused, and the input stays as it was.
  e = test::esegui_tracciato({"fmt", "S_linea.txt", "-o", "./S_linea.txt"}, t.percorso());
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.errori.find("use --in-place"), std::string::npos) << e.errori;
  EXPECT_EQ(test::leggi(t / "S_linea.txt"), prima);

  e = test::esegui_tracciato({"fmt", "S_linea.txt", "-o", "altro.txt"}, t.percorso());
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.errori, "tracciato: wrote altro.txt\n");
  EXPECT_EQ(test::leggi(t / "altro.txt"), dopo);
  EXPECT_EQ(test::leggi(t / "S_linea.txt"), prima);

  e = test::esegui_tracciato({"fmt", "--in-place", "S_linea.txt"}, t.percorso());
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(test::leggi(t / "S_linea.txt"), dopo);

  // A result over the input limit, which no command would read again, is
  // written nowhere, and the input stays as it was.
  std::string lungo = "[generale]\r\n[pendenze]\r\n";
  for (int i = 0; i < 3500000; ++i) lungo += "pendenza,5,3\r\n";
  test::scrivi(t / "L_linea.txt", lungo);
  for (const auto& a : {std::vector<std::string>{"fmt", "L_linea.txt", "--in-place"},
                        std::vector<std::string>{"fmt", "L_linea.txt", "-o", "l2.txt"}}) {
    e = test::esegui_tracciato(a, t.percorso());
    EXPECT_EQ(e.stato, 2);
    EXPECT_NE(e.errori.find("over the 64 MiB that tracciato reads; nothing was written"), std::string::npos)
        << e.errori;
  }
  EXPECT_EQ(test::leggi(t / "L_linea.txt"), lungo);
  EXPECT_FALSE(std::filesystem::exists(t / "l2.txt"));

  // A file of neither kind needs --kind.
  test::scrivi(t / "x.txt", "[generale]\r\n");
  EXPECT_EQ(test::esegui_tracciato({"fmt", "x.txt"}, t.percorso()).stato, 2);
}

}  // namespace
}  // namespace tracciato
