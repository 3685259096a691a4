// The set's protocol over a file system in memory: a run killed after any
// step of its commit, or of the undoing of a failed one, and the console
// events of Windows. Whatever happens, the next run's recovery leaves the
// whole old set or the whole new set, and no working folder.
#include "platform/insieme_comune.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "model/nomi_file.h"

namespace tracciato::insieme_comune {
namespace {

using contenuti = std::map<std::string, std::string>;

// A file system of one output folder ("") and the private folders in it.
// Files are shared by their hard links. After `vita` steps that change it
// the run is dead: from then on nothing it asks is done.
struct disco {
  struct file {
    std::string dati;
    uint64_t indice;
  };
  std::map<std::string, std::map<std::string, std::shared_ptr<file>>> cartelle{{"", {}}};
  std::map<std::string, uint64_t> indici_cartelle;
  uint64_t prossimo = 1;
};

class finto final : public primitive {
 public:
  finto(disco& d, int vita = -1) : d_(d), vita_(vita) {}

  bool senza_collegamenti = false;   // a file system without hard links
  int rinomina_che_fallisce = -1;    // the n-th rename of the set into place fails
  std::set<std::string> vive;        // private folders whose run is alive

  bool morto() const { return vita_ == 0; }

  std::error_code errore() const override { return std::make_error_code(e_); }
  // A run killed while it writes leaves the first half of the file.
  bool scrivi(std::string_view luogo, const std::string& nome, const std::string& testo) override {
    auto c = d_.cartelle.find(std::string(luogo));
    if (c == d_.cartelle.end() || c->second.count(nome) || (luogo.empty() && d_.cartelle.count(nome)))
      return fallisce(std::errc::file_exists);
    const bool muore = vita_ == 1;
    if (!passo()) return false;
    c->second[nome] = std::make_shared<disco::file>(disco::file{muore ? testo.substr(0, testo.size() / 2) : testo, d_.prossimo++});
    if (muore) vita_ = 0;
    return !muore;
  }
  bool leggi(std::string_view luogo, const std::string& nome, std::string& testo, std::size_t massimo) override {
    const auto f = trova(luogo, nome);
    if (morto() || !f || f->dati.size() > massimo) return false;
    testo = f->dati;
    return true;
  }
  bool guarda(std::string_view luogo, const std::string& nome, voce& v) override {
    v = voce{};
    if (morto()) return fallisce(std::errc::io_error);
    if (luogo.empty() && d_.cartelle.count(nome) && !nome.empty()) {
      v.presente = v.cartella = v.con_chiave = true;
      v.k = {1, 1000000 + d_.indici_cartelle[nome]};
    } else if (const auto f = trova(luogo, nome)) {
      v.presente = v.con_chiave = true;
      v.k = {1, f->indice};
    }
    return true;
  }
  bool identita_di(const std::string& privata, identita& id) override {
    if (morto() || !d_.cartelle.count(privata)) return fallisce(std::errc::no_such_file_or_directory);
    id.inode = d_.indici_cartelle[privata];
    return true;
  }
  bool collega(const std::string& nome, const std::string& privata, const std::string& vecchio) override {
    if (senza_collegamenti) return fallisce(std::errc::operation_not_supported);
    const auto f = trova("", nome);
    if (!f) return fallisce(std::errc::no_such_file_or_directory);
    if (!passo()) return false;
    if (trova(privata, vecchio)) return fallisce(std::errc::file_exists);
    d_.cartelle[privata][vecchio] = f;
    return true;
  }
  bool sposta(std::string_view da, const std::string& nome_da, std::string_view a, const std::string& nome_a) override {
    const auto f = trova(da, nome_da);
    if (!f) return fallisce(std::errc::no_such_file_or_directory);
    if (!da.empty() && a.empty() && rinomina_che_fallisce >= 0 && nome_da == nome_a && rinomina_che_fallisce-- == 0)
      return fallisce(std::errc::permission_denied);
    if (!passo()) return false;
    d_.cartelle[std::string(da)].erase(nome_da);
    d_.cartelle[std::string(a)][nome_a] = f;
    return true;
  }
  void cancella(std::string_view luogo, const std::string& nome) override {
    if (trova(luogo, nome) && passo()) d_.cartelle[std::string(luogo)].erase(nome);
  }
  bool rimuovi_se_vuota(const std::string& privata) override {
    const auto c = d_.cartelle.find(privata);
    if (privata.empty() || c == d_.cartelle.end() || !c->second.empty()) return fallisce(std::errc::directory_not_empty);
    if (!passo()) return false;
    d_.cartelle.erase(c);
    return true;
  }
  void rimuovi_privata(const std::string& privata) override {
    if (!privata.empty() && d_.cartelle.count(privata) && passo()) d_.cartelle.erase(privata);
  }
  std::vector<std::string> private_() override {
    std::vector<std::string> v;
    for (const auto& [n, _] : d_.cartelle)
      if (!morto() && n.starts_with(prefisso_privata)) v.push_back(n);
    return v;
  }
  bool prendi_privata(const std::string& privata) override { return !morto() && !vive.count(privata); }
  void lascia_privata(const std::string&) override {}
  std::filesystem::path cartella() const override { return "finta"; }

  // Makes a private folder, as a run's start does, with its proof.
  std::string nuova_privata() {
    const std::string nome = std::string(prefisso_privata) + std::to_string(d_.prossimo);
    d_.cartelle[nome];
    d_.indici_cartelle[nome] = d_.prossimo++;
    EXPECT_TRUE(prova_privata(*this, nome));
    return nome;
  }

 private:
  std::shared_ptr<disco::file> trova(std::string_view luogo, const std::string& nome) const {
    const auto c = d_.cartelle.find(std::string(luogo));
    if (c == d_.cartelle.end()) return nullptr;
    const auto f = c->second.find(nome);
    return f == c->second.end() ? nullptr : f->second;
  }
  bool fallisce(std::errc e) {
    e_ = e;
    return false;
  }
  // One step that changes the disk: false once the run is dead.
  bool passo() {
    if (vita_ == 0) return fallisce(std::errc::io_error);
    if (vita_ > 1) --vita_;
    else if (vita_ == 1) vita_ = 0;
    return true;
  }

  disco& d_;
  int vita_;
  std::errc e_{};
};

const std::vector<std::string> nomi = {"S_linea.dat", "S_T.sim", "S_T.dat"};
// S_T.sim has no old file: an undo must remove the new one it placed.
const contenuti vecchio = {{"S_linea.dat", "old S_linea.dat"}, {"S_T.dat", "old S_T.dat"}};
const contenuti nuovo = {{"S_linea.dat", "new S_linea.dat"}, {"S_T.sim", "new S_T.sim"}, {"S_T.dat", "new S_T.dat"}};

contenuti in_cartella(const disco& d) {
  contenuti c;
  for (const auto& [n, f] : d.cartelle.at("")) c[n] = f->dati;
  for (const auto& [n, _] : d.cartelle)
    if (!n.empty()) c[n] = "(folder)";
  return c;
}

// The old set in place and a run's new set whole in its private folder.
std::string prepara(disco& d) {
  finto f(d);
  for (const auto& [n, v] : vecchio) EXPECT_TRUE(f.scrivi("", n, v));
  const std::string privata = f.nuova_privata();
  for (const std::string& n : nomi) EXPECT_TRUE(f.scrivi(privata, n, "new " + n));
  return privata;
}

// The commit of a run that dies after vita steps (or never, at -1), a rename
// of its set failing where rinomina says. Returns whether it got to its end.
bool conferma(disco& d, const std::string& privata, int vita, int rinomina, bool senza_collegamenti) {
  finto f(d, vita);
  f.rinomina_che_fallisce = rinomina;
  f.senza_collegamenti = senza_collegamenti;
  esito_spostamento esito;
  try {
    sposta_insieme(f, privata, nomi, esito);
  } catch (const std::system_error&) {
    // The run would remove its folder, unless an old file is still aside.
    if (!esito.da_riprendere) f.rimuovi_privata(privata);
    return !f.morto();
  }
  chiudi_insieme(f, privata, nomi.size());
  return !f.morto();
}

TEST(InsiemeComune, AKillAfterAnyStepIsFinishedOrUndoneByTheNextRun) {
  for (const bool senza_collegamenti : {false, true}) {
    for (const int rinomina : {-1, 0, 1, 2}) {
      bool finito = false;
      for (int vita = 0; !finito && vita < 100; ++vita) {
        SCOPED_TRACE(testing::Message() << "without hard links " << senza_collegamenti << ", rename " << rinomina
                                        << " fails, killed after " << vita << " steps");
        disco d;
        const std::string privata = prepara(d);
        finito = conferma(d, privata, vita, rinomina, senza_collegamenti);
        finto dopo(d);
        std::vector<std::string> avvisi;
        riprendi_tutti(dopo, protetti{}, insieme_scenario, avvisi);
        EXPECT_EQ(avvisi, std::vector<std::string>{});
        const contenuti c = in_cartella(d);
        // Killed before the marker: the old set. Killed after it: the move
        // is finished, or undone if it was being undone. A failed move that
        // ends is undone.
        EXPECT_TRUE(c == vecchio || c == nuovo) << testing::PrintToString(c);
        if (vita == 0) {
          EXPECT_EQ(c, vecchio);
        }
        if (finito) {
          EXPECT_EQ(c, rinomina >= 0 ? vecchio : nuovo);
        }
      }
      EXPECT_TRUE(finito) << "the commit never ended";
    }
  }
}

// Recovery leaves alone what a live run holds, and what it cannot prove a
// run of this program wrote for a set it allows.
TEST(InsiemeComune, RecoveryFollowsOnlyItsOwnMarkers) {
  disco d;
  const std::string privata = prepara(d);
  finto f(d, 2);  // killed right after the marker and one step
  esito_spostamento esito;
  EXPECT_THROW(sposta_insieme(f, privata, nomi, esito), std::system_error);
  const contenuti lasciato = in_cartella(d);

  finto dopo(d);
  std::vector<std::string> avvisi;
  dopo.vive = {privata};
  riprendi_tutti(dopo, protetti{}, insieme_scenario, avvisi);
  EXPECT_EQ(in_cartella(d), lasciato) << "a live run's folder was touched";
  dopo.vive.clear();
  riprendi_tutti(dopo, protetti{}, [](const std::vector<std::string>&) { return false; }, avvisi);
  EXPECT_EQ(in_cartella(d), lasciato) << "a marker naming files the caller does not allow was followed";
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("was not written by tracciato"), std::string::npos) << avvisi[0];
  // Its proof no longer matches the folder (a copy of it): left alone.
  d.indici_cartelle[privata] = 999;
  avvisi.clear();
  riprendi_tutti(dopo, protetti{}, insieme_scenario, avvisi);
  EXPECT_EQ(in_cartella(d), lasciato);
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_NE(avvisi[0].find("holds no proof"), std::string::npos) << avvisi[0];
}

// A Windows console's events: Ctrl-C, Ctrl-Break and the closing of the
// window end the run and take its private folder with them, once no move
// is under way (the handler waits for one to end); the end of a session or
// of the system is the system's, and the next run recovers what it leaves.
TEST(InsiemeComune, ConsoleEventsLeaveAWholeSet) {
  const struct {
    evento_console e;
    bool interrompe;
  } eventi[] = {{evento_console::ctrl_c, true},
                {evento_console::ctrl_break, true},
                {evento_console::chiusura, true},
                {evento_console::fine_sessione, false},
                {evento_console::spegnimento, false}};
  for (const auto& ev : eventi) {
    EXPECT_EQ(interrompe(ev.e), ev.interrompe) << static_cast<int>(ev.e);
    for (const bool confermato : {false, true}) {
      SCOPED_TRACE(testing::Message() << "event " << static_cast<int>(ev.e) << ", committed " << confermato);
      disco d;
      const std::string privata = prepara(d);
      if (confermato) {
        EXPECT_TRUE(conferma(d, privata, -1, -1, false));
      }
      finto f(d);
      // The handler: the run's folder goes while its set is not committed.
      if (interrompe(ev.e)) pulisci_interrotto(f, confermato ? "" : privata);
      const contenuti atteso = confermato ? nuovo : vecchio;
      if (ev.interrompe || confermato) {
        EXPECT_EQ(in_cartella(d), atteso);
      }
      std::vector<std::string> avvisi;
      riprendi_tutti(f, protetti{}, insieme_scenario, avvisi);
      EXPECT_EQ(in_cartella(d), atteso);
    }
  }
}

}  // namespace
}  // namespace tracciato::insieme_comune
