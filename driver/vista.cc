#include "driver/vista.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "checker/controllo.h"
#include "checker/stampa.h"
#include "driver/uscita.h"
#include "model/nomi_file.h"
#include "platform/file.h"
#include "platform/percorso.h"
#include "platform/voci.h"
#include "regole/nomi.h"
#include "viewer/da_sorgenti.h"
#include "viewer/pagina.h"
#include "viewer/vista.h"

namespace tracciato {
namespace {

namespace fs = std::filesystem;

// A name that would put the page outside the current folder is refused, and
// so is one the record table cannot hold (a default taken from a file name
// that is not UTF-8, for one).
void verifica_nome(const std::string& valore, const char* opzione) {
  const bool scenario = std::string_view(opzione) == "--name";
  const std::string perche = nome_rifiutato(valore, opzione, "\"" + leggibile(valore) + "\"", scenario);
  if (perche.empty()) return;
  // A default is taken from a file's name, which may hold anything.
  const bool da_file = difetto_di_nome(valore, scenario) == difetto_nome::non_1252;
  throw std::invalid_argument(perche + (da_file ? std::string(" (a value taken from a file's name may not be): give ") + opzione : ""));
}

// The timetable card and slowdown order of the scenario in cartella, when
// there, each linked from the page at pagina by a relative path.
std::vector<std::pair<std::string, std::string>> documenti_presenti(const fs::path& cartella, const std::string& nome,
                                                                     const std::string& numero, const fs::path& pagina) {
  std::vector<std::pair<std::string, std::string>> v;
  for (const auto& [cosa, f] : {std::pair{"timetable card", file_scenario::scheda},
                                {"slowdown order", file_scenario::rallentamenti}}) {
    const fs::path p = nome_file(cartella, nome, numero, f);
    if (voce_di(p) != natura_voce::file) continue;
    fs::path da = assoluto(pagina).parent_path();
    fs::path rel = assoluto(p).lexically_normal().lexically_relative(da.lexically_normal());
    if (rel.empty()) rel = assoluto(p);
    std::string href;
    for (unsigned char c : rel.generic_string()) {
      if (std::isalnum(c) || std::strchr("-._~/", c) != nullptr) {
        href += static_cast<char>(c);
      } else {
        char b[4];
        std::snprintf(b, sizeof b, "%%%02X", c);
        href += b;
      }
    }
    v.emplace_back(cosa, href);
  }
  return v;
}

}  // namespace

std::string pagina_controllata(const testo_sorgente& linea, const testo_sorgente& treno, const std::string& nome,
                               const std::string& numero, const std::string& origine, const opzioni_marcia& ritmi,
                               const std::vector<std::pair<std::string, std::string>>& documenti) {
  std::vector<problema_pagina> problemi;
  for (const problema& p : controlla(linea, treno, {ritmi.accelerazione, ritmi.frenatura}))
    problemi.push_back({p.livello == gravita::errore, luogo_in_breve(p), p.posizione, testo_in_breve(p)});
  return pagina_da_sorgenti(linea, treno, nome, numero, origine, ritmi, std::move(problemi), documenti);
}

int esegui_view(const opzioni_view& o) {
  const bool da_sorgenti = !o.linea.empty();
  std::string nome = o.nome, numero = o.numero;
  if (da_sorgenti && nome.empty()) nome = nome_da_file_linea(o.linea);
  if (da_sorgenti && numero.empty()) numero = numero_da_file_treno(o.treno, nome);
  verifica_nome(nome, "--name");
  verifica_nome(numero, "--train-number");

  const fs::path uscita = o.uscita.empty() ? percorso_utf8(nome + "_" + numero + ".html") : o.uscita;
  std::string html;
  if (da_sorgenti) {
    // A character without a Windows-1252 form is refused at its place.
    auto leggi = [&](const fs::path& p) {
      try {
        return in_windows_1252(leggi_file(p), o.codifica);
      } catch (const std::system_error&) {
        throw;
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(p.string() + ": " + e.what());
      }
    };
    // A path is bytes: the page shows it as text, escaped where it is not UTF-8.
    const testo_sorgente linea{leggibile(o.linea.string()), leggi(o.linea), ""};
    const testo_sorgente treno{leggibile(o.treno.string()), leggi(o.treno), ""};
    html = pagina_controllata(linea, treno, nome, numero,
                              "the sources " + leggibile(o.linea.filename().string()) + " and " +
                                  leggibile(o.treno.filename().string()) + " (compiled in memory)",
                              o.ritmi, documenti_presenti(o.linea.parent_path(), nome, numero, uscita));
  } else {
    opzioni_pagina pagina;
    planimetria_t piano;
    const scenario s = scenario_da_binari(o.cartella, nome, numero, piano);
    pagina.origine = "the binary files in " + leggibile(o.cartella.string());
    pagina.guasti_noti = false;
    pagina.ritmi = o.ritmi;
    pagina.documenti = documenti_presenti(o.cartella, nome, numero, uscita);
    pagina.corsa = marcia_piu_veloce(s, o.ritmi);
    html = pagina_scenario(s, piano, pagina);
  }
  sostituisci_file(uscita, html);
  std::cout << "wrote " << uscita.string() << " (" << html.size() << " bytes)\n";
  return uscita_ok;
}

}  // namespace tracciato
