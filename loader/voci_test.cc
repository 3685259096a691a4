// The records as the loader's reader hands them out, against what the load
// itself made of the same text.
#include "loader/voci.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compactor/compattatore.h"
#include "loader/memorizza_dati.h"
#include "tests/cartella_temporanea.h"

namespace tracciato {
namespace {

const std::filesystem::path fixtures = TRACCIATO_FIXTURES;

std::vector<int32_t> numeri(const lettura_voci& l, const voce_letta& v) {
  std::vector<int32_t> n;
  for (uint32_t i = 0; i < v.n_campi; ++i) n.push_back(l.campi[v.primo_campo + i].valore);
  return n;
}

// The load's bytes: cells and record table.
std::string compilato(const std::string& linea, const std::string& treno) {
  scenario s;
  s.nome_scenario = "Prova";
  s.numero_treno = "7";
  s.scrivi_linea = 1;
  memorizza_dati(s, {"l", linea, ""}, {"t", treno, ""});
  EXPECT_EQ(s.codice_errore, 0) << linea << treno;
  return std::string(codifica_celle(s.celle).vista()) + std::string(codifica_tabella(s.tabella).vista());
}

// For every record kind, written plainly, broken over two lines, and with
// text before its keyword (a field with a '-' passed over, and a '#' in the
// keyword field): the reader finds one record of the kind with the values
// written, every layout compiles to the same bytes as the plain one, and
// the plain one to other bytes than the files without it.
TEST(LettoreVoci, EveryKindReadsAsTheLoadReadsIt) {
  static const struct {
    tipo_file file;
    bool generale;  // placed in the line file's general section
    genere_voce genere;
    const char* parola;
    std::vector<const char*> campi;
  } casi[] = {
      {tipo_file::linea, true, genere_voce::lunghezza, "lunghezza percorso", {"12000"}},
      {tipo_file::linea, true, genere_voce::progressiva_tre, "progressiva chilometrica tre", {"100", "5000", "1"}},
      {tipo_file::linea, true, genere_voce::progressiva_due, "progressiva chilometrica due", {"150", "6000", "0"}},
      {tipo_file::linea, true, genere_voce::progressiva_uno, "progressiva chilometrica uno", {"200", "7000", "1"}},
      {tipo_file::linea, true, genere_voce::sfondo_uno, "sfondo uno", {"11"}},
      {tipo_file::linea, true, genere_voce::sfondo_due, "sfondo due", {"12"}},
      {tipo_file::linea, true, genere_voce::sfondo_tre, "sfondo tre", {"13"}},
      {tipo_file::linea, true, genere_voce::ripetizione, "ripetizione segnali 9 codici", {"1000", "2000"}},
      {tipo_file::linea, false, genere_voce::pendenza, "pendenza", {"9000", "7"}},
      {tipo_file::linea, false, genere_voce::curva, "curvas2", {"9000", "500"}},
      {tipo_file::linea, false, genere_voce::montagna, "montagna", {"9500", "9900", "11"}},
      {tipo_file::linea, false, genere_voce::indicatori, "indicatori_vmax", {"8500", "80", "85", "90", "1", "5", "10", "15", "2"}},
      {tipo_file::linea, false, genere_voce::cartello, "cartello_indicatore", {"9000", "(F)"}},
      {tipo_file::treno, false, genere_voce::massa, "percentuale massa frenata", {"95"}},
      {tipo_file::treno, false, genere_voce::vetture, "numero vetture", {"8"}},
      {tipo_file::treno, false, genere_voce::velocita, "velocita", {"9000", "60"}},
      {tipo_file::treno, false, genere_voce::velocita, "velocit\xE0", {"9000", "60"}},  // with its accent
      {tipo_file::treno, false, genere_voce::aderenza, "aderenza", {"9000", "90"}},
      {tipo_file::treno, false, genere_voce::orologio, "orologio", {"12", "30", "15"}},
      {tipo_file::treno, false, genere_voce::sabbia, "sabbia", {"77"}},
      {tipo_file::treno, false, genere_voce::segnale, "segnale", {"9000", "2", "3", "4", "0", "0", "1", "2", "3", "4", "7"}},
      {tipo_file::treno, false, genere_voce::rallentamento, "rallentamento", {"7000", "40", "300", "2", "1", "3"}},
      {tipo_file::treno, false, genere_voce::abbattimento, "abbattimento", {"9100", "5"}},
      {tipo_file::treno, false, genere_voce::stazione, "stazione",
       {"9000", "12", "400", "1", "1", "1", "1", "2", "3", "4", "5", "6", "50", "14", "30", "5", "ARRIVO"}},
  };
  const std::string linea = test::leggi(fixtures / "linea.txt"), treno = test::leggi(fixtures / "treno.txt");
  std::vector<bool> visti(formato_testo().size());
  for (const auto& c : casi) {
    SCOPED_TRACE(c.parola);
    visti[static_cast<size_t>(c.genere)] = true;
    std::string semplice = c.parola, spezzato = c.parola, preceduto = "--- nota ---, # " + std::string(c.parola);
    for (size_t i = 0; i < c.campi.size(); ++i) {
      semplice += std::string(", ") + c.campi[i];
      spezzato += std::string(i == 1 ? "\r\n   " : ", ") + c.campi[i];  // the line end ends the first field
      preceduto += std::string(", ") + c.campi[i];
    }
    std::string attese;  // the bytes of the plain layout
    for (const std::string& r : {semplice, spezzato, preceduto}) {
      std::string l = linea, t = treno;
      std::string& testo = c.file == tipo_file::linea ? l : t;
      // A general record last in its section, where none after it overrides it.
      const size_t dove = c.generale ? testo.find("\r\n[", testo.find("\r\n")) + 2 : testo.rfind("[fine]");
      testo.insert(dove, r + "\r\n");

      const lettura_voci v = leggi_voci(c.file, testo);
      // The added record: the first of its kind from where it was added.
      const voce_letta* x = nullptr;
      for (const voce_letta& y : v.voci)
        if (x == nullptr && y.specie == specie_voce::record && y.genere == c.genere && y.prima >= dove) x = &y;
      ASSERT_NE(x, nullptr) << r;
      EXPECT_TRUE(x->guasto.empty()) << x->guasto;
      ASSERT_EQ(x->n_campi, c.campi.size());
      for (size_t i = 0; i < c.campi.size(); ++i) {
        const campo_letto& f = v.campi[x->primo_campo + i];
        EXPECT_EQ(f.testo(testo), c.campi[i]) << i;
        if (formato_di(c.genere).campi[i].tipo != larghezza::testo) {
          EXPECT_EQ(f.valore, std::stoi(c.campi[i])) << i;
        }
        EXPECT_EQ(f.riga_dopo, r == spezzato && i >= 1) << i;
      }
      EXPECT_EQ(x->passati(), r == preceduto);

      const std::string b = compilato(l, t);
      if (r == semplice) {
        attese = b;
        // A curve feeds the track plan alone.
        if (c.genere != genere_voce::curva) {
          EXPECT_TRUE(b != compilato(linea, treno)) << "the record feeds nothing";
        }
      } else {
        EXPECT_TRUE(b == attese) << r;
      }
    }
  }
  for (size_t g = 0; g < visti.size(); ++g) EXPECT_TRUE(visti[g]) << "no case of kind " << g;
}

// A station record broken after a comma: the empty field before the line
// end reads 0, and the next line's fields follow, as the load stores them.
TEST(LettoreVoci, AWrappedRecordTakesTheNextLinesFields) {
  const std::string linea = test::leggi(fixtures / "linea.txt");
  std::string treno = test::leggi(fixtures / "treno.txt");
  treno.insert(treno.rfind("[fine]"), "stazione, 9000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 50,\r\n14, 30, 0, ARRIVO\r\n");
  const lettura_voci v = leggi_voci(tipo_file::treno, treno);
  const voce_letta* x = nullptr;
  for (const voce_letta& y : v.voci)
    if (y.specie == specie_voce::record && y.genere == genere_voce::stazione) x = &y;
  ASSERT_NE(x, nullptr);
  namespace c = campo_stazione;
  const auto campo = [&](size_t i) { return v.campi[x->primo_campo + i]; };
  EXPECT_TRUE(campo(c::ore).vuoto_a_fine_riga);
  EXPECT_FALSE(campo(c::ore).riga_dopo);
  EXPECT_EQ(campo(c::ore).valore, 0);
  EXPECT_TRUE(campo(c::minuti).riga_dopo);
  EXPECT_EQ(campo(c::minuti).valore, 14);
  EXPECT_EQ(campo(c::minuti).colonna, 1);
  EXPECT_EQ(campo(c::nome).testo(treno), "0");
  const voce_letta& dopo = *(x + 1);  // "ARRIVO" is read as a keyword field
  EXPECT_EQ(dopo.specie, specie_voce::nulla);
  EXPECT_EQ(dopo.parola.testo(treno), "ARRIVO");

  scenario s;
  s.nome_scenario = "Prova";
  s.numero_treno = "7";
  memorizza_dati(s, {"l", linea, ""}, {"t", treno, ""});
  ASSERT_EQ(s.codice_errore, 0);
  EXPECT_EQ(s.tabella[2].testo, "0");
  EXPECT_EQ(s.tabella[2].valore4, (0 * 60 + 14) * 60 + 30);
}

// Fields as the reader splits them: a number ends at a blank too, an empty
// field between commas, a text keeps its inner blanks and dashes; a field
// that does not read ends its record, and the reading goes on from the
// line after its keyword.
TEST(LettoreVoci, FieldsAndTheirSpans) {
  const std::string t = "x\r\n[generale]\r\norologio,    13   59  45 \r\nsegnale, 9000, 1, x\r\n"
                        "stazione, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15, NOVALE-ARDOLEA  \r\n--- segnale ---, 1\r\n";
  const lettura_voci v = leggi_voci(tipo_file::treno, t);
  ASSERT_GE(v.voci.size(), 6u);
  EXPECT_EQ(v.voci[0].specie, specie_voce::prima);
  EXPECT_EQ(v.voci[1].specie, specie_voce::generale);
  const voce_letta& o = v.voci[2];
  EXPECT_EQ(o.genere, genere_voce::orologio);
  EXPECT_EQ(numeri(v, o), (std::vector<int32_t>{13, 59, 45}));
  EXPECT_EQ(v.campi[o.primo_campo + 1].colonna, 19);
  EXPECT_EQ(v.campi[o.primo_campo + 1].testo(t), "59");
  const voce_letta& s = v.voci[3];
  EXPECT_EQ(s.genere, genere_voce::segnale);
  EXPECT_FALSE(s.guasto.empty());
  ASSERT_EQ(s.n_campi, 3u);
  EXPECT_TRUE(v.campi[s.primo_campo + 2].illeggibile);
  EXPECT_EQ(v.campi[s.primo_campo + 2].testo(t), "x");
  const voce_letta& st = v.voci[4];
  EXPECT_EQ(st.genere, genere_voce::stazione);
  EXPECT_EQ(v.campi[st.primo_campo + 16].testo(t), "NOVALE-ARDOLEA");
  const voce_letta& d = v.voci[5];  // the dash field is passed over: "1" is the keyword field
  EXPECT_EQ(d.specie, specie_voce::nulla);
  EXPECT_TRUE(d.passati());
}

TEST(LettoreVoci, WhichFileByItsRecords) {
  static const struct {
    const char* dati;
    const char* nome;
    std::optional<tipo_file> atteso;
  } casi[] = {
      {"[generale]\r\nlunghezza percorso, 1000\r\n", "x.txt", tipo_file::linea},
      {"note\r\n[GENERALE]\r\n----\r\nnumero vetture, 3\r\n", "x.txt", tipo_file::treno},
      {"[generale]\r\nsabbia, 1\r\n", "S_linea.txt", tipo_file::treno},  // the content wins
      {"[generale]\r\n", "S_linea.txt", tipo_file::linea},
      {"", "/a/S_4715-.txt", tipo_file::treno},
      {"hello", "notes.txt", std::nullopt},
  };
  for (const auto& c : casi) EXPECT_EQ(file_del_testo(c.dati, c.nome), c.atteso) << c.dati << " " << c.nome;
}

}  // namespace
}  // namespace tracciato
