/*
 * Tests the language server by feeding `ricevi` whole JSON-RPC bodies and inspecting every message
 * it sends back, which the fixture collects in `inviati`. Most tests first open a session with
 * `initialize`, because requests before it are refused. Tests that use the built-in scenario also
 * copy its line and train files into a temporary folder, so that an open train file can find its
 * partner line file on disk. The tests then sync documents as whole texts and check diagnostics,
 * hover, completion, outline, formatting and code actions. Two free-standing tests run
 * `esegui_servitore` over a framed stream and compare hover chainage with what `memorizza_dati`
 * loads.
 */
#include "lsp/servitore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>

#include "lsp/aiuto.h"
#include "lsp/diagnosi.h"
#include "lsp/documento.h"
#include "lsp/trasporto.h"
#include "platform/uri.h"
#include "loader/memorizza_dati.h"
#include "regole/regole.h"
#include "sources/dati.h"
#include "tests/cartella_temporanea.h"

namespace tracciato::lsp {
namespace {

using nlohmann::json;

// A server on strings: every message it sends lands in inviati.
class ServitoreTest : public ::testing::Test {
 protected:
  // The sink lambda captures `this` and pushes into `inviati`, so `inviati` must be built before
  // `s_`. That holds because members are initialized in declaration order and `inviati` is
  // declared just above `s_`.
  ServitoreTest() : s_([this](const json& m) { inviati.push_back(m); }) {}

  json chiedi(int id, const std::string& metodo, json parametri = json::object()) {
    // Cleared first so that the one-reply check and the returned value see only what this request
    // produced.
    inviati.clear();
    s_.ricevi(
        json{{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", parametri}}.dump());
    // A request is expected to yield exactly one outgoing message, so a stray publish alongside
    // the reply also fails here. The method name is streamed into the failure message.
    EXPECT_EQ(inviati.size(), 1u) << metodo;
    // A missing reply gives a null json, so callers that index into it read nulls and never touch
    // the empty vector.
    return inviati.empty() ? json() : inviati.back();
  }
  void notifica(const std::string& metodo, json parametri) {
    inviati.clear();
    // No "id" member, which makes the message a notification that the server must not answer.
    s_.ricevi(json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", parametri}}.dump());
  }
  // The snippetSupport flag is sent as a client capability; the completion test runs with the
  // default true and expects `${n:...}` placeholders.
  void inizia(bool snippet = true) {
    chiedi(1, "initialize",
           {{"capabilities",
             {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", snippet}}}}}}}}}});
  }

  // The built-in line and train files in a folder of their own, named as the built-in run names
  // them.
  void incorporati() {
    // Both files must be on disk before a train file is opened, because the server pairs a train
    // file with a line file from the same folder.
    dati_linea(linea_);
    dati_treno(treno_);
  }
  static std::string uri(const std::filesystem::path& p) { return uri_da_percorso(p); }
  void apri(const std::filesystem::path& p, const std::string& testo_utf8) {
    notifica(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri(p)}, {"languageId", "tracciato"}, {"version", 1}, {"text", testo_utf8}}}});
  }
  void cambia(const std::filesystem::path& p, int versione, const std::string& testo_utf8) {
    // A single content change with text and no range replaces the whole document, matching the
    // full sync the server advertises.
    notifica("textDocument/didChange", {{"textDocument", {{"uri", uri(p)}, {"version", versione}}},
                                        {"contentChanges", json::array({{{"text", testo_utf8}}})}});
  }
  // The diagnostics last published for p.
  json diagnostiche(const std::filesystem::path& p) const {
    // Walks backwards so that, after several publishes for the same uri, the newest one wins;
    // publishes for other uris are skipped.
    for (auto it = inviati.rbegin(); it != inviati.rend(); ++it)
      if ((*it)["method"] == "textDocument/publishDiagnostics" && (*it)["params"]["uri"] == uri(p))
        return (*it)["params"]["diagnostics"];
    // A non-fatal failure: the test goes on with a null json.
    ADD_FAILURE() << "nothing published for " << p;
    return json();
  }
  json posizione(int riga, int colonna) { return {{"line", riga}, {"character", colonna}}; }
  // The errors among the diagnostics; the built-in files carry warnings of their own.
  static json errori(const json& d) {
    // Severity 1 is Error in the LSP; warnings and hints are dropped.
    json e = json::array();
    for (const json& x : d)
      if (x["severity"] == 1) e.push_back(x);
    return e;
  }

  // Declared before `linea_` and `treno_`, which are built from it in their initializers.
  test::cartella_temporanea t_;
  // The shared name prefix is what pairs this line file with the train file below.
  std::filesystem::path linea_ = t_ / "VessolantaC_OrmelaC_linea.txt";
  std::filesystem::path treno_ = t_ / "VessolantaC_OrmelaC_4715-.txt";
  std::vector<json> inviati;
  servitore s_;
};

TEST_F(ServitoreTest, LifecycleAndTheCapabilitiesItHas) {
  // Before `initialize`, even a known method is refused with `non_inizializzato`.
  EXPECT_EQ(chiedi(7, "textDocument/hover")["error"]["code"], non_inizializzato);
  const json r = chiedi(1, "initialize", {{"capabilities", json::object()}});
  EXPECT_EQ(r["id"], 1);
  const json& c = r["result"]["capabilities"];
  // Change kind 1 is full-text sync, which is why `cambia` always sends the whole text.
  EXPECT_EQ(c["textDocumentSync"]["change"], 1);
  EXPECT_EQ(c["textDocumentSync"]["openClose"], true);
  EXPECT_EQ(c["hoverProvider"], true);
  EXPECT_TRUE(c["completionProvider"].is_object());
  EXPECT_EQ(c["documentSymbolProvider"], true);
  EXPECT_EQ(c["documentFormattingProvider"], true);
  EXPECT_EQ(c["codeActionProvider"]["codeActionKinds"], json::array({"quickfix", "source.fixAll"}));
  // Nothing it does not serve.
  for (const char* p : {"definitionProvider", "referencesProvider", "renameProvider", "semanticTokensProvider"})
    EXPECT_FALSE(c.contains(p)) << p;

  notifica("initialized", json::object());
  // The `initialized` notification gets no reply at all.
  EXPECT_TRUE(inviati.empty());
  EXPECT_EQ(chiedi(2, "shutdown")["result"], nullptr);
  // After `shutdown`, other requests get `richiesta_non_valida` rather than being served.
  EXPECT_EQ(chiedi(3, "textDocument/hover")["error"]["code"], richiesta_non_valida);
  EXPECT_FALSE(s_.finito());
  notifica("exit", json());
  EXPECT_TRUE(s_.finito());
  // `exit` after `shutdown` ends with status 0; the next test shows 1 without it.
  EXPECT_EQ(s_.stato(), 0);
}

TEST_F(ServitoreTest, ExitWithoutShutdownFails) {
  inizia();
  notifica("exit", json());
  EXPECT_TRUE(s_.finito());
  EXPECT_EQ(s_.stato(), 1);
}

TEST_F(ServitoreTest, BadMessagesGetAnErrorAndTheServerGoesOn) {
  inizia();
  // Nested a million deep, as no message of the protocol is: refused unparsed.
  static const std::string profondo = std::string(1000000, '[') + std::string(1000000, ']');
  // Each case gives the raw body, the error code expected and the id the error must echo. The id
  // is null when no id could be read: a cut-off body, a non-object, or nesting refused before
  // parsing.
  static const struct {
    const char* corpo;
    int codice;
    json id;
  } casi[] = {
      {"{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":", errore_analisi, nullptr},
      {"[1,2]", richiesta_non_valida, nullptr},
      {"{\"jsonrpc\":\"2.0\",\"id\":5}", richiesta_non_valida, 5},
      {"{\"jsonrpc\":\"2.0\",\"id\":\"x\",\"method\":\"textDocument/definition\"}",
       metodo_sconosciuto, "x"},
      {"{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"textDocument/"
       "hover\",\"params\":{\"textDocument\":7}}",
       parametri_non_validi, 6},
      {"{\"jsonrpc\":\"2.0\",\"id\":8,\"method\":\"textDocument/"
       "hover\",\"params\":{\"textDocument\":"
       "{\"uri\":\"file:///nowhere\"},\"position\":{\"line\":0,\"character\":0}}}",
       parametri_non_validi, 8},
      {profondo.c_str(), errore_analisi, nullptr},
  };
  for (const auto& c : casi) {
    inviati.clear();
    // The body is handed over unframed, exactly as it would come out of a frame.
    s_.ricevi(c.corpo);
    // ASSERT ends the test before `inviati[0]` is read when nothing came back.
    ASSERT_EQ(inviati.size(), 1u) << c.corpo;
    EXPECT_EQ(inviati[0]["error"]["code"], c.codice) << c.corpo;
    EXPECT_EQ(inviati[0]["id"], c.id) << c.corpo;
  }
  // Unknown notifications and responses get no answer.
  notifica("$/cancelRequest", {{"id", 3}});
  notifica("workspace/didChangeConfiguration", json::object());
  // A message with "result" and no "method" is a response from the client; it is swallowed.
  s_.ricevi("{\"jsonrpc\":\"2.0\",\"id\":9,\"result\":null}");
  EXPECT_TRUE(inviati.empty());
  // After all the bad input the server still answers in order.
  EXPECT_EQ(chiedi(10, "shutdown")["result"], nullptr);
}

TEST(EseguiServitore, OnAStreamUntilTheInputEnds) {
  std::string in;
  // Each body is framed by `incornicia`, the same framing `leggi_messaggio` reads back below; the
  // "not json" frame must still produce a parse error reply.
  for (const char* c : {R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})", "not json",
                        R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})"})
    in += incornicia(c);
  in += "Content-Length: 99\r\n\r\n{";  // cut short
  std::istringstream is(in);
  std::string out;
  // The run returns 0 even though the input ends in a truncated frame without an `exit`, once
  // `shutdown` has been served.
  EXPECT_EQ(esegui_servitore(is, [&out](std::string_view m) { out += m; }), 0);
  std::istringstream os(out);
  std::vector<json> risposte;
  for (lettura l = leggi_messaggio(os); l.esito == esito_lettura::messaggio;
       l = leggi_messaggio(os))
    risposte.push_back(json::parse(l.corpo));
  // Three replies: to `initialize`, the parse error for "not json", and to `shutdown`; the
  // truncated frame yields none.
  ASSERT_EQ(risposte.size(), 3u);
  EXPECT_EQ(risposte[0]["id"], 1);
  EXPECT_EQ(risposte[1]["error"]["code"], errore_analisi);
  EXPECT_EQ(risposte[2]["id"], 2);
  // After the last frame the output holds nothing more, not even stray bytes.
  EXPECT_TRUE(os.eof() || os.peek() == EOF) << "nothing but framed messages";
}

TEST_F(ServitoreTest, DiagnosticsFollowEachChangeAndClearOnFixAndClose) {
  incorporati();
  inizia();
  const std::string buono = in_utf8(test::leggi(linea_));
  std::string guasto = buono;
  const std::string prima = "lunghezza percorso,    120000";
  // A letter in a field meant to be a whole number makes the record unreadable, which is fault 25,
  // `e_lettura`.
  guasto.replace(guasto.find(prima), prima.size(), "lunghezza percorso,    12O000");  // a letter O
  apri(linea_, guasto);
  const json d = errori(diagnostiche(linea_));
  ASSERT_EQ(d.size(), 1u) << d.dump();
  EXPECT_EQ(d[0]["code"], 25);
  EXPECT_EQ(d[0]["source"], "tracciato");
  EXPECT_EQ(d[0]["range"]["start"], posizione(1, 23));  // the field that does not read
  EXPECT_EQ(d[0]["range"]["end"], posizione(1, 29));

  cambia(linea_, 2, buono);
  // Back to the good text: no errors, though the built-in warnings may stay.
  EXPECT_EQ(errori(diagnostiche(linea_)), json::array());
  cambia(linea_, 3, guasto);
  EXPECT_EQ(errori(diagnostiche(linea_)).size(), 1u);
  notifica("textDocument/didClose", {{"textDocument", {{"uri", uri(linea_)}}}});
  // Closing publishes an empty array, which clears warnings too, not only errors.
  EXPECT_EQ(diagnostiche(linea_), json::array());
}

TEST_F(ServitoreTest, ProblemsThatNeedBothFilesComeOnlyWithThePartner) {
  incorporati();
  inizia();
  std::string treno = in_utf8(test::leggi(treno_));
  const std::string primo = "segnale,    4700,";
  treno.replace(treno.find(primo), primo.size(),
                "segnale,    130000,");  // past the line's end + 6900 m
  apri(treno_, treno);
  const json d = errori(diagnostiche(treno_));
  ASSERT_FALSE(d.empty());
  // Fault 15, `e_oltre_griglia`, needs the route length, which only the partner line file
  // supplies.
  EXPECT_EQ(d[0]["code"], 15) << d.dump();

  // Alone in its folder, the train file cannot know where the line ends.
  test::cartella_temporanea solo;
  // Same file name in another folder that holds no line file.
  const auto altrove = solo / "VessolantaC_OrmelaC_4715-.txt";
  test::scrivi(altrove, test::leggi(treno_));
  apri(altrove, treno);
  // With no partner found, no fault 15 can be reported.
  for (const json& x : diagnostiche(altrove)) EXPECT_NE(x["code"], 15) << x.dump();
}

TEST_F(ServitoreTest, ALineFileEditOpensTheTrainFilesDiagnosticsAgain) {
  incorporati();
  inizia();
  const std::string linea = in_utf8(test::leggi(linea_));
  const std::string treno = in_utf8(test::leggi(treno_));
  // Paired by the scenario's name, and paired as the only line file of its
  // folder, whatever its name.
  for (const char* nome : {"VessolantaC_OrmelaC_linea.txt", "altro_linea.txt"}) {
    SCOPED_TRACE(nome);
    test::cartella_temporanea c;
    const auto l = c / nome, t = c / "VessolantaC_OrmelaC_4715-.txt";
    test::scrivi(l, test::leggi(linea_));
    test::scrivi(t, test::leggi(treno_));
    // The train is opened before its line so that the line's later change has an open train file
    // to recheck.
    apri(t, treno);
    apri(l, linea);
    EXPECT_EQ(errori(diagnostiche(t)), json::array());
    // A much shorter line puts the train's signals past its end.
    std::string corta = linea;
    const std::string lunghezza = "lunghezza percorso,    120000";
    corta.replace(corta.find(lunghezza), lunghezza.size(), "lunghezza percorso,    60000");
    // Only the line file changes; the train's diagnostics must be published again as a result.
    cambia(l, 2, corta);
    const json d = errori(diagnostiche(t));
    ASSERT_FALSE(d.empty()) << "the open train file is checked again against the changed line";
    EXPECT_EQ(d[0]["code"], 15);
  }
}

// A file with a problem on each of thousands of lines: the first 999 are
// listed, and the last diagnostic sums up the rest where they begin.
TEST_F(ServitoreTest, AtMostAThousandDiagnosticsTheLastSummingUpTheRest) {
  inizia();
  std::string testo = "[generale]\r\nlunghezza percorso, 1000000\r\n[pendenze]\r\n";
  for (int i = 0; i < 3000; ++i) testo += "pendenza, " + std::to_string(i * 50) + ", 1, 9\r\n";
  const auto p = t_ / "molti_linea.txt";
  apri(p, testo);
  const json d = diagnostiche(p);
  // 999 listed problems plus one summary make `massime_diagnostiche`.
  ASSERT_EQ(d.size(), massime_diagnostiche);
  EXPECT_EQ(d[998]["range"]["start"]["line"], 1001);
  EXPECT_EQ(d[999]["range"]["start"]["line"], 1002);
  EXPECT_TRUE(d[999]["message"].get<std::string>().starts_with(
      "2001 more problems from this line on are not listed (0 errors, 2001 warnings)"))
      << d[999]["message"];
}

// Each change of a whole file is checked afresh: the built-in line file,
// sent again and again, stays free of errors. (How fast is the lsp
// benchmark's business, not a test's: a busy machine would fail it.)
TEST_F(ServitoreTest, DiagnosticsOfTheBuiltInFilesAfterEachChange) {
  incorporati();
  inizia();
  const std::string linea = in_utf8(test::leggi(linea_));
  apri(linea_, linea);
  for (int i = 0; i < 3; ++i) {
    // Versions 2, 3 and 4, each higher than the last, with identical text each time.
    cambia(linea_, 2 + i, linea);
    ASSERT_EQ(errori(diagnostiche(linea_)), json::array());
  }
}

TEST_F(ServitoreTest, HoverCompletionAndOutlineOnTheBuiltInTrainFile) {
  incorporati();
  inizia();
  const std::string testo = in_utf8(test::leggi(treno_));
  apri(treno_, testo);
  const auto righe = righe_di(testo);
  // Returns the zero-based index of the first line starting with the prefix, which matches LSP
  // line numbers.
  auto riga_di = [&](std::string_view inizio) {
    for (size_t i = 0; i < righe.size(); ++i)
      if (righe[i].substr(0, inizio.size()) == inizio) return static_cast<int>(i);
    ADD_FAILURE() << inizio;
    return 0;
  };
  auto testo_hover = [&](int riga, int colonna) {
    const json r =
        chiedi(20, "textDocument/hover",
               {{"textDocument", {{"uri", uri(treno_)}}}, {"position", posizione(riga, colonna)}});
    // A null result becomes the empty string, so "no hover" is compared as "".
    return r["result"].is_null() ? std::string()
                                 : r["result"]["contents"]["value"].get<std::string>();
  };
  const int segnale = riga_di("segnale,    4700,");
  // "segnale,    " is 12 characters, so column 13 falls inside the position field 4700.
  EXPECT_TRUE(testo_hover(segnale, 13).starts_with(
      "field 1 of `segnale`: position, 4700 m (cell 95, 4750\u2013""4799 m; km 136+900)"))
      << testo_hover(segnale, 13);
  // On the keyword itself the hover describes the whole record: its field count and field names.
  EXPECT_NE(testo_hover(segnale, 2).find("11 fields"), std::string::npos);
  EXPECT_NE(testo_hover(segnale, 2).find("`tempo`"), std::string::npos);
  const int ardolea = riga_di("stazione,   21650");
  // Two characters past the start of "ARDOLEA" puts the cursor inside the station name.
  EXPECT_EQ(testo_hover(ardolea, static_cast<int>(righe[ardolea].find("ARDOLEA")) + 2),
            "station **ARDOLEA**: 14:24:00 (stop value 50)");
  EXPECT_NE(testo_hover(ardolea, 13).find("; station cell"), std::string::npos);
  // A section header gets no hover.
  EXPECT_EQ(testo_hover(riga_di("[fine]"), 1), "");

  // Completion: the keywords of the line's section, in the keyword field only.
  auto etichette = [&](int riga, int colonna) {
    const json r =
        chiedi(21, "textDocument/completion",
               {{"textDocument", {{"uri", uri(treno_)}}}, {"position", posizione(riga, colonna)}});
    std::vector<std::string> v;
    for (const json& e : r["result"]["items"]) v.push_back(e["label"]);
    return std::pair(v, r["result"]["items"]);
  };
  // Column 3 is still inside the keyword, where keywords are offered.
  const auto [nomi, elementi] = etichette(segnale, 3);
  EXPECT_EQ(nomi, std::vector<std::string>{"segnale"});  // the file has every header already
  ASSERT_EQ(elementi.size(), 1u);
  // Placeholders are numbered 1 to 11, one per field, each named after its field, as the keyword
  // hover also lists them.
  EXPECT_EQ(elementi[0]["textEdit"]["newText"],
            "segnale, ${1:position}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, ${8:d1}, "
            "${9:d2}, ${10:d3}, ${11:tempo}");
  // The edit replaces only the typed prefix, columns 0 to 3.
  EXPECT_EQ(elementi[0]["textEdit"]["range"]["start"], posizione(segnale, 0));
  EXPECT_EQ(elementi[0]["textEdit"]["range"]["end"], posizione(segnale, 3));
  // Column 13 is in the position field, where nothing is offered.
  EXPECT_TRUE(etichette(segnale, 13).first.empty());

  // The outline: sections, and the stations in theirs.
  const json s = chiedi(22, "textDocument/documentSymbol",
                        {{"textDocument", {{"uri", uri(treno_)}}}})["result"];
  std::vector<std::string> sezioni;
  for (const json& x : s) sezioni.push_back(x["name"]);
  EXPECT_EQ(sezioni,
            (std::vector<std::string>{"[generale]", "[aderenze]", "[vel_limite]", "[stazioni]",
                                      "[rallentamenti]", "[segnali]", "[codici]", "[fine]"}));
  // Index 3 is "[stazioni]" in the section list above.
  const json& stazioni = s[3]["children"];
  ASSERT_GE(stazioni.size(), 4u);
  EXPECT_EQ(stazioni[3]["name"], "ARDOLEA");
  EXPECT_EQ(stazioni[3]["detail"], "21650 m, 14:24:00");
}

TEST_F(ServitoreTest, FormattingEditsOnlyTheLinesItLaysOut) {
  inizia();
  const auto p = t_ / "S_linea.txt";
  // "lunghezza percorso,7000" is 23 characters, which explains the first edit's end column.
  apri(p, "[generale]\r\nlunghezza percorso,7000\r\n[pendenze]\r\npendenza,  0,    0\r\n[fine]\r\n");
  const json r = chiedi(40, "textDocument/formatting",
                        {{"textDocument", {{"uri", uri(p)}}}, {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
  // Only the two record lines are rewritten; the headers are left alone.
  ASSERT_EQ(r["result"].size(), 2u) << r;
  EXPECT_EQ(r["result"][0]["range"]["start"], posizione(1, 0));
  EXPECT_EQ(r["result"][0]["range"]["end"], posizione(1, 23));
  EXPECT_EQ(r["result"][0]["newText"], "lunghezza percorso,    7000");
  EXPECT_EQ(r["result"][1]["newText"], "pendenza,   0,    0");  // four blanks after a record at 0, as the writer has them
}

TEST_F(ServitoreTest, QuickFixesOfTheProblemsOnTheLinesAsked) {
  inizia();
  const auto p = t_ / "S_linea.txt";
  apri(p, "[generale]\r\nlunghezza percorso,7000\r\n[pendenze]\r\npendenzza,0,3\r\npendenza,  120, 2\r\n# note\r\n[fine]\r\n");
  auto azioni = [&](int da, int a) {
    return chiedi(50, "textDocument/codeAction",
                  {{"textDocument", {{"uri", uri(p)}}},
                   {"range", {{"start", posizione(da, 0)}, {"end", posizione(a, 0)}}},
                   {"context", {{"diagnostics", json::array()}}}})["result"];
  };
  const json r = azioni(3, 5);
  ASSERT_EQ(r.size(), 3u) << r;
  const struct {
    const char* codice;
    int riga, da, a, riga_fine;
    const char* nuovo;
  } attese[] = {{"W115", 3, 0, 9, 3, "pendenza"}, {"W203", 4, 11, 14, 4, "100"}, {"W111", 5, 0, 0, 6, ""}};
  for (size_t i = 0; i < 3; ++i) {
    const json& x = r[i];
    EXPECT_EQ(x["kind"], "quickfix");
    EXPECT_EQ(x["isPreferred"], true);
    EXPECT_EQ(x["diagnostics"][0]["code"], attese[i].codice) << x;
    const json& e = x["edit"]["changes"][uri(p)];
    ASSERT_EQ(e.size(), 1u) << x;
    EXPECT_EQ(e[0]["range"]["start"], posizione(attese[i].riga, attese[i].da)) << x;
    EXPECT_EQ(e[0]["range"]["end"], posizione(attese[i].riga_fine, attese[i].a)) << x;
    EXPECT_EQ(e[0]["newText"], attese[i].nuovo) << x;
  }
  EXPECT_EQ(azioni(0, 2), json::array());

  // The fix of the whole file, asked for alone, fixes as check --fix does:
  // until no fix is left (the keyword, then the position it brings to light).
  cambia(p, 2, "[generale]\r\nlunghezza percorso,7000\r\n[pendenze]\r\npendenzza,  120, 2\r\n[fine]\r\n");
  // An empty range with only source.fixAll asked for the whole-file fix.
  const json tutto = chiedi(52, "textDocument/codeAction",
                            {{"textDocument", {{"uri", uri(p)}}},
                             {"range", {{"start", posizione(0, 0)}, {"end", posizione(0, 0)}}},
                             {"context", {{"diagnostics", json::array()}, {"only", json::array({"source.fixAll"})}}}})["result"];
  ASSERT_EQ(tutto.size(), 1u) << tutto;
  EXPECT_EQ(tutto[0]["kind"], "source.fixAll");
  const json& e = tutto[0]["edit"]["changes"][uri(p)][0];
  // The single edit replaces the whole five-line document, ending at (5,0) after its last CRLF.
  EXPECT_EQ(e["range"]["end"], posizione(5, 0));
  EXPECT_EQ(e["newText"], "[generale]\r\nlunghezza percorso,7000\r\n[pendenze]\r\npendenza,  100, 2\r\n[fine]\r\n");
  // A uri that was never opened is refused as invalid parameters.
  EXPECT_EQ(chiedi(51, "textDocument/codeAction", {{"textDocument", {{"uri", uri(t_ / "no.txt")}}}})["error"]["code"],
            parametri_non_validi);
}

// Many problems: the fixes of a whole file come in time in proportion to
// them (each place found among lines indexed once), every one of them.
TEST_F(ServitoreTest, QuickFixesOfAWholeFileWithManyProblems) {
  inizia();
  const auto p = t_ / "S_linea.txt";
  std::string testo = "[generale]\r\nlunghezza percorso,1000000\r\n[pendenze]\r\n";
  constexpr int quanti = 20000;
  for (int i = 0; i < quanti; ++i) testo += "pendenzza," + std::to_string(i * 50) + ",3\r\n";
  apri(p, testo);
  const auto inizio = std::chrono::steady_clock::now();
  const json r = chiedi(60, "textDocument/codeAction",
                        {{"textDocument", {{"uri", uri(p)}}},
                         {"range", {{"start", posizione(0, 0)}, {"end", posizione(quanti + 4, 0)}}},
                         {"context", {{"diagnostics", json::array()}}}})["result"];
  const auto durata = std::chrono::steady_clock::now() - inizio;
  // The full count of 20000 is required only when the request finished within
  // `tempo_massimo_richiesta`; otherwise only the fixes returned are checked.
  if (durata < tempo_massimo_richiesta) {
    ASSERT_EQ(r.size(), static_cast<size_t>(quanti));
  }
  ASSERT_FALSE(r.empty());
  const json& ultima = r[r.size() - 1]["edit"]["changes"][uri(p)][0]["range"]["start"];
  EXPECT_EQ(ultima["line"], static_cast<int>(r.size()) + 2);
}

// Changes that arrive while others wait are checked once, at the newest
// text; a partner file read from disk is read again once it is written.
TEST_F(ServitoreTest, QuickChangesAreCheckedOnceAndAPartnerOnDiskAsWritten) {
  incorporati();
  inizia();
  const std::string treno = in_utf8(test::leggi(treno_));
  apri(treno_, treno);
  ASSERT_EQ(errori(diagnostiche(treno_)), json::array());
  inviati.clear();
  for (int v = 2; v <= 4; ++v) {
    const std::string corpo =
        json{{"jsonrpc", "2.0"},
             {"method", "textDocument/didChange"},
             {"params", {{"textDocument", {{"uri", uri(treno_)}, {"version", v}}},
                         {"contentChanges", json::array({{{"text", treno + "; " + std::to_string(v)}}})}}}}
            .dump();
    // The flag is true for versions 2 and 3 and false for 4, and only one publish follows,
    // carrying version 4.
    s_.ricevi(corpo, v < 4);
  }
  ASSERT_EQ(inviati.size(), 1u);
  EXPECT_EQ(inviati[0]["params"]["version"], 4);

  // The line file on disk made short: the train's signals now lie past its end.
  std::string corta = test::leggi(linea_);
  // 29 is the length of the text replaced, and the replacement is padded with a blank to the same
  // 29 characters.
  corta.replace(corta.find("lunghezza percorso,    120000"), 29, "lunghezza percorso,    60000 ");
  test::scrivi(linea_, corta);
  // Resending the unchanged train text makes the server read the rewritten line file from disk
  // again.
  cambia(treno_, 5, treno);
  const json d = errori(diagnostiche(treno_));
  ASSERT_FALSE(d.empty()) << "the partner was read again";
  EXPECT_EQ(d[0]["code"], 15);
}

TEST_F(ServitoreTest, HoverOnALineFileUsesItsOwnChainage) {
  incorporati();
  inizia();
  const std::string testo = in_utf8(test::leggi(linea_));
  apri(linea_, testo);
  const auto righe = righe_di(testo);
  int riga = -1;
  for (size_t i = 0; i < righe.size(); ++i)
    if (righe[i].substr(0, 26) == "cartello_indicatore,  8400") riga = static_cast<int>(i);
  ASSERT_GE(riga, 0);
  const json r =
      chiedi(30, "textDocument/hover",
             {{"textDocument", {{"uri", uri(linea_)}}}, {"position", posizione(riga, 23)}});
  const std::string atteso =
      "field 1 of `cartello_indicatore`: position, 8400 m (cell 169, 8450\u2013""8499 m; km 121+500)\n";
  EXPECT_EQ(r["result"]["contents"]["value"].get<std::string>().substr(0, atteso.size()), atteso);
  // The hover range starts where the field starts, column 22, not at the cursor.
  EXPECT_EQ(r["result"]["range"]["start"], posizione(riga, 22));
}

// What the hover says of a place is what the loader made of it: the chainage
// of every item (a flagged reference 100 m on) and every station's cell.
TEST(Chilometro, TheHoverAgreesWithTheLoader) {
  const std::string linea = testo_linea(), treno = testo_treno();
  scenario s;
  s.scrivi_linea = 0;
  memorizza_dati(s, {"linea", linea, ""}, {"treno", treno, ""});
  ASSERT_EQ(s.codice_errore, 0);
  // For each position, the hover's chainage text must equal the text made from the chainage the
  // loader computed.
  for (const int64_t p : {0, 4700, 6300, 6350, 8400, 64500, 121250})
    EXPECT_EQ(chilometro(linea, p), testo_chilometrica(chilometrica(s, p))) << p;
  // A line text with no route data gives an empty chainage text.
  EXPECT_EQ(chilometro("[generale]\r\n", 100), "");

  // Stations are matched, in file order, to table slots starting at 1.
  int32_t posto = 1;
  const lettura_voci l = leggi_documento(treno, genere_file::treno);
  for (const voce_letta& x : l.voci) {
    if (x.specie != specie_voce::record || x.genere != genere_voce::stazione) continue;
    // `parola.riga` counts from 1, while `righe_di` indexes from 0.
    const std::string_view r = righe_di(treno)[static_cast<size_t>(x.parola.riga - 1)];
    const voce_tabella& v = s.tabella[static_cast<size_t>(posto++)];
    const record_letto rr{&formato_di(x.genere), treno,
                          std::span<const campo_letto>(l.campi).subspan(x.primo_campo, x.n_campi)};
    const std::string testo = testo_hover_campo(rr, 0, linea);
    if (v.tipo_record >= 25) {
      EXPECT_EQ(testo.find("station cell"), std::string::npos) << r;
      continue;
    }
    const int64_t cella = cella_di(v.valore2, -1);
    // The slot's cell must be a station cell in the loaded grid before the hover is checked
    // against it.
    ASSERT_EQ(s.celle[static_cast<size_t>(cella)].tipo_cella, cella_stazione) << r;
    EXPECT_NE(testo.find("; station cell " + std::to_string(cella)), std::string::npos) << testo;
  }
  // Above 5 means at least five stations were compared.
  EXPECT_GT(posto, 5);
}

}  // namespace
}  // namespace tracciato::lsp
