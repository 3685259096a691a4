// Hostile cases, one table: each row does something unkind to a folder that
// holds a set of binary files from an earlier run, and states what must hold
// afterwards: the exit status (or the signal), a part of the message, and the
// files in the folder with their contents, the earlier set whole or the new
// set whole, and nothing else left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "driver/documenti.h"
#include "driver/memorizza_percorso.h"
#include "loader/memorizza_dati.h"
#include "model/nomi_file.h"
#include "platform/insieme.h"
#include "tests/cartella_temporanea.h"
#include "tests/processo.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;
using test::cartella_temporanea;

const fs::path fixtures = TRACCIATO_FIXTURES;
// The three files a compile with --name S and --train-number T writes. The table test compares
// a.dir.elenco() with this vector, so any name added here must stand where elenco() puts it, or
// every row fails that check.
const std::vector<std::string> set = {"S_T.dat", "S_T.sim", "S_linea.dat"};

// The new set: a clean compile of the fixtures, made once.
const std::map<std::string, std::string>& nuovo_insieme() {
  // Built on the first call and kept for the whole process, so the fixtures are compiled once, not
  // once for each row that compares against them (dopo::nuovo, the planted folders, the view
  // rows).
  static const auto insieme = [] {
    // A folder of its own, with no earlier set in it, so the bytes read back can only be what this
    // compile wrote.
    cartella_temporanea d;
    test::esegui_tracciato(
        {"compile", "--line", (fixtures / "linea.txt").string(), "--train",
         (fixtures / "treno.txt").string(), "--name", "S", "--train-number", "T"},
        d.percorso());
    // Keyed by file name, as istantanea keys its map, so callers can look up a file with at(),
    // which throws on a name the set lacks.
    std::map<std::string, std::string> m;
    for (const auto& n : set) m[n] = test::leggi(d / n);
    return m;
  }();
  return insieme;
}

// One row's world. The table tests build a fresh one for each row, so no row sees files that
// another left behind.
struct ambiente {
  cartella_temporanea dir;       // the output folder, holding the earlier set
  cartella_temporanea ingressi;  // the author's files
  ambiente() {
    // Each file starts as "earlier " plus its own name, e.g. "earlier S_T.sim". The checks at the
    // end of a row tell this text apart from a compiled file by exact comparison.
    for (const auto& n : set) test::scrivi(dir / n, "earlier " + n);
  }
  // A compile of line and train (paths) as S and T into dir, run from ingressi.
  test::esito_processo compile(const fs::path& linea, const fs::path& treno,
                               std::vector<std::string> altri = {}) {
    // The process runs in ingressi while --dir names dir, so a file written relative to the
    // working folder lands outside dir and does not pass for part of the set.
    std::vector<std::string> a = {"compile",
                                  "--line",
                                  linea.string(),
                                  "--train",
                                  treno.string(),
                                  "--name",
                                  "S",
                                  "--train-number",
                                  "T",
                                  "--dir",
                                  dir.percorso().string()};
    // Extra flags such as --strict or --json go at the end, after --dir.
    a.insert(a.end(), altri.begin(), altri.end());
    return test::esegui_tracciato(a, ingressi.percorso());
  }
  // The fixtures' own pair, which compiles cleanly; rows use it when the failure must come from
  // the output folder and not from the input.
  test::esito_processo compile_buono(std::vector<std::string> altri = {}) {
    return compile(fixtures / "linea.txt", fixtures / "treno.txt", std::move(altri));
  }
};

// A piece of the program run in a child process, which may die by a signal.
// Returns the exit status, or 128 + the signal, as a shell shows it.
int in_un_figlio(const std::function<void()>& corpo) {
  // After the fork the child has its own copy of memory. A hook such as prima_di_rinominare set in
  // the child, or a SIGKILL raised there, ends with the child and leaves the test process running.
  const pid_t pid = ::fork();
  // The child leaves through _exit and never returns into the test. The copies of the test's
  // objects in the child are never destroyed, and atexit handlers do not run a second time.
  if (pid == 0) {
    // An exception becomes status 99, which differs from 0 and from the 128-plus-signal values the
    // rows expect.
    try {
      corpo();
    } catch (...) {
      ::_exit(99);
    }
    ::_exit(0);
  }
  int stato = 0;
  ::waitpid(pid, &stato, 0);
  // waitpid blocks until the child ends. A child killed by SIGKILL (9) gives 137, one whose body
  // throws gives 99, and one whose body returns gives 0.
  return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

// The compile of the fixtures into dir, in this process.
void compila_qui(ambiente& a) {
  // Calls memorizza_percorso directly in this process rather than running the program, so it sees
  // the prima_di_rinominare hook set in the same process; a separate program would not share the
  // hook.
  scenario s;
  s.nome_scenario = "S";
  s.numero_treno = "T";
  const ingresso_percorso in{
      .linea = fixtures / "linea.txt", .treno = fixtures / "treno.txt", .cancella = false};
  memorizza_percorso(s, 1, in, a.dir.percorso());
}

// How the loop at the end of the table test judges each file of the set: vecchio wants "earlier
// <name>" byte for byte, nuovo wants the bytes of nuovo_insieme(), and scritto wants only the
// earlier text gone.
enum class dopo { vecchio, nuovo, scritto };  // scritto: a new set, not the fixtures' own

// Whether t (UTF-8) holds a control character other than a tab or a line
// feed: C0, DEL, or C1 (U+0080 to U+009F).
bool con_controlli(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    const auto c = static_cast<unsigned char>(t[i]);
    // ESC (0x1b), BEL (0x07) and carriage return (0x0d) count as control characters. Tab and line
    // feed do not, since messages are laid out in lines.
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) return true;
    // UTF-8 writes U+0080 to U+009F as 0xC2 followed by 0x80 to 0x9F, e.g. U+009D is 0xC2 0x9D.
    // The byte after 0xC2 is at least 0x80 in valid UTF-8, so testing it below 0xA0 is enough.
    if (c == 0xc2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) < 0xa0) return true;
  }
  return false;
}

// The train fixture with its station's name replaced by nome.
std::string treno_con_nome(const std::string& nome) {
  std::string t = test::leggi(fixtures / "treno.txt");
  // Replaces only the first "PARTENZA", whose 8 characters are its length. If find returned npos,
  // replace would throw std::out_of_range.
  return t.replace(t.find("PARTENZA"), 8, nome);
}

// Every file under d (names relative to it) with its bytes.
std::map<std::string, std::string> istantanea(const fs::path& d) {
  std::map<std::string, std::string> m;
  // Walks into subfolders too, so the files of a planted hidden folder are counted. Only regular
  // files are recorded, so a folder left empty would not show.
  for (const auto& v : fs::recursive_directory_iterator(d))
    if (v.is_regular_file()) m[fs::relative(v.path(), d).string()] = test::leggi(v.path());
  return m;
}

// An author's folder as an archive may unpack it: the line and train files,
// notes, and a hidden folder named like a run's working folder, with marker
// (its text) and the files piantati beside it. A compile of the author's two
// files into that folder must touch none of them and write the whole set.
test::esito_processo con_cartella_piantata(ambiente& a, const char* marker, const std::string& testo,
                                           const std::map<std::string, std::string>& piantati) {
  // mk1 holds both the inputs and the output, since --dir is d itself. A compile that acted on the
  // planted folder could then touch the author's files.
  const fs::path d = a.ingressi / "mk1";
  const fs::path p = d / ".tracciato-Ab12Cd";
  fs::create_directories(p);
  // The author's files get the names that the marker texts in the table rows list, Mio_linea.txt
  // and Mio_T-.txt.
  fs::copy_file(fixtures / "linea.txt", d / "Mio_linea.txt");
  fs::copy_file(fixtures / "treno.txt", d / "Mio_T-.txt");
  test::scrivi(d / "notes.txt", "x");
  test::scrivi(p / marker, testo);
  for (const auto& [n, v] : piantati) test::scrivi(p / n, v);
  // Taken after planting and before the compile, so the planted folder and its files are part of
  // what must stay the same.
  const auto prima = istantanea(d);
  auto e = test::esegui_tracciato({"compile", "--line", (d / "Mio_linea.txt").string(), "--train",
                                   (d / "Mio_T-.txt").string(), "--name", "S", "--train-number", "T",
                                   "--dir", d.string()},
                                  a.ingressi.percorso());
  auto dopo = istantanea(d);
  // Each file of the set must hold the new set's bytes and is then dropped, so what remains must
  // equal prima. For a missing file, dopo[n] makes an empty entry, which fails the comparison.
  for (const auto& n : set) {
    // Status -1 is one no row expects, so the row fails and reports this text in place of the
    // program's message.
    if (dopo[n] != nuovo_insieme().at(n)) return {-1, "", n + " is not the new set's"};
    dopo.erase(n);
  }
  if (dopo != prima) return {-1, "", "a file of the author's folder was touched"};
  return e;
}

TEST(Ostili, EveryCaseLeavesAWholeSetAndNothingElse) {
  // Five million digits, far more than the 2000-byte bound on what a row prints would allow if the
  // field were quoted whole.
  const std::string numero_enorme(5000000, '7');
  const std::string di_controllo = "\x1b]0;x\x07\x1b[2J\x7f\x9d";  // a title, a clear screen, DEL, a C1 OSC
  const struct caso {
    const char* nome;
    // fai runs the row against a fresh ambiente and returns the exit status and the two streams
    // that the loop below checks.
    std::function<test::esito_processo(ambiente&)> fai;
    // The exit status, or 128 plus the signal, as in_un_figlio reports it.
    int stato;
    const char* messaggio;  // in standard error
    dopo insieme;
  } casi[] = {
      {"a folder as input",
       [](ambiente& a) { return a.compile(a.ingressi.percorso(), fixtures / "treno.txt"); }, 2,
       "tracciato: error: --line: cannot read", dopo::vecchio},
      {"a FIFO as input, with no writer",
       [](ambiente& a) {
         ::mkfifo((a.ingressi / "fifo").c_str(), 0600);
         // A FIFO with no writer would block a plain open for reading, so the row finishes only if
         // the compile refuses the input without opening it that way.
         return a.compile(fixtures / "linea.txt", a.ingressi / "fifo");
       },
       2, "it is not a regular file", dopo::vecchio},
      {"a device as input",
       [](ambiente& a) { return a.compile("/dev/zero", fixtures / "treno.txt"); }, 2,
       "it is not a regular file", dopo::vecchio},
      {"a name Windows keeps for a device, refused here too",
       [](ambiente& a) {
         // Spelled out in full because ambiente::compile fixes the name to S.
         return test::esegui_tracciato({"compile", "--line", (fixtures / "linea.txt").string(), "--train",
                                        (fixtures / "treno.txt").string(), "--name", "con.txt", "--train-number",
                                        "T", "--dir", a.dir.percorso().string()},
                                       a.ingressi.percorso());
       },
       2, "--name \"con.txt\" may not contain < > : \" | ? * (Windows refuses them in file names)", dopo::vecchio},
      {"a colon in the train number",
       [](ambiente& a) {
         return test::esegui_tracciato({"compile", "--line", (fixtures / "linea.txt").string(), "--train",
                                        (fixtures / "treno.txt").string(), "--name", "S", "--train-number", "C:",
                                        "--dir", a.dir.percorso().string()},
                                       a.ingressi.percorso());
       },
       2, "--train-number \"C:\" may not contain", dopo::vecchio},
      {"a missing input",
       [](ambiente& a) { return a.compile(a.ingressi / "nowhere.txt", fixtures / "treno.txt"); }, 2,
       "--line: cannot open", dopo::vecchio},
      {"an input over 64 MiB",
       [](ambiente& a) {
         std::filesystem::copy_file(fixtures / "linea.txt", a.ingressi / "grande.txt");
         // resize_file pads the copy with zero bytes: (64 << 20) + 1 is 67,108,865 bytes, the
         // smallest size over 64 MiB.
         std::filesystem::resize_file(a.ingressi / "grande.txt", (std::uintmax_t{64} << 20) + 1);
         return a.compile(a.ingressi / "grande.txt", fixtures / "treno.txt");
       },
       2, "it is over 64 MiB", dopo::vecchio},
      {"an over-long number is quoted in part, with its length",
       [&numero_enorme](ambiente& a) {
         // The line holds one number of five million digits; the message must give the fault and
         // stay under the 2000-byte bound.
         test::scrivi(a.ingressi / "l.txt",
                      "[generale]\r\nlunghezza percorso, " + numero_enorme + "\r\n");
         return a.compile(a.ingressi / "l.txt", fixtures / "treno.txt");
       },
       2, "no binary file was written: the line could not be loaded (fault 25", dopo::vecchio},
      {"a huge number",
       [](ambiente& a) {
         // A number of 23 digits, longer than the 20 digits any unsigned 64-bit integer can reach;
         // the message must say that the earlier set is still in the folder.
         test::scrivi(a.ingressi / "l.txt",
                      "[generale]\r\nlunghezza percorso, 99999999999999999999999\r\n");
         return a.compile(a.ingressi / "l.txt", fixtures / "treno.txt");
       },
       2, "the earlier S_linea.dat, S_T.sim and S_T.dat are still in the folder", dopo::vecchio},
      {"NUL bytes in the train file: a recorded fault, the set written",
       [](ambiente& a) {
         // The count 25 makes std::string copy bytes past the NUL, where a plain char pointer
         // would stop. The 25 bytes end with the "\r\n" after x.
         test::scrivi(a.ingressi / "t.txt",
                      std::string("[generale]\r\nsabbia, 1\0x\r\n[fine]\r\n", 25));
         // Status 1 with dopo::scritto: the fault is recorded, yet the new set replaces the
         // earlier one.
         return a.compile(fixtures / "linea.txt", a.ingressi / "t.txt");
       },
       1, "", dopo::scritto},
      {"a recorded fault with --strict replaces nothing",
       [](ambiente& a) {
         return a.compile(fixtures / "linea.txt", fixtures / "treno_segnale_doppio.txt",
                          {"--strict"});
       },
       1, "--strict: a fault was recorded, so no binary file was replaced", dopo::vecchio},
      {"a name that leaves the folder",
       [](ambiente& a) {
         return test::esegui_tracciato(
             {"compile", "--line", (fixtures / "linea.txt").string(), "--train",
              (fixtures / "treno.txt").string(), "--name", "../S", "--train-number", "T", "--dir",
              a.dir.percorso().string()},
             a.ingressi.percorso());
       },
       2, "must be a plain name", dopo::vecchio},
      {"a --name too long for a file name is refused before anything is written",
       [](ambiente& a) {
         // A name of 300 bytes, more than the 255 bytes a file name may hold.
         return test::esegui_tracciato(
             {"compile", "--line", (fixtures / "linea.txt").string(), "--train",
              (fixtures / "treno.txt").string(), "--name", std::string(300, 'n'), "--train-number", "T",
              "--dir", a.dir.percorso().string()},
             a.ingressi.percorso());
       },
       2, "a file name holds at most 255 bytes", dopo::vecchio},
      {"control bytes in a file: the excerpt of the compile shows them escaped",
       [&di_controllo](ambiente& a) {
         // The control bytes follow the 1 of the number, so loading fails on that field. The
         // excerpt must show each control byte as \xNN and keep the printable ones as they are.
         test::scrivi(a.ingressi / "l.txt", "[generale]\r\nlunghezza percorso, 1" + di_controllo + "\r\n");
         return a.compile(a.ingressi / "l.txt", fixtures / "treno.txt");
       },
       2, "  lunghezza percorso, 1\\x1b]0;x\\x07\\x1b[2J\\x7f\\x9d\n", dopo::vecchio},
      {"control bytes in a file: check and its hint show them escaped",
       [&di_controllo](ambiente& a) {
         // The comma cuts the name into two fields, "A" with the control bytes and "B"; the hint
         // of check must suggest joining them with a blank.
         test::scrivi(a.ingressi / "t.txt", treno_con_nome("A" + di_controllo + ",B"));
         auto e = test::esegui_tracciato(
             {"check", "--line", (fixtures / "linea.txt").string(), "--train", "t.txt"}, a.ingressi.percorso());
         // check writes to standard output; -1 marks a report that does not quote the name
         // escaped.
         if (e.uscita.find("\"A\\x1b]0;x\\x07\\x1b[2J\\x7f\\x9d\" is kept") == std::string::npos) e.stato = -1;
         // Copied into errori so the table's message check reads check's report.
         e.errori = e.uscita;
         return e;
       },
       1, "write \"A\\x1b]0;x\\x07\\x1b[2J\\x7f\\x9d B\"", dopo::vecchio},
      {"a station name of 10,000 characters cut at a comma: the warning quotes a part",
       [](ambiente& a) {
         // Ten thousand N's before the comma; the warning must quote only part of the name and
         // give its length, within the 2000-byte bound.
         test::scrivi(a.ingressi / "t.txt", treno_con_nome(std::string(10000, 'N') + ",B"));
         auto e = test::esegui_tracciato(
             {"check", "--line", (fixtures / "linea.txt").string(), "--train", "t.txt"}, a.ingressi.percorso());
         e.errori = e.uscita;
         return e;
       },
       1, "(10,000 characters) is kept", dopo::vecchio},
      {"a station name over 65,535 bytes: an error of check, a refusal of the compile",
       [](ambiente& a) {
         test::scrivi(a.ingressi / "t.txt", treno_con_nome(std::string(70000, 'N')));
         const auto c = test::esegui_tracciato(
             {"check", "--line", (fixtures / "linea.txt").string(), "--train", "t.txt", "--json"},
             a.ingressi.percorso());
         // If check does not end with status 2 and exactly one error, its result is returned as it
         // is, and the row fails on the status or the message. Only then does the compile run,
         // which must refuse the name.
         if (c.stato != 2 || nlohmann::json::parse(c.uscita)["errors"] != 1) return c;
         return a.compile(fixtures / "linea.txt", a.ingressi / "t.txt");
       },
       2, "the scenario file holds at most 65535", dopo::vecchio},
      {"a name with no Windows-1252 form",
       [](ambiente& a) {
         return test::esegui_tracciato(
             {"compile", "--line", (fixtures / "linea.txt").string(), "--train",
              (fixtures / "treno.txt").string(), "--name", "S", "--train-number", "\xce\xa9",
              "--dir", a.dir.percorso().string()},
             a.ingressi.percorso());
       },
       2, "Windows-1252", dopo::vecchio},
      {"--dir naming a regular file",
       [](ambiente& a) {
         return test::esegui_tracciato(
             {"compile", "--line", (fixtures / "linea.txt").string(), "--train",
              (fixtures / "treno.txt").string(), "--name", "S", "--train-number", "T", "--dir",
              (fixtures / "linea.txt").string()},
             a.ingressi.percorso());
       },
       2, "is not a folder", dopo::vecchio},
      {"usage errors of the command line",
       [](ambiente& a) {
         // Each command line runs in dir, so a stray file that any of them wrote would fail the
         // listing check. Each run must end with status 2 and a message starting "tracciato:
         // error: ".
         for (const auto& args : std::vector<std::vector<std::string>>{
                  {"--frobnicate"}, {"compile", "--name", "S"}, {"--dir"}, {"compile", "--json"}}) {
           const auto e = test::esegui_tracciato(args, a.dir.percorso());
           if (e.stato != 2 || !e.errori.starts_with("tracciato: error: ")) return e;
         }
         // Reached only if all four pass; the result is made up so the row's status and message
         // checks have something to match.
         return test::esito_processo{2, "", "tracciato: error: all four"};
       },
       2, "tracciato: error: all four", dopo::vecchio},
      {"a rename that fails: the target is a folder",
       [](ambiente& a) {
         // A folder standing where S_T.sim goes makes the rename onto that name fail.
         fs::remove(a.dir / "S_T.sim");
         fs::create_directory(a.dir / "S_T.sim");
         auto e = a.compile_buono();
         // The earlier text is put back after the compile, so the checks at the end of the row see
         // the other two files as the compile left them.
         fs::remove(a.dir / "S_T.sim");
         test::scrivi(a.dir / "S_T.sim", "earlier S_T.sim");
         return e;
       },
       2, "cannot replace", dopo::vecchio},
      {"a rename that fails midway: what was moved goes back",
       [](ambiente& a) {
         // The hook gets the index of each rename before it happens. At index 2 it throws after
         // the renames of index 0 and 1 are done, so the compile must move those two files back.
         prima_di_rinominare = [](std::size_t i) {
           if (i == 2)
             throw std::system_error(EIO, std::generic_category(), "cannot replace S_T.dat");
         };
         // Status 0 stays only if no exception comes out of the compile.
         test::esito_processo e{0, "", ""};
         try {
           compila_qui(a);
         } catch (const std::system_error& x) {
           e = {2, "", x.what()};
         }
         // Reset whether or not it fired: it is global, and the later rows and tests run in this
         // same process.
         prima_di_rinominare = nullptr;
         return e;
       },
       2, "cannot replace S_T.dat", dopo::vecchio},
      {"a kill between two renames: the next run finishes them",
       [](ambiente& a) {
         // Run in a child because SIGKILL cannot be caught and would end the test process. The
         // hook is set inside the child, so the parent's hook stays unset.
         const int stato = in_un_figlio([&a] {
           prima_di_rinominare = [](std::size_t i) {
             if (i == 1) ::raise(SIGKILL);
           };
           compila_qui(a);
         });
         // Killed with the line data file moved and the other two not yet.
         if (test::leggi(a.dir / "S_T.sim") != "earlier S_T.sim" ||
             test::leggi(a.dir / "S_linea.dat") == "earlier S_linea.dat")
           return test::esito_processo{-1, "", "not killed between the renames"};
         // Run in the parent on the folder, riprendi_insiemi must find the half-moved set and
         // finish it, so all three files end as the new set.
         riprendi_insiemi(a.dir.percorso(), insieme_scenario);
         return test::esito_processo{stato, "", ""};
       },
       128 + SIGKILL, "", dopo::nuovo},
      {"a kill before the set is complete: the next run removes it",
       [](ambiente& a) {
         const int stato = in_un_figlio([&a] {
           // A set begun by hand: S_T.sim is written as "half" at the set's own path, then the
           // child dies before the set is complete.
           insieme_file insieme(a.dir.percorso(), insieme_scenario);
           test::scrivi(insieme.percorso("S_T.sim"), "half");
           ::raise(SIGKILL);
         });
         // The recovery must remove the unfinished set and leave the earlier files as they were.
         riprendi_insiemi(a.dir.percorso(), insieme_scenario);
         return test::esito_processo{stato, "", ""};
       },
       128 + SIGKILL, "", dopo::vecchio},
      {"a hidden folder planted where the output goes, whose undo would remove the author's files",
       [](ambiente& a) {
         // The marker's text names the author's three files. The compile must leave them all,
         // write its set, and warn that it did not make the folder.
         return con_cartella_piantata(a, "annulla", "-Mio_linea.txt\n-notes.txt\n-Mio_T-.txt\nfine\n",
                                      {});
       },
       0, "mk1/.tracciato-Ab12Cd: warning: left alone: tracciato did not make this folder",
       dopo::vecchio},
      {"a hidden folder planted where the output goes, whose move would put its own files in place",
       [](ambiente& a) {
         // The marker names Mio_T-.txt and S_T.dat, and the folder holds planted copies of both.
         // Acting on it would overwrite the author's train file and put "planted" into the set.
         return con_cartella_piantata(a, "completo", "+Mio_T-.txt\n+S_T.dat\nfine\n",
                                      {{"Mio_T-.txt", "planted"}, {"S_T.dat", "planted"}});
       },
       0, "mk1/.tracciato-Ab12Cd: warning: left alone: tracciato did not make this folder",
       dopo::vecchio},
      {"view: a train file whose path is not UTF-8 is named escaped in the page",
       [](ambiente& a) {
         // The name holds the byte \xE9 alone, which is not valid UTF-8. The page must name the
         // file with that byte written as the text \xE9.
         fs::copy_file(fixtures / "treno.txt", a.ingressi / "tr\xE9no-.txt");
         auto e = test::esegui_tracciato({"view", "--line", (fixtures / "linea.txt").string(), "--train",
                                          "tr\xE9no-.txt", "--train-number", "T", "-o", "pagina.html"},
                                         a.ingressi.percorso());
         // -1 marks a page that names the file some other way. A view that fails keeps its own
         // status, and the row fails on it.
         if (e.stato == 0 && test::leggi(a.ingressi / "pagina.html").find("tr\\xE9no-.txt") == std::string::npos)
           return test::esito_processo{-1, "", "the page does not name the train file"};
         return e;
       },
       0, "", dopo::vecchio},
      {"view: a folder whose path is not UTF-8 is named escaped in the page",
       [](ambiente& a) {
         const fs::path d = a.ingressi / "usc\xEEta";
         fs::create_directory(d);
         // The new set, written into a folder whose name holds a byte that is not valid UTF-8.
         for (const auto& n : set) test::scrivi(d / n, nuovo_insieme().at(n));
         auto e = test::esegui_tracciato({"view", "--dir", d.string(), "--name", "S", "--train-number", "T",
                                          "-o", "pagina.html"},
                                         a.ingressi.percorso());
         if (e.stato == 0 && test::leggi(a.ingressi / "pagina.html").find("usc\\xEEta") == std::string::npos)
           return test::esito_processo{-1, "", "the page does not name the folder"};
         return e;
       },
       0, "", dopo::vecchio},
      {"view: a FIFO, or a link to a device, as the line data file is refused",
       [](ambiente& a) {
         const fs::path d = a.ingressi.percorso();
         // The new set is written into ingressi itself; then S_linea.dat is replaced first by a
         // FIFO, then by a link to /dev/null.
         for (const auto& n : set) test::scrivi(d / n, nuovo_insieme().at(n));
         fs::remove(d / "S_linea.dat");
         ::mkfifo((d / "S_linea.dat").c_str(), 0600);
         auto e = test::esegui_tracciato(
             {"view", "--dir", d.string(), "--name", "S", "--train-number", "T", "-o", "pagina.html"}, d);
         fs::remove(d / "S_linea.dat");
         fs::create_symlink("/dev/null", d / "S_linea.dat");
         const auto f = test::esegui_tracciato(
             {"view", "--dir", d.string(), "--name", "S", "--train-number", "T", "-o", "pagina.html"}, d);
         // Both runs must fail alike and name S_linea.dat, and no page may be written; the FIFO
         // run is returned for the row's own checks.
         if (f.stato != e.stato || f.errori.find("S_linea.dat") == std::string::npos ||
             fs::exists(d / "pagina.html"))
           return test::esito_processo{-1, "", "the device: " + f.errori};
         return e;
       },
       2, "S_linea.dat: it is not a regular file", dopo::vecchio},
      {"SIGTERM mid-run removes the working folder and ends by the signal",
       [](ambiente& a) {
         return test::esito_processo{in_un_figlio([&a] {
                                       // The signal cleanup is set up first, so the SIGTERM raised
                                       // after S_T.sim is half written runs it. The working folder
                                       // must be gone, and the process must still end by SIGTERM,
                                       // 128 + 15.
                                       pulizia_ai_segnali();
                                       insieme_file insieme(a.dir.percorso(), insieme_scenario);
                                       test::scrivi(insieme.percorso("S_T.sim"), "half");
                                       ::raise(SIGTERM);
                                     }),
                                     "", ""};
       },
       128 + SIGTERM, "", dopo::vecchio},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh ambiente for each row, so each row starts from the earlier set alone.
    ambiente a;
    const auto e = c.fai(a);
    EXPECT_EQ(e.stato, c.stato) << e.errori;
    // An empty messaggio always matches, since find("") returns 0.
    EXPECT_NE(e.errori.find(c.messaggio), std::string::npos) << e.errori;
    // Both streams together, so a message that quotes an input whole fails here, e.g. in the
    // five-million-digit row.
    EXPECT_LT(e.errori.size() + e.uscita.size(), 2000u) << "a message that grows with the input";
    // No byte of an input reaches the terminal as a control character.
    EXPECT_FALSE(con_controlli(e.errori)) << e.errori;
    EXPECT_FALSE(con_controlli(e.uscita)) << e.uscita;
    EXPECT_EQ(a.dir.elenco(), set);  // no working folder, no temporary file left
    for (const auto& n : set) {
      const std::string v = test::leggi(a.dir / n);
      // vecchio and nuovo compare exact bytes; the last branch, scritto, asks only that the
      // earlier text is gone.
      if (c.insieme == dopo::vecchio) {
        EXPECT_EQ(v, "earlier " + n) << n;
      } else if (c.insieme == dopo::nuovo) {
        EXPECT_EQ(v, nuovo_insieme().at(n)) << n;
      } else {
        EXPECT_NE(v, "earlier " + n) << n;
      }
    }
  }
}

// The quote of an over-long field: its first characters and its length.
TEST(Ostili, AnOverLongFieldIsQuotedWithItsLength) {
  ambiente a;
  // The field is five million sevens and an x, 5,000,001 characters, which the message writes with
  // thousands commas.
  test::scrivi(a.ingressi / "l.txt",
               "[generale]\r\nlunghezza percorso, " + std::string(5000000, '7') + "x\r\n");
  const auto e = a.compile(a.ingressi / "l.txt", fixtures / "treno.txt", {"--json"});
  EXPECT_EQ(e.stato, 2);
  const auto j = nlohmann::json::parse(e.uscita);
  // The quote is the first 60 characters of the field, then an ellipsis, then the length.
  EXPECT_NE(j["message"].get<std::string>().find("found \"" + std::string(60, '7') +
                                                 "…\" (5,000,001 characters)"),
            std::string::npos)
      << j["message"];
  // With --json, the object on standard output must also have a non-null error member.
  EXPECT_NE(j["error"], nullptr);
}

// An author's file rewritten on request (fmt --in-place, check --fix
// --in-place, fmt -o over a file that exists) keeps what it is to its
// author: its permissions, its links, and its text when it cannot be
// replaced so. Each row prepares the file, rewrites it, and states the exit
// status, a part of the message and what must hold afterwards.
TEST(Ostili, RewritingAnAuthorsFileKeepsWhatItIs) {
  // A train file that fmt lays out anew and check --fix mends: blanks out of
  // place, and a keyword one letter short.
  const std::string treno = [] {
    std::string t = test::leggi(fixtures / "treno.txt");
    // "numero vetture, 3" is 17 characters; the four added blanks give fmt something to lay out,
    // and the text still reads the same.
    return t.replace(t.find("numero vetture, 3"), 17, "numero vetture,     3");
  }();
  std::string da_correggere = treno;
  // "segnale," is 8 characters. "segnal," is the keyword one letter short, which check --fix mends
  // back, giving treno exactly.
  da_correggere.replace(da_correggere.find("segnale,"), 8, "segnal,");
  // The permission bits only, masked, so comparisons ignore the file type.
  const auto modo = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::mask; };
  const auto fmt = [](const fs::path& f) { return std::vector<std::string>{"fmt", f.string(), "--in-place"}; };
  using fs::perms;
  const struct caso {
    const char* nome;
    // prepara makes the row's files in the folder; comando turns the returned path into the
    // command line.
    std::function<fs::path(const fs::path& d)> prepara;  // returns the path the command is given
    std::function<std::vector<std::string>(const fs::path&)> comando;
    int stato;
    const char* messaggio;  // in standard error
    std::function<void(const fs::path& d)> dopo;
  } casi[] = {
      {"a private file stays private",
       [&](const fs::path& d) {
         test::scrivi(d / "t.txt", treno);
         fs::permissions(d / "t.txt", perms::owner_read | perms::owner_write);
         return d / "t.txt";
       },
       fmt, 0, "laid out",
       [&](const fs::path& d) {
         EXPECT_NE(test::leggi(d / "t.txt"), treno);
         EXPECT_EQ(modo(d / "t.txt"), perms::owner_read | perms::owner_write);
       }},
      {"a file others may read stays so, with check --fix too",
       [&](const fs::path& d) {
         test::scrivi(d / "t.txt", da_correggere);
         fs::permissions(d / "t.txt", perms::owner_all | perms::group_read | perms::others_read);
         return d / "t.txt";
       },
       [](const fs::path& f) {
         // check needs a line file too, so the fixture is copied beside the train file in the
         // row's folder.
         fs::copy_file(fixtures / "linea.txt", f.parent_path() / "l.txt");
         return std::vector<std::string>{"check", "--line", (f.parent_path() / "l.txt").string(), "--train",
                                         f.string(), "--fix", "--in-place"};
       },
       1, "(1 fix)",
       [&](const fs::path& d) {
         // The mended file equals treno exactly: the fix puts back "segnale," and changes nothing
         // else, layout included.
         EXPECT_EQ(test::leggi(d / "t.txt"), treno);
         EXPECT_EQ(modo(d / "t.txt"), perms::owner_all | perms::group_read | perms::others_read);
       }},
      {"a read-only file is refused and left as it is",
       [&](const fs::path& d) {
         test::scrivi(d / "t.txt", treno);
         // No write permission for anyone; the file's text and its mode must both come out
         // unchanged.
         fs::permissions(d / "t.txt", perms::owner_read | perms::group_read | perms::others_read);
         return d / "t.txt";
       },
       fmt, 2, "it is read-only; make it writable, or write to another file",
       [&](const fs::path& d) {
         EXPECT_EQ(test::leggi(d / "t.txt"), treno);
         EXPECT_EQ(modo(d / "t.txt"), perms::owner_read | perms::group_read | perms::others_read);
       }},
      {"a read-only output of fmt -o is refused",
       [&](const fs::path& d) {
         test::scrivi(d / "t.txt", treno);
         test::scrivi(d / "out.txt", "mine");
         // out.txt may only be read by its owner, so writing to it with fmt -o must be refused and
         // "mine" kept.
         fs::permissions(d / "out.txt", perms::owner_read);
         return d / "t.txt";
       },
       [](const fs::path& f) {
         return std::vector<std::string>{"fmt", f.string(), "-o", (f.parent_path() / "out.txt").string()};
       },
       2, "read-only", [](const fs::path& d) { EXPECT_EQ(test::leggi(d / "out.txt"), "mine"); }},
      {"a symbolic link stays a link, and the file it leads to is laid out",
       [&](const fs::path& d) {
         fs::create_directory(d / "vero");
         test::scrivi(d / "vero" / "t.txt", treno);
         fs::permissions(d / "vero" / "t.txt", perms::owner_read | perms::owner_write);
         // The link holds a relative target, vero/t.txt, resolved from the folder the link is in.
         fs::create_symlink("vero/t.txt", d / "link.txt");
         return d / "link.txt";
       },
       fmt, 0, "laid out",
       [&](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.txt"));
         EXPECT_EQ(fs::read_symlink(d / "link.txt"), "vero/t.txt");
         EXPECT_NE(test::leggi(d / "vero" / "t.txt"), treno);
         EXPECT_EQ(modo(d / "vero" / "t.txt"), perms::owner_read | perms::owner_write);
         // Only t.txt stays in vero: no temporary file or copy is left beside the file the link
         // leads to.
         EXPECT_EQ(test::cartella_temporanea::elenco_di(d / "vero"), std::vector<std::string>{"t.txt"});
       }},
      {"a file with another hard link is refused, and both keep the text",
       [&](const fs::path& d) {
         test::scrivi(d / "t.txt", treno);
         // altro.txt becomes a second name for the same file, so its link count is 2.
         fs::create_hard_link(d / "t.txt", d / "altro.txt");
         return d / "t.txt";
       },
       fmt, 2, "2 hard links",
       [&](const fs::path& d) {
         EXPECT_EQ(test::leggi(d / "t.txt"), treno);
         // Still 2: the file was neither replaced by a new one nor unlinked, so both names still
         // lead to one file with the unchanged text.
         EXPECT_EQ(fs::hard_link_count(d / "altro.txt"), 2u);
       }},
      {"a link that leads nowhere is refused, and nothing is made where it leads",
       [&](const fs::path& d) {
         // The link leads to manca.txt, which does not exist; fmt -o given the link must not
         // create that file.
         fs::create_symlink("manca.txt", d / "link.txt");
         test::scrivi(d / "t.txt", treno);
         return d / "t.txt";
       },
       [](const fs::path& f) {
         return std::vector<std::string>{"fmt", f.string(), "-o", (f.parent_path() / "link.txt").string()};
       },
       2, "which does not exist", [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "manca.txt")); }},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each row gets its own folder.
    cartella_temporanea d;
    const fs::path f = c.prepara(d.percorso());
    const auto e = test::esegui_tracciato(c.comando(f), d.percorso());
    EXPECT_EQ(e.stato, c.stato) << e.errori;
    EXPECT_NE(e.errori.find(c.messaggio), std::string::npos) << e.errori;
    c.dopo(d.percorso());
    // Nothing left beside the file but what the row made.
    for (const auto& n : d.elenco()) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
  }
}

// The built-in run never overwrites an author's edit of its text files,
// unless told to.
TEST(Ostili, TheBuiltInRunOverEditedSources) {
  cartella_temporanea d;
  // sources writes the built-in text files into the folder, the ones the built-in run reads.
  ASSERT_EQ(test::esegui_tracciato({"sources", "--dir", d.percorso().string()}, d.percorso()).stato,
            0);
  const fs::path linea = d / "VessolantaC_OrmelaC_linea.txt";
  // An added line makes the file differ from its built-in text.
  const std::string modificata = test::leggi(linea) + "; an edit\r\n";
  test::scrivi(linea, modificata);
  const auto prima = d.elenco();

  // No command word: the built-in run, with --json so that standard output holds a JSON object
  // with an error member.
  auto e = test::esegui_tracciato({"--dir", d.percorso().string(), "--json"}, d.percorso());
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.errori.find("tracciato: error: " + linea.string() + " differs"), std::string::npos)
      << e.errori;
  EXPECT_NE(e.errori.find("--force"), std::string::npos);
  EXPECT_NE(nlohmann::json::parse(e.uscita)["error"], nullptr);
  EXPECT_EQ(test::leggi(linea), modificata);
  // The refusal adds and removes nothing in the folder.
  EXPECT_EQ(d.elenco(), prima);

  // Unedited files of those names are no obstacle, and are not written again;
  // --force replaces edits.
  const fs::path note = d / "VessolantaC_OrmelaC_4715_note.txt";
  // Inode numbers before and after: a file replaced by a new one renamed into place gets another
  // inode, so an unchanged st_ino shows the note file was not written that way.
  struct stat prima_note;
  ASSERT_EQ(::stat(note.c_str(), &prima_note), 0);
  e = test::esegui_tracciato({"--dir", d.percorso().string(), "--force"}, d.percorso());
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_FALSE(fs::exists(linea));  // read back and deleted, as the run does
  struct stat dopo_note;
  ASSERT_EQ(::stat(note.c_str(), &dopo_note), 0);
  EXPECT_EQ(dopo_note.st_ino, prima_note.st_ino) << "an unedited file was written again";
}

// The two documents are one set, as the binaries are: a run killed between
// their renames leaves them to the next run, which finishes them; a compile
// in that folder does too.
TEST(Ostili, TheDocumentsAreOneSet) {
  const fs::path prova = fixtures / "documenti";
  cartella_temporanea d;
  test::scrivi(d / "Prova_7_scheda_treno.txt", "old card");
  test::scrivi(d / "Prova_7_rallentamenti.txt", "old order");
  // Run in a child because the hook raises SIGKILL at the second rename, after the first of the
  // two documents is in place.
  const int stato = in_un_figlio([&] {
    scenario s;
    s.nome_scenario = "Prova";
    s.numero_treno = "7";
    const std::string treno = test::leggi(prova / "Prova_7-.txt");
    // The three fields of each source are its name, its text and an empty third field.
    memorizza_dati(s, {"l", test::leggi(prova / "Prova_linea.txt"), ""}, {"t", treno, ""});
    opzioni_documenti o;
    o.numero_treno = "7";
    std::vector<std::string> avvisi;
    prima_di_rinominare = [](std::size_t i) {
      if (i == 1) ::raise(SIGKILL);
    };
    scrivi_documenti(s, treno, o, d.percorso(), {}, avvisi);
  });
  ASSERT_EQ(stato, 128 + SIGKILL);
  // The card is new and the order is still old: the kill fell between the two renames, as the test
  // needs.
  ASSERT_NE(test::leggi(d / "Prova_7_scheda_treno.txt"), "old card") << "not killed between the renames";
  ASSERT_EQ(test::leggi(d / "Prova_7_rallentamenti.txt"), "old order");
  // A compile of another scenario there finishes the set it finds.
  const auto e = test::esegui_tracciato({"compile", "--line", (fixtures / "linea.txt").string(), "--train",
                                         (fixtures / "treno.txt").string(), "--name", "S", "--train-number", "T",
                                         "--dir", d.percorso().string()},
                                        d.percorso());
  EXPECT_EQ(e.stato, 0) << e.errori;
  // No warning: tracciato made this unfinished set itself, unlike the planted folders of the table
  // test.
  EXPECT_EQ(e.errori.find("warning"), std::string::npos) << e.errori;
  EXPECT_NE(test::leggi(d / "Prova_7_rallentamenti.txt"), "old order");
  // The order now holds a "|", which "old order" does not, so it is the finished document.
  EXPECT_TRUE(test::leggi(d / "Prova_7_rallentamenti.txt").find("|") != std::string::npos);
  // No working folder is left after the compile.
  for (const auto& n : d.elenco()) EXPECT_FALSE(n.starts_with(".tracciato-")) << n;
}

// `sources` keeps the same promise, with the same words: an edited file of
// the built-in names is replaced with --force only, and then whole.
TEST(Ostili, SourcesOverEditedSources) {
  cartella_temporanea d;
  ASSERT_EQ(test::esegui_tracciato({"sources", "--dir", d.percorso().string()}, d.percorso()).stato, 0);
  const fs::path linea = d / "VessolantaC_OrmelaC_linea.txt";
  const std::string originale = test::leggi(linea);
  test::scrivi(linea, originale + "; an edit\r\n");
  // A snapshot of every file, so the refused run is shown to change nothing at all, not only the
  // edited file.
  const auto prima = istantanea(d.percorso());

  auto e = test::esegui_tracciato({"sources", "--dir", d.percorso().string()}, d.percorso());
  EXPECT_EQ(e.stato, 2);
  EXPECT_NE(e.errori.find(linea.string() + " differs"), std::string::npos) << e.errori;
  EXPECT_NE(e.errori.find("--force"), std::string::npos) << e.errori;
  EXPECT_EQ(istantanea(d.percorso()), prima);

  e = test::esegui_tracciato({"sources", "--dir", d.percorso().string(), "--force"}, d.percorso());
  EXPECT_EQ(e.stato, 0) << e.errori;
  // With --force the edited file gets its built-in text back whole, with the added line gone.
  EXPECT_EQ(test::leggi(linea), originale);
}

}  // namespace
}  // namespace tracciato
