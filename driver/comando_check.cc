// tracciato check: every problem of an author's line and train files at once.
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>

#include "checker/controllo.h"
#include "checker/correzioni.h"
#include "checker/stampa.h"
#include "driver/comandi.h"
#include "driver/documenti_confronto.h"
#include "driver/memorizza_percorso.h"
#include "model/nomi_file.h"
#include "platform/file.h"
#include "platform/percorso.h"
#include "platform/voci.h"

namespace tracciato {

namespace {
// Adds the two rates to the check's options. CLI::PositiveNumber refuses zero and negative values
// while the line is parsed, so the check never gets a zero rate to work with.
void aggiungi_ritmi(CLI::App* c, opzioni_controllo& o) {
  c->add_option("--acceleration", o.accelerazione,
                "Acceleration assumed for the least running times of the timetable, m/s^2 (default 0.5)")
      ->check(CLI::PositiveNumber);
  c->add_option("--braking", o.frenatura,
                "Braking assumed for the least running times of the timetable, m/s^2 (default 0.5)")
      ->check(CLI::PositiveNumber);
}

// check --fix: each file given, with the exact fixes of its problems applied,
// written to uscita or over itself (sul_posto); in its own encoding, and with
// its own line ends, as only the edited bytes change; fixed until no fix is
// left (correggi_tutto). ricontrolla gives the problems of the texts as they
// stand.
void scrivi_corretti(const std::vector<problema>& problemi, const std::vector<testo_sorgente>& dati,
                     const std::vector<std::pair<std::filesystem::path, tipo_file>>& file, codifica_ingresso codifica,
                     const std::filesystem::path& uscita, bool sul_posto,
                     const std::function<std::vector<problema>(const std::vector<testo_sorgente>&)>& ricontrolla) {
  // tipi is built in the order of file, so tipi[i] is the kind of dati[i] when correggi_tutto
  // pairs them.
  std::vector<tipo_file> tipi;
  for (const auto& f : file) tipi.push_back(f.second);
  // correggi_tutto gives back the texts and, for each index, the count of fixes applied to it. It
  // calls ricontrolla between passes to find the problems that are left.
  const testi_corretti c = correggi_tutto(dati, tipi, problemi, ricontrolla);
  const std::vector<testo_sorgente>& testi = c.testi;
  const std::vector<int>& fatti = c.applicate;
  // testi and fatti are read by the index of file, so they must keep the order of file: the line
  // first, then the train.
  for (size_t i = 0; i < file.size(); ++i) {
    const testo_sorgente& t = testi[i];
    // A text whose guasto is set is written nowhere, and nothing is printed for it here.
    if (!t.guasto.empty()) continue;
    const int n = fatti[i];
    // With --in-place, each file is written over itself. Otherwise everything goes to uscita,
    // which the caller allows only when one file was given.
    const std::filesystem::path dove = sul_posto ? file[i].first : uscita;
    // With --in-place, a file with no fix is left untouched. With -o, the copy is still written
    // when there are no fixes, so FILE exists after any run that gets this far.
    if (n == 0 && sul_posto) {
      std::cerr << "tracciato: nothing to fix in " << testo_percorso(dove) << "\n";
      continue;
    }
    // t.dati is the fixed text in Windows-1252 form. For a UTF-8 input it is converted back, and
    // the byte order mark EF BB BF is put back only when the file on disk, read again here, starts
    // with it.
    std::string fatto = t.dati;
    if (codifica == codifica_ingresso::utf_8) {
      const std::string prima = leggi_file(file[i].first);
      fatto = (prima.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "") + a_utf8(fatto);
    }
    sostituisci_file(dove, fatto);
    std::cerr << "tracciato: wrote " << testo_percorso(dove) << " (" << n << (n == 1 ? " fix" : " fixes") << ")\n";
  }
}

}  // namespace

comando registra_check(CLI::App& app, opzioni_globali& g) {
  // The options live in a shared_ptr because CLI11 writes into them while parsing, and the
  // returned closure reads them after registra_check has returned.
  struct opzioni {
    std::filesystem::path linea, treno;
    codifica_ingresso codifica = codifica_ingresso::windows_1252;
    opzioni_controllo controllo;
    opzioni_rapporto rapporto;
    std::vector<std::string> permessi;  // warning codes not to report
    bool correggi = false, sul_posto = false;
    std::filesystem::path uscita;
    std::string nome, numero;  // whose documents to compare, in cartella
    std::filesystem::path cartella;
  };
  auto o = std::make_shared<opzioni>();
  auto* c = app.add_subcommand(
      "check",
      "List every problem of your line and train files at once, each at its line with a hint: the faults the "
      "compile would record (errors) and what it accepts silently (warnings). Writes nothing. Exit status: 0 no "
      "problem, 1 warnings only, 2 any error");
  aggiungi_percorso(c, "--line", o->linea, "The line file")->check(file_esistente());
  aggiungi_percorso(c, "--train", o->treno, "The train file")->check(file_esistente());
  c->add_flag("--json", o->rapporto.json,
              "Print one JSON object: {\"problems\": [...], \"errors\": E, \"warnings\": W}");
  c->add_flag("--strict", o->rapporto.strict, "Count warnings as errors (exit status 2)");
  c->add_option("--allow", o->permessi,
                "Do not report the warning of this code (such as W201; docs/faults.md lists them). May be "
                "given more than once. Errors are always reported")
      ->check(CLI::Validator(
          [](std::string& s) {
            // A code is accepted only when it has exactly four characters: W followed by three
            // digits. W201 passes; W20, W2010 and E201 are refused. Returning an empty string
            // tells CLI11 the value is good.
            const bool forma = s.size() == 4 && s[0] == 'W' &&
                               std::all_of(s.begin() + 1, s.end(), [](char k) { return k >= '0' && k <= '9'; });
            return forma ? std::string() : "a warning code is W and three digits, such as W201";
          },
          "CODE"));
  c->add_flag("--fix", o->correggi,
              "Also write a copy of the file with every fix that a hint spells out exactly applied (a misspelt "
              "keyword, a position off the 50 m grid, a decimal comma, a record outside its section, a "
              "comment-looking line), checking the file again after each pass until no fix is left: to -o FILE, or "
              "over the file with --in-place. The problems listed are those of the file as it was");
  aggiungi_percorso(c, "-o,--output", o->uscita,
                "With --fix: write the fixed copy here (one file only: give --line or --train alone; never the "
                "input: use --in-place)");
  c->add_flag("--in-place", o->sul_posto, "With --fix: replace each file given with its fixed copy");
  aggiungi_codifica(c, o->codifica);
  aggiungi_ritmi(c, o->controllo);
  c->add_option("--name", o->nome,
                "Scenario name S: with --train-number, compare the documents S_T_scheda_treno.txt and "
                "S_T_rallentamenti.txt in --dir with the train file (warnings W501, W502)");
  c->add_option("--train-number", o->numero, "Train number T of the documents to compare (with --name)");
  aggiungi_percorso(c, "--dir", o->cartella, "Folder of the documents to compare (default: the current folder)");
  // g is captured by reference, so the global options must outlive the command: the closure reads
  // them only when it runs.
  return {c, [o, &g] {
            if (o->linea.empty() && o->treno.empty())
              throw std::invalid_argument("check needs --line, --train or both");
            if (!o->correggi && (o->sul_posto || !o->uscita.empty()))
              throw std::invalid_argument("-o and --in-place go with --fix");
            if (o->correggi) {
              // Exactly one target is needed. --fix with both -o and --in-place, or with neither,
              // is refused.
              if (o->sul_posto == !o->uscita.empty())
                throw std::invalid_argument("--fix needs either -o FILE or --in-place");
              if (!o->uscita.empty() && !o->linea.empty() && !o->treno.empty())
                throw std::invalid_argument("-o names one fixed copy: give --line or --train alone, or use --in-place");
              // After the check above, -o comes with only one file, so ingresso is that file: the
              // line if it was given, else the train.
              const auto& ingresso = o->linea.empty() ? o->treno : o->linea;
              if (!o->uscita.empty() && stesso_file(o->uscita, ingresso))
                throw std::invalid_argument(o->uscita.string() + " is the input file: use --in-place to replace it");
            }
            std::optional<testo_sorgente> linea, treno;
            std::vector<testo_sorgente> testi;
            // testi holds the sources in a fixed order, the line first and then the train. Both
            // scrivi_corretti and ricontrolla rely on that order.
            if (!o->linea.empty()) testi.push_back(*(linea = leggi_sorgente(o->linea, o->codifica)));
            if (!o->treno.empty()) testi.push_back(*(treno = leggi_sorgente(o->treno, o->codifica)));
            auto problemi = controlla(linea, treno, o->controllo);
            // --name and --train-number are paired only here, after both files have been read and
            // checked.
            if (o->nome.empty() != o->numero.empty())
              throw std::invalid_argument("--name and --train-number go together: give both or neither");
            // The documents are compared only when both files were given. With just one, --name
            // and --train-number have no effect.
            if (!o->nome.empty() && linea && treno) {
              std::filesystem::path cartella = una_cartella(g, o->cartella);
              if (cartella.empty()) cartella = ".";
              // A document that does not exist gives nullopt, so it is skipped and no problem is
              // reported for it.
              const auto documento = [&](file_scenario f) -> std::optional<documento_trovato> {
                const auto p = nome_file(cartella, o->nome, o->numero, f);
                if (!esiste_file(p)) return std::nullopt;
                return documento_trovato{testo_percorso(p), leggi_file(p)};
              };
              const auto scheda = documento(file_scenario::scheda), ordine = documento(file_scenario::rallentamenti);
              scenario s;
              s.nome_scenario = o->nome;
              s.numero_treno = o->numero;
              // The scenario is loaded only when at least one document was found. The comparison
              // runs only when that load leaves codice_errore at 0.
              if (scheda || ordine) memorizza_dati(s, *linea, *treno);
              if ((scheda || ordine) && s.codice_errore == 0)
                for (problema& p : confronta_documenti(s, treno->dati, scheda, ordine)) problemi.push_back(std::move(p));
              // The documents go after the sources in testi, so the report can quote their lines.
              // The first file.size() entries are still the sources.
              for (const auto& d : {scheda, ordine})
                if (d) testi.push_back({d->nome, d->dati, ""});
            }
            // Only warnings whose code was given to --allow are dropped. An error is kept whatever
            // its code.
            const auto permesso = [&](const problema& p) {
              return p.livello == gravita::avviso && std::ranges::find(o->permessi, p.sigla()) != o->permessi.end();
            };
            std::erase_if(problemi, permesso);
            if (o->correggi) {
              std::vector<std::pair<std::filesystem::path, tipo_file>> file;
              if (!o->linea.empty()) file.emplace_back(o->linea, tipo_file::linea);
              if (!o->treno.empty()) file.emplace_back(o->treno, tipo_file::treno);
              // The files given, in the order of file: the line's first.
              const std::vector<testo_sorgente> dati(testi.begin(), testi.begin() + static_cast<long>(file.size()));
              // The optional texts are rebuilt from t in the same order: the line first, when one
              // was given. The same --allow codes are filtered out, so a re-check sees only the
              // problems that would be listed.
              const auto ricontrolla = [&](const std::vector<testo_sorgente>& t) {
                std::optional<testo_sorgente> l, tr;
                size_t k = 0;
                if (linea) l = t[k++];
                if (treno) tr = t[k];
                auto p = controlla(l, tr, o->controllo);
                std::erase_if(p, permesso);
                return p;
              };
              scrivi_corretti(problemi, dati, file, o->codifica, o->uscita, o->sul_posto, ricontrolla);
            }
            // --json and --strict count whether they were written before the command or after it.
            return riporta_controllo(std::cout, problemi, testi, o->rapporto.json || g.rapporto.json,
                                     o->rapporto.strict || g.rapporto.strict);
          }};
}

}  // namespace tracciato
