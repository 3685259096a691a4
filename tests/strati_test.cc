// The floors of the code, the one door to the operating system, and the
// commands the driver's alone.
//
// Floors, low to high: a file includes from its own folder and from folders
// on lower floors only, never from a higher floor nor from another folder of
// its own floor (the tools know nothing of each other; what combines them is
// the driver's or the studio's). No circle of folders can then form, and the
// folders' include graph is checked for one besides. Only platform/ calls
// the operating system, and only driver/ (and platform/) prints on the
// standard streams or ends the process.
//
// Test files: a test (*_test.cc) may drive the whole program, so its
// includes are not read, and neither are its calls of the system (a test
// makes its folders and files as it likes). The helpers of the tests live in
// tests/, which no file of the program includes. bench/ and fuzz/ stand on
// the whole program, as the tests do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tracciato {
namespace {

namespace fs = std::filesystem;

const std::vector<std::vector<std::string>> piani = {
    {"platform"},
    {"model"},
    {"regole"},  // the rules every tool shares, the loader's among them
    {"loader"},
    {"compactor", "sources"},
    {"checker", "decompiler", "documenti", "viewer"},
    {"lsp"},
    {"driver", "studio"},
};
// Folders of code outside the program's floors.
const std::set<std::string> fuori = {"tests", "bench", "fuzz"};

// Includes on their way out, each taken away by work under way elsewhere;
// nothing may be added here.
const std::set<std::pair<std::string, std::string>> in_uscita = {};

int piano_di(const std::string& cartella) {
  for (size_t i = 0; i < piani.size(); ++i)
    if (std::find(piani[i].begin(), piani[i].end(), cartella) != piani[i].end()) return static_cast<int>(i);
  return -1;
}

bool di_prova(const std::string& nome) { return nome.ends_with("_test.cc"); }

struct file_sorgente {
  std::string cartella, nome;  // "viewer", "vista.cc"
  fs::path percorso;
  std::string relativo() const { return cartella + "/" + nome; }
};

// Every .cc and .h of the program's folders and of tests/, bench/ and fuzz/,
// less the test files.
std::vector<file_sorgente> sorgenti(std::set<std::string>* cartelle_trovate = nullptr) {
  const fs::path radice = TRACCIATO_SOURCE_DIR;
  std::vector<file_sorgente> v;
  for (const auto& c : fs::directory_iterator(radice)) {
    if (!c.is_directory() || c.path().filename().string().starts_with(".") ||
        c.path().filename().string().starts_with("build"))
      continue;
    const std::string cartella = c.path().filename().string();
    for (const auto& f : fs::directory_iterator(c.path())) {
      const std::string nome = f.path().filename().string();
      const std::string estensione = f.path().extension().string();
      if (!f.is_regular_file() || (estensione != ".cc" && estensione != ".h")) continue;
      if (cartelle_trovate != nullptr) cartelle_trovate->insert(cartella);
      if (!di_prova(nome)) v.push_back({cartella, nome, f.path()});
    }
  }
  std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.relativo() < b.relativo(); });
  return v;
}

std::string leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The folder an include line names: "checker" for #include "checker/vista.h".
struct inclusione {
  int riga;
  std::string percorso;  // checker/vista.h
  std::string cartella;  // checker
};

std::vector<inclusione> inclusioni(const std::string& testo) {
  static const std::regex include(R"re(^\s*#\s*include\s*"(([a-z_]+)/[^"]+)")re");
  std::vector<inclusione> v;
  std::istringstream in(testo);
  int n = 0;
  for (std::string riga; std::getline(in, riga);) {
    ++n;
    std::smatch m;
    if (std::regex_search(riga, m, include)) v.push_back({n, m[1], m[2]});
  }
  return v;
}

TEST(Strati, EveryFolderOfCodeHasItsFloor) {
  std::set<std::string> trovate;
  sorgenti(&trovate);
  EXPECT_TRUE(trovate.count("driver") && trovate.count("platform"));  // the tree was found
  for (const std::string& c : trovate)
    EXPECT_TRUE(piano_di(c) >= 0 || fuori.count(c)) << c << "/ holds code but has no floor in tests/strati_test.cc";
}

TEST(Strati, IncludesGoOnlyDownTheFloors) {
  std::map<std::string, std::set<std::string>> archi;  // folder -> folders it includes from
  for (const file_sorgente& f : sorgenti()) {
    const int mio = piano_di(f.cartella);
    for (const inclusione& i : inclusioni(leggi(f.percorso))) {
      if (i.cartella == f.cartella) continue;
      archi[f.cartella].insert(i.cartella);
      if (fuori.count(f.cartella) && f.cartella != "tests") continue;  // bench/, fuzz/: the whole program
      const std::string dove = f.relativo() + ":" + std::to_string(i.riga) + ": #include \"" + i.percorso + "\"";
      if (i.cartella == "tests") {
        ADD_FAILURE() << dove << ": the tests' helpers are for tests alone";
        continue;
      }
      if (f.cartella == "tests") continue;  // a helper of the tests may use any of the program
      const int suo = piano_di(i.cartella);
      if (suo < 0) {
        ADD_FAILURE() << dove << ": " << i.cartella << "/ is on no floor";
      } else if (in_uscita.count({f.relativo(), i.percorso})) {
        continue;
      } else if (suo > mio) {
        ADD_FAILURE() << dove << ": up from floor " << mio << " (" << f.cartella << ") to floor " << suo;
      } else if (suo == mio) {
        ADD_FAILURE() << dove << ": across floor " << mio << ", from " << f.cartella << "/ to " << i.cartella << "/";
      }
    }
  }
  EXPECT_FALSE(archi.empty());

  // No circle among folders: a depth-first walk finds no edge back to a
  // folder still on its path.
  std::map<std::string, int> stato;  // 1 on the path, 2 done
  std::vector<std::string> cammino;
  std::function<void(const std::string&)> visita = [&](const std::string& c) {
    stato[c] = 1;
    cammino.push_back(c);
    for (const std::string& d : archi[c]) {
      if (stato[d] == 1) {
        std::string giro;
        for (auto it = std::find(cammino.begin(), cammino.end(), d); it != cammino.end(); ++it) giro += *it + " -> ";
        ADD_FAILURE() << "a circle of folders: " << giro << d;
      } else if (stato[d] == 0) {
        visita(d);
      }
    }
    cammino.pop_back();
    stato[c] = 2;
  };
  for (const auto& [c, _] : archi)
    if (stato[c] == 0) visita(c);
}

// The text of a source with its comments and its string and character
// literals (raw ones too) blanked, so that only code is searched.
std::string solo_codice(const std::string& t) {
  std::string s = t;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') s[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t f = std::min(s.size(), s.find("*/", i + 2) == std::string::npos ? s.size() : s.find("*/", i + 2) + 2);
      for (; i < f; ++i)
        if (s[i] != '\n') s[i] = ' ';
    } else if (s[i] == 'R' && i + 1 < s.size() && s[i + 1] == '"' &&
               (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_'))) {
      const size_t aperta = s.find('(', i + 2);
      const std::string chiusura = ")" + s.substr(i + 2, aperta - i - 2) + "\"";
      const size_t f = s.find(chiusura, aperta);
      const size_t fine = f == std::string::npos ? s.size() : f + chiusura.size();
      for (; i < fine; ++i)
        if (s[i] != '\n') s[i] = ' ';
    } else if (s[i] == '"' || (s[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      const char q = s[i++];
      while (i < s.size() && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\') s[i++] = ' ';
        if (i < s.size()) s[i++] = ' ';
      }
      ++i;
    } else {
      ++i;
    }
  }
  return s;
}

// What only platform/ may do: ask or change the file system, open, write or
// rename a file, take a stream of the system.
const std::regex& chiamata_di_sistema() {
  static const std::regex chiamata(
      // std::filesystem's operations (its types, std::filesystem::path, are anyone's).
      R"re((std::filesystem|\bfs)::(exists|is_regular_file|is_directory|is_symlink|is_fifo|is_other|is_empty|)re"
      R"re(status|symlink_status|file_size|last_write_time|create_director(y|ies)|create_(hard_|directory_)?symlink|)re"
      R"re(create_hard_link|remove|remove_all|rename|copy|copy_file|equivalent|absolute|canonical|weakly_canonical|)re"
      R"re(current_path|temp_directory_path|read_symlink|resize_file|permissions|space|directory_iterator|)re"
      R"re(recursive_directory_iterator)\b)re"
      // The C and POSIX calls, bare or from the global namespace.
      R"re(|(^|[^\w.>:])(::)?(open|openat|creat|fopen|freopen|fdopen|close|dup|dup2|dup3|write|pwrite|read|pread|)re"
      R"re(rename|renameat|unlink|unlinkat|remove|mkdir|mkdirat|rmdir|stat|lstat|fstat|fstatat|statx|mkdtemp|)re"
      R"re(mkstemp|tmpfile|popen|system|fork|execv|execvp|execve|kill|raise|signal|sigaction|flock|ftruncate|)re"
      R"re(fsync|chdir|getcwd|opendir|readdir|isatty|_dup|_dup2|_write|_open|_wopen|_wfopen|CreateFileW|)re"
      R"re(MoveFileExW|DeleteFileW)\s*\()re"
      R"re(|std::(fopen|freopen|rename|tmpfile|system)\s*\()re"
      // File streams and the headers of the system.
      R"re(|std::(ifstream|ofstream|fstream|filebuf)\b)re"
      R"re(|#\s*include\s*<(fstream|unistd\.h|fcntl\.h|dirent\.h|sys/[a-z]+\.h|windows\.h|io\.h)>)re");
  return chiamata;
}

TEST(Strati, OnlyThePlatformCallsTheSystem) {
  const std::regex& chiamata = chiamata_di_sistema();
  int letti = 0;
  for (const file_sorgente& f : sorgenti()) {
    if (f.cartella == "platform" || fuori.count(f.cartella)) continue;
    ++letti;
    const std::string codice = solo_codice(leggi(f.percorso));
    std::istringstream in(codice);
    int n = 0;
    for (std::string riga; std::getline(in, riga);) {
      ++n;
      std::smatch m;
      if (std::regex_search(riga, m, chiamata))
        ADD_FAILURE() << f.relativo() << ":" << n << ": " << m[0] << ": calls the system; only platform/ may";
    }
  }
  EXPECT_GT(letti, 50);
}

// The commands are the driver's: a library returns its results and leaves
// printing them, and the process's end, to its caller.
const std::regex& stampa_o_uscita() {
  static const std::regex r(
      R"re(std::(cout|cerr|clog)\b|(^|[^\w.>:])(::)?(printf|puts|fprintf|perror|exit|_Exit|quick_exit)\s*\()re"
      R"re(|std::(exit|_Exit|quick_exit)\s*\()re");
  return r;
}

TEST(Strati, OnlyTheDriverPrintsAndEndsTheProcess) {
  for (const file_sorgente& f : sorgenti()) {
    if (f.cartella == "driver" || f.cartella == "platform" || fuori.count(f.cartella)) continue;
    std::istringstream in(solo_codice(leggi(f.percorso)));
    int n = 0;
    for (std::string riga; std::getline(in, riga);) {
      ++n;
      std::smatch m;
      if (std::regex_search(riga, m, stampa_o_uscita()))
        ADD_FAILURE() << f.relativo() << ":" << n << ": " << m[0] << ": a command's part; it belongs in driver/";
    }
  }
  for (const auto& [riga, trovata] : {std::pair{"std::cout << x;", true}, {"std::exit(2);", true},
                                      {"  printf(\"%d\", n);", true}, {"std::snprintf(b, sizeof b, \"%d\", n);", false},
                                      {"out << x; // std::cerr", false}})
    EXPECT_EQ(std::regex_search(solo_codice(riga), stampa_o_uscita()), trovata) << riga;
}

// The search above finds what it must, in code only, and passes over what
// is only named.
TEST(Strati, TheSearchForSystemCallsSeesCodeOnly) {
  const struct {
    const char* riga;
    bool chiamata;
  } casi[] = {
      {"if (fs::exists(p)) {}", true},
      {"std::filesystem::create_directories(cartella);", true},
      {"for (fs::directory_iterator it(c, e), end; it != end;)", true},
      {"const int fd = ::open(nome, 0);", true},
      {"if (dup2(2, 1) < 0) {}", true},
      {"  write(fd, p, n);", true},
      {"std::ofstream f(p);", true},
      {"#include <unistd.h>", true},
      {"const char c = '\"'; if (fs::exists(p)) {}", true},
      {"std::filesystem::path p = cartella / nome;", false},
      {"// fs::remove(p)", false},
      {"const char* js = R\"x(t.remove(); write(1))x\";", false},
      {"const char* m = \"cannot open(2) it\";", false},
      {"in.read(b, n); o_.write(s, n); p->close();", false},
      {"v.erase(std::remove(v.begin(), v.end(), 0), v.end());", false},
      {"void scrivi_in(int fd);", false},
  };
  for (const auto& c : casi) {
    const std::string codice = solo_codice(c.riga);
    EXPECT_EQ(std::regex_search(codice, chiamata_di_sistema()), c.chiamata) << c.riga;
  }
}

}  // namespace
}  // namespace tracciato
