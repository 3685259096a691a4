#include "decompiler/decompila.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>
#include <regex>

#include "driver/binari.h"
#include "driver/esecuzione.h"
#include "driver/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "sources/dati.h"
#include "sources/impaginazione.h"
#include "tests/genera_scenari.h"
#include "tests/processo.h"
#include "tests/sha256.h"
#include "compactor/compattatore.h"
#include "compactor/compila.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;
using test::cartella_temporanea;

std::string crlf(const std::string& t) { return std::regex_replace(t, std::regex("\n"), "\r\n"); }

// One compile of two texts, as `tracciato compile` does it, into a folder of
// its own; the binary files read back.
struct compilato {
  binari_scenario binari;
  std::vector<guasto> guasti;
};

compilato compila(const fs::path& cartella, const std::string& linea, const std::string& treno,
                  bool piano = true, const std::string& nome = "Prova", const std::string& numero = "12") {
  fs::create_directories(cartella);
  test::scrivi(cartella / "linea.txt", linea);
  test::scrivi(cartella / "treno.txt", treno);
  scenario s;
  s.nome_scenario = nome;
  s.numero_treno = numero;
  memorizza_percorso(s, piano ? 1 : 0, {cartella / "linea.txt", cartella / "treno.txt", false}, cartella);
  compilato c{{nome, numero, std::nullopt, test::leggi(nome_file(cartella, nome, numero, file_scenario::sim)),
               test::leggi(nome_file(cartella, nome, numero, file_scenario::celle_dat))},
              s.guasti};
  if (piano) c.binari.linea_dat = test::leggi(nome_file(cartella, nome, numero, file_scenario::linea_dat));
  return c;
}

std::string elenco(const std::vector<std::string>& v) {
  std::string o;
  for (const auto& x : v) o += "\n  " + x;
  return o;
}

// Compile, decompile, compile again: the same bytes, and nothing to say.
void andata_e_ritorno(const std::string& linea, const std::string& treno, const std::string& chi, bool piano = true,
                      const std::string& nome = "Prova", const std::string& numero = "12") {
  cartella_temporanea dir;
  const compilato prima = compila(dir / "1", linea, treno, piano, nome, numero);
  ASSERT_TRUE(prima.guasti.empty()) << chi << ": the scenario itself compiles with fault " << prima.guasti[0].numero;
  const sorgenti_recuperate r = decompila(prima.binari);
  if (piano) {
    EXPECT_TRUE(r.avvisi.empty()) << chi << elenco(r.avvisi);
  }
  const compilato dopo = compila(dir / "2", r.linea, r.treno, piano, nome, numero);
  EXPECT_TRUE(dopo.guasti.empty()) << chi;
  EXPECT_TRUE(dopo.binari.sim == prima.binari.sim) << chi << ": scenario file differs\n" << r.linea << r.treno;
  EXPECT_TRUE(dopo.binari.celle_dat == prima.binari.celle_dat) << chi << ": cell file differs\n" << r.linea << r.treno;
  EXPECT_TRUE(dopo.binari.linea_dat == prima.binari.linea_dat) << chi << ": line data file differs\n" << r.linea;
}

const char* const generale_semplice =
    "lunghezza percorso, 20000\n"
    "progressiva chilometrica uno, 0, 0, 0\nprogressiva chilometrica due, 0, 0, 0\n"
    "progressiva chilometrica tre, 0, 0, 0\n"
    "sfondo uno, 1\nsfondo due, 2\nsfondo tre, 3\nripetizione segnali 4 codici, 0, 0\n";

std::string linea_prova(const std::string& generale, const std::string& record) {
  return crlf("[generale]\n" + (generale.empty() ? std::string(generale_semplice) : generale) + "[curve]\n" + record +
              "[fine]\n");
}

std::string treno_prova(const std::string& record) {
  return crlf(
      "[generale]\nnumero vetture, 3\npercentuale massa frenata, 105\nsabbia, 120\norologio, 13 59 45\n"
      "aderenza, 0, 100\nvelocita, 0, 100\n"
      "stazione, 0, 11, 600, 0,0,0, 1,1,0, 4,1,1, 1, 14,0,0, ORIGINE\n" +
      record + "[fine]\n");
}

TEST(Decompile, SmallScenariosOfEveryRecordKindComeBackByteForByte) {
  static const struct {
    const char* nome;
    const char* generale;
    const char* linea;
    const char* treno;
  } casi[] = {
      {"curves of every class and side, back to back and overlapping", "",
       "curvas4, 0, 450\ncurvad1, 450, 300\ncurvas2, 900, 100\ncurvad3, 1200, 200\ncurvas5, 1300, 300\n"
       "curvad6, 2000, 50\ncurvas6, 2050, 60\ncurvad4, 5000, 1\ncurvas1, 26000, 999\n",
       ""},
      {"gradients, speeds and adhesion, with records piling up at the last place", "",
       "pendenza, 0, -3\npendenza, 1025, 155\npendenza, 2000, -100\npendenza, 26900, 4\npendenza, 26900, 7\n",
       "velocita, 3000, 0\nvelocita, 4010, 1275\naderenza, 700, 255\naderenza, 26900, 9\naderenza, 26900, 8\n"
       "aderenza, 26900, 7\nvelocita, 26900, 35\n"},
      {"tunnels with and without markers, close ones and overlapping ones", "",
       "montagna, 450, 2200, 12\nmontagna, 2300, 2900, 1\nmontagna, 4000, 4500, 2\nmontagna, 4600, 5000, 11\n"
       "montagna, 6000, 7000, 11\nmontagna, 6550, 7600, 2\nmontagna, 9000, 9400, 13\nmontagna, 9600, 9100, 1\n"
       "montagna, 11000, 12000, 9\nmontagna, 12200, 12900, 12\n",
       "abbattimento, 1050, 0\n"},
      {"speed boards and signs, a sign on a tunnel marker", "",
       "montagna, 450, 2200, 11\nindicatori_vmax, 7100, 95, 100, 100, 2, 15, 95, 5, 1\n"
       "indicatori_vmax, 8000, 0, -5, 1638, -4, , , , 0\ncartello_indicatore, 550, (F)\n"
       "cartello_indicatore, 8500, (P.L.)(Km 1+500)\ncartello_indicatore, 300, (Ponte   )(Lavino)\n"
       "cartello_indicatore, 9000,\n",
       ""},
      {"stations of every kind of extent, the first with its third flag", "", "",
       "stazione, 3000, 5, 300, 1,1,1, 0,0,0, 0,0,0, 0, 0,0,0, BIVIO A\n"
       "stazione, 5000, 7, 400, 0,0,1, 1,2,3, 4,5,6, 7, 8,9,10, POSTO-B\n"
       "stazione, 7000, 12, 700, 1,1,1, 1,1,0, 2,1,1, 60, 14,30,15, CITT\xC0\n"
       "stazione, 9000, 27, 200, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, ex stazione\n"
       "stazione, 11000, 6, 500, 0,0,0, 0,0,0, 0,0,0, 0, 25,0,0, BIVIO C\n"
       "stazione, 13000, 8, 300, 0,0,0, 0,0,0, 0,0,0, 0, -1,0,0, D\n"},
      {"the first station's third flag", "", "",
       "stazione, 3000, 11, 400, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, A\n"},
      {"signals whose approach marks overlap, in and out of position order", "", "",
       "segnale, 4000, 1, 3, 4, 0, 0, 0, 0,0,0, 0\nsegnale, 4100, 2, 3, 1, 0, 0, 0, 0,0,0, 255\n"
       "segnale, 6100, 2, 3, 1, 0, 2, 2, 2,1,0, 50\nsegnale, 6000, 1, 5, 6, 7, 3, 2, 9,9,9, 0\n"
       "segnale, 8000, 2, 3, 1, 0, 1, 0, 0,0,0, 7\nsegnale, 7700, 1, 3, 4, 0, 12, 0, 0,0,0, 0\n"},
      {"station marks under signal marks and signal marks under station marks", "", "",
       "segnale, 5150, 1, 3, 4, 0, 0, 0, 0,0,0, 0\n"
       "stazione, 5000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,10,0, PRIMA\n"
       "stazione, 9000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,20,0, SECONDA\n"
       "segnale, 9050, 2, 3, 1, 0, 0, 0, 0,0,0, 0\n"},
      {"a signal, a slowdown's start, a slowdown's end and a whole slowdown under station cells", "", "",
       "segnale, 3100, 2, 3, 4, 5, 1, 2, 1,2,0, 40\n"
       "stazione, 3000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,10,0, SEGNALE\n"
       "rallentamento, 6100, 60, 300, 2, 1, 5\n"
       "stazione, 6000, 11, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,20,0, INIZIO\n"
       "rallentamento, 8800, 30, 400, 1, 0, 3\n"
       "stazione, 9000, 7, 300, 0,0,0, 1,1,0, 4,1,1, 50, 14,30,0, FINE\n"
       "rallentamento, 12000, 45, 0, 1, 0, 2\n"
       "stazione, 12000, 12, 200, 0,0,0, 1,1,0, 4,1,1, 50, 14,40,0, TUTTO\n"},
      {"a slowdown's warning board and another's pre-warning cell under station cells", "", "",
       "rallentamento, 6300, 60, 300, 2, 0, 5\n"
       "stazione, 5000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,10,0, AVVISO\n"
       "rallentamento, 10400, 40, 200, 1, 1, 3\n"
       "stazione, 9000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,20,0, PREAVVISO\n"},
      {"slowdowns with the walk's code points and manual ones", "", "",
       "rallentamento, 9000, 60, 800, 2, 1, 5\nrallentamento, 1000, 30, 100, 0, 1, 0\n"
       "rallentamento, 14000, 120, 300, 0, 0, 0\nsegnale, 14500, 1, 3, 4, 0, 0, 0, 0,0,0, 0\n"
       "segnale, 7000, 1, 3, 4, 0, 0, 0, 0,0,0, 0\nrallentamento, 16000, 40, 0, 1, 0, 0\n"
       "abbattimento, 8700, 200\nabbattimento, 8650, 180\nabbattimento, 3000, -5\nabbattimento, 3100, 70000\n"
       "abbattimento, 6900, 250\nabbattimento, 6850, 0\n"},
      {"signs sharing the record slots with stations, one hidden under a station cell",
       "", "cartello_indicatore, 5100, (nascosto)\n",
       "stazione, 5000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 50, 14,10,0, PRIMA\n"},
      {"chainage references in position order", 
       "lunghezza percorso, 20000\nprogressiva chilometrica uno, 0, 132100, 1\n"
       "progressiva chilometrica due, 6350, 119450, 0\nprogressiva chilometrica tre, 0, 0, 0\n"
       "sfondo uno, 66550\nsfondo due, -1\nsfondo tre, 15100\nripetizione segnali 9 codici, 5000, 20000\n",
       "", ""},
      {"chainage references all at 0, ordered by their values",
       "lunghezza percorso, 20000\nprogressiva chilometrica tre, 0, 9000, 1\n"
       "progressiva chilometrica due, 0, 4000, 0\nprogressiva chilometrica uno, 0, 100, 1\n"
       "ripetizione segnali 4 codici, 1000, 0\n",
       "", ""},
      {"chainage references that share the greatest start, cleared",
       "lunghezza percorso, 20000\nprogressiva chilometrica tre, 500, 9000, 1\n"
       "progressiva chilometrica due, 500, 4000, 0\nprogressiva chilometrica uno, 100, 100, 1\n",
       "", ""},
  };
  // Sixty signs leave the stations slots 1 to 19.
  std::string cartelli;
  for (int i = 0; i < 60; ++i) cartelli += "cartello_indicatore, " + std::to_string(10000 + 150 * i) + ", (S" + std::to_string(i) + ")\n";
  for (const auto& c : casi) {
    std::string linea = c.linea;
    if (std::string_view(c.nome).starts_with("signs sharing")) linea += cartelli;
    andata_e_ritorno(linea_prova(c.generale, linea), treno_prova(c.treno), c.nome);
  }
}

// The built-in scenario, as the tool is used: sources, compile, decompile,
// compile; every binary file the same, nothing said on standard error.
TEST(Decompile, BuiltInScenarioRoundTripsThroughTheCommandLine) {
  cartella_temporanea dir;
  const std::string nome(nome_scenario_incorporato), numero(numero_treno_incorporato);
  ASSERT_EQ(test::esegui_tracciato({"sources", "--dir", "src"}, dir.percorso()).stato, 0);
  const auto compila_da = [&](const std::string& da, const std::string& in) {
    return test::esegui_tracciato({"compile", "--line", da + "/" + nome + "_linea.txt", "--train",
                                   da + "/" + nome + "_" + numero + "-.txt", "--name", nome, "--train-number", numero,
                                   "--dir", in},
                                  dir.percorso());
  };
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "rec");
  fs::create_directories(dir / "bin2");
  ASSERT_EQ(compila_da("src", "bin").stato, 0);
  const auto d = test::esegui_tracciato(
      {"decompile", "--dir", "bin", "--name", nome, "--train-number", numero, "--out", "rec"}, dir.percorso());
  EXPECT_EQ(d.stato, 0);
  EXPECT_EQ(d.errori, "");
  ASSERT_EQ(compila_da("rec", "bin2").stato, 0);
  for (const char* coda : {"_linea.dat", "_4715.sim", "_4715.dat"})
    EXPECT_TRUE(test::leggi(dir / "bin" / (nome + coda)) == test::leggi(dir / "bin2" / (nome + coda))) << coda;
  const std::string linea = test::leggi(dir / "rec" / (nome + "_linea.txt"));
  EXPECT_TRUE(linea.starts_with("; Line file recovered by tracciato decompile from the binary files\r\n")) << linea;

  // An existing file stays unless --force is given.
  const auto di_nuovo = test::esegui_tracciato(
      {"decompile", "--dir", "bin", "--name", nome, "--train-number", numero, "--out", "rec"}, dir.percorso());
  EXPECT_EQ(di_nuovo.stato, 2);
  EXPECT_NE(di_nuovo.errori.find("exists; give --force"), std::string::npos) << di_nuovo.errori;
  EXPECT_EQ(test::esegui_tracciato(
                {"decompile", "--dir", "bin", "--name", nome, "--train-number", numero, "--out", "rec", "--force"},
                dir.percorso())
                .stato,
            0);
}

TEST(Decompile, ExampleScenarioRoundTrips) {
  const std::string d = TRACCIATO_SOURCE_DIR "/examples/";
  andata_e_ritorno(test::leggi(d + "Valmarena_linea.txt"), test::leggi(d + "Valmarena_2231-.txt"), "Valmarena");
  // Names beyond ASCII, which the record table keeps in its code page.
  andata_e_ritorno(test::leggi(d + "Valmarena_linea.txt"), test::leggi(d + "Valmarena_2231-.txt"), "Valmarena",
                   true, "Città", "2231è");
}

// The recovered texts are laid out in the decompiler's columns of the one
// layout table, and their bytes are pinned. fmt re-spaces them into the
// built-in writer's layout: a train file comes back as the file it was
// compiled from, byte for byte (its opening comment aside), and a line file
// changes in its blanks alone.
TEST(Decompile, RecoveredTextsKeepTheirBytesAndFmtGivesBackTheWritersLayout) {
  const std::string d = TRACCIATO_SOURCE_DIR "/examples/";
  const struct {
    std::string linea, treno, nome, numero;
    const char *sha_linea, *sha_treno;
  } casi[] = {
      {testo_linea(), testo_treno(), std::string(nome_scenario_incorporato), std::string(numero_treno_incorporato),
       "d1f1150a2ac525e4c60ba993df0fb1cec3dcde3622417205e828c41b194056fe",
       "39cf58169d27371c320517d5f0c295aece3b83e5130424694a93e244b31f2440"},
      {test::leggi(d + "Valmarena_linea.txt"), test::leggi(d + "Valmarena_2231-.txt"), "Valmarena", "2231",
       "985d6d9ca8b665c3f6992c7328d62985ae17eb29114cd8f4acb910907b7234ca",
       "25d8d58fe18538bd3d959c780306d65d0dfa3eb523db2eccc2f08703373a8d3f"},
  };
  const auto senza_blanchi = [](std::string t) {
    std::erase(t, ' ');
    return t;
  };
  for (const auto& c : casi) {
    cartella_temporanea dir;
    const sorgenti_recuperate r = decompila(compila(dir.percorso(), c.linea, c.treno, true, c.nome, c.numero).binari);
    EXPECT_EQ(test::sha256(r.linea), c.sha_linea) << c.nome << "\n" << r.linea;
    EXPECT_EQ(test::sha256(r.treno), c.sha_treno) << c.nome << "\n" << r.treno;
    const std::string linea = r.linea.substr(r.linea.find("[generale]"));
    const std::string treno = r.treno.substr(r.treno.find("[generale]"));
    EXPECT_EQ(impagina(treno, tipo_file::treno), c.treno) << c.nome;
    const std::string fatta = impagina(linea, tipo_file::linea);
    EXPECT_NE(fatta, linea) << c.nome;  // the columns are not the writer's layout
    EXPECT_EQ(senza_blanchi(fatta), senza_blanchi(linea)) << c.nome;
  }
}

TEST(Decompile, WithoutAPlanTheCurvesAreLostAndSaidSoTheRestRoundTrips) {
  const std::string linea = linea_prova("", "curvas4, 1000, 450\nmontagna, 450, 2200, 12\n");
  const std::string treno = treno_prova("segnale, 4000, 1, 3, 4, 0, 0, 0, 0,0,0, 0\n");
  andata_e_ritorno(linea, treno, "no plan", false);
  cartella_temporanea dir;
  const sorgenti_recuperate r = decompila(compila(dir.percorso(), linea, treno, false).binari);
  ASSERT_EQ(r.avvisi.size(), 1u) << elenco(r.avvisi);
  EXPECT_EQ(r.avvisi[0], "no track plan (Prova_linea.dat): the curves cannot be recovered; the line file has none");
  EXPECT_EQ(r.linea.find("curva"), std::string::npos);
}

TEST(Decompile, WhatCannotBeRecoveredIsSaidAndTheRestIsWritten) {
  cartella_temporanea dir;
  compilato c = compila(dir.percorso(), linea_prova("", "curvad2, 1000, 300\n"), treno_prova(""));
  // A plan row that no step draws; a walk that records a fault.
  std::string& piano = *c.binari.linea_dat;
  const std::size_t riga = 20007 * 10 + 8;  // y of row 1500 (every x first), past its kind code
  piano[riga + 2] ^= 1;
  const sorgenti_recuperate r = decompila(c.binari);
  ASSERT_FALSE(r.avvisi.empty());
  EXPECT_NE(r.avvisi[0].find("match neither a straight step nor a turning step"), std::string::npos) << elenco(r.avvisi);
  EXPECT_NE(r.linea.find("curvad2"), std::string::npos);

  // Slowdown windows with every candidate taken: the walk records 12.
  const compilato f = compila(dir / "f", linea_prova("", ""),
                              treno_prova("abbattimento, 8800, 5\nabbattimento, 8750, 5\nabbattimento, 8700, 5\n"
                                          "rallentamento, 9000, 60, 300, 0, 0, 0\n"));
  ASSERT_FALSE(f.guasti.empty());
  const sorgenti_recuperate g = decompila(f.binari);
  ASSERT_FALSE(g.avvisi.empty());
  EXPECT_NE(g.avvisi[0].find("records fault 12 at 9050 m"), std::string::npos) << elenco(g.avvisi);
}

// A hand-edited file does not come back the same: the texts are still
// written, what will differ is listed, and the status is 1, with or without
// --json; an exact set gives 0 and says nothing.
TEST(Decompile, AnInexactSetIsWrittenListedAndExitsOne) {
  cartella_temporanea dir;
  const compilato c = compila(dir / "f", linea_prova("", "curvad2, 1000, 300\n"), treno_prova(""));
  std::string piano = *c.binari.linea_dat;
  piano[20007 * 10 + 8 + 2] ^= 1;  // y of row 1500, a row no step draws
  test::scrivi(nome_file(dir / "f", "Prova", "12", file_scenario::linea_dat), piano);
  auto decompila_in = [&](const fs::path& uscita, bool json, std::string& fuori, std::string& errori) {
    opzioni_decompile o{dir / "f", "Prova", "12", uscita, false, false, json};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int stato = esegui_decompile(o);
    fuori = testing::internal::GetCapturedStdout();
    errori = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(uscita / "Prova_linea.txt"));
    EXPECT_TRUE(fs::exists(uscita / "Prova_12-.txt"));
    return stato;
  };
  std::string fuori, errori;
  EXPECT_EQ(decompila_in(dir / "t", false, fuori, errori), 1);
  EXPECT_NE(errori.find("will not give the same bytes; what differs:\n  the track plan"), std::string::npos) << errori;
  EXPECT_EQ(decompila_in(dir / "j", true, fuori, errori), 1);
  const auto j = nlohmann::json::parse(fuori);
  EXPECT_FALSE(j.at("exact").get<bool>());
  EXPECT_FALSE(j.at("differences").empty());
  EXPECT_FALSE(j.at("warnings").empty());

  test::scrivi(nome_file(dir / "f", "Prova", "12", file_scenario::linea_dat), *c.binari.linea_dat);
  EXPECT_EQ(decompila_in(dir / "e", false, fuori, errori), 0);
  EXPECT_EQ(errori, "");
}

// Mutants of the built-in scenario (numbers nudged, records dropped or
// doubled) that compile without a fault come back byte for byte.
TEST(Decompile, MutantsOfTheBuiltInScenarioRoundTrip) {
  cartella_temporanea dir;
  ASSERT_EQ(esegui_sources(dir.percorso()), 0);
  const std::string nome(nome_scenario_incorporato);
  const std::string linea = test::leggi(dir / (nome + "_linea.txt"));
  const std::string treno = test::leggi(dir / (nome + "_4715-.txt"));
  std::mt19937 caso(20240611);
  auto muta = [&](const std::string& testo) {
    std::vector<std::string> righe;
    for (std::size_t a = 0, b; (b = testo.find("\r\n", a)) != std::string::npos; a = b + 2) righe.push_back(testo.substr(a, b - a));
    for (int volte = 0; volte < 3; ++volte) {
      const std::size_t i = 2 + caso() % (righe.size() - 3);
      if (righe[i].find_first_of("[") != std::string::npos) continue;
      switch (caso() % 3) {
        case 0: righe.erase(righe.begin() + static_cast<long>(i)); break;
        case 1: righe.insert(righe.begin() + static_cast<long>(i), righe[i]); break;
        default: {
          // Nudge one number of the record.
          std::vector<std::size_t> numeri;
          for (std::size_t k = 1; k < righe[i].size(); ++k)
            if (std::isdigit(static_cast<unsigned char>(righe[i][k])) && !std::isdigit(static_cast<unsigned char>(righe[i][k - 1])))
              numeri.push_back(k);
          if (numeri.empty()) break;
          const std::size_t k = numeri[caso() % numeri.size()];
          std::size_t fine = k;
          while (fine < righe[i].size() && std::isdigit(static_cast<unsigned char>(righe[i][fine]))) ++fine;
          const long v = std::stol(righe[i].substr(k, fine - k)) + static_cast<long>(caso() % 7) * 50 - 150;
          righe[i] = righe[i].substr(0, k) + std::to_string(std::max(0L, v)) + righe[i].substr(fine);
        }
      }
    }
    std::string o;
    for (const auto& r : righe) o += r + "\r\n";
    return o;
  };
  int provati = 0;
  for (int n = 0; n < 40 && provati < 12; ++n) {
    const std::string l = muta(linea), t = muta(treno);
    cartella_temporanea prova;
    if (!compila(prova.percorso(), l, t).guasti.empty()) continue;
    ++provati;
    andata_e_ritorno(l, t, "mutant " + std::to_string(n));
  }
  EXPECT_GE(provati, 6);
}

}  // namespace
}  // namespace tracciato

namespace tracciato {
namespace {

// The three files of an in-memory compile, or none when it recorded a fault.
std::optional<binari_scenario> binari_senza_guasti(const test::scenario_generato& g) {
  const scenario s = compila_in_memoria(testo_sorgente{"linea", g.linea, {}}, testo_sorgente{"treno", g.treno, {}},
                                        "Gen", "7", 1)
                         .modello;
  if (s.celle.size() < 2 || s.arresto != 0 || !s.guasti.empty()) return std::nullopt;
  binari_scenario b{"Gen", "7", std::nullopt, std::string(codifica_tabella(s.tabella).vista()),
                    std::string(codifica_celle(s.celle).vista())};
  if (s.planimetria.allocata()) b.linea_dat = std::string(codifica_planimetria(calcola_planimetria(s.planimetria)).vista());
  return b;
}

// Dense generated scenarios that compile without a fault come back byte for
// byte and draw no warning; one that does not is reported as inexact.
TEST(Decompile, DenseGeneratedScenariosRoundTrip) {
  int provati = 0, inesatti = 0;
  std::string mancati;
  std::vector<uint64_t> semi;
  for (uint64_t seme = 1; seme <= 500; ++seme) semi.push_back(seme);
  // Found by the fuzz target: a signal whose approach marks others overwrote
  // but one, while two other marks read as a stranger valore_d.
  semi.push_back(0x0100000000000001);
  // A slowdown at a half cell, whose pre-warning cells stand two cells
  // before its warning board.
  semi.push_back(0x010100004ea11b01);
  // About a third of the seeds above put a station over a signal or over a
  // slowdown's start or end. Further: 2698, a slowdown from 1510 m whose
  // start cell a station takes (cell 31 starts at 1500 m, which has no
  // warning board); 5044, a sign and a speed board each under a station;
  // 16063, a slowdown start under a station while another start's end fell
  // into its own cell with the same d_v.
  for (uint64_t seme : {2698, 5044, 16063}) semi.push_back(seme);
  // 55, a code point of the walk beside a record's that a signal's look-back
  // went round; 1184, a record's code point that moved a window's and, after
  // it, every code point of a slowdown that runs to the end of the grid.
  for (uint64_t seme : {55, 1184}) semi.push_back(seme);
  for (uint64_t seme : semi) {
    const test::scenario_generato g = test::genera_scenario(seme);
    const auto prima = binari_senza_guasti(g);
    if (!prima) continue;
    ++provati;
    const sorgenti_recuperate r = decompila(*prima);
    const auto dopo = binari_senza_guasti({r.linea, r.treno});
    const bool uguale = dopo && dopo->sim == prima->sim && dopo->celle_dat == prima->celle_dat &&
                        dopo->linea_dat == prima->linea_dat;
    // Never passed off as exact when it is not, never called inexact when it is.
    EXPECT_EQ(r.esatto, uguale) << "seed " << seme;
    if (r.avvisi.empty()) {
      EXPECT_TRUE(uguale) << "seed " << seme << " differs with no warning";
    }
    if (!uguale) {
      EXPECT_FALSE(r.differenze.empty()) << "seed " << seme;
    }
    if (!uguale) ++inesatti;
    if (!uguale) mancati += " " + std::to_string(seme) + (r.avvisi.empty() ? "" : ": " + r.avvisi.back()) + "\n";
  }
  EXPECT_GE(provati, 80);
  EXPECT_EQ(inesatti, 0) << provati << " scenarios compiled without a fault; not exact:\n" << mancati;
}

}  // namespace
}  // namespace tracciato
