/*
 * Compiles a scenario's line and train texts in memory and turns the result into a page. The model
 * comes from compila_in_memoria. When the compile stopped, the stop is moved out of the fault list
 * and into a note of its own. pagina_da_sorgenti then fills opzioni_pagina with that note, the
 * caller's problems, origin, documents and rates, plus the fastest run. It passes all of this to
 * pagina_scenario.
 */
#include "viewer/da_sorgenti.h"

#include "compactor/compila.h"
#include "model/errori.h"
#include "platform/testo.h"
#include "viewer/pagina.h"

namespace tracciato {

scenario scenario_da_sorgenti(const testo_sorgente& linea, const testo_sorgente& treno, const std::string& nome,
                              const std::string& numero, std::vector<std::string>& note) {
  scenario s = compila_in_memoria(linea, treno, nome, numero, 1).modello;
  // A stop of the compile heads the page's faults as a note of its own,
  // rather than as the last fault of the list.
  if (s.arresto != 0) {
    s.guasti.pop_back();
    const voce_errore* v = cerca_errore(s.arresto);
    // If cerca_errore knows no entry for the stop number, the meaning part of the note is left
    // empty.
    note.push_back("the compile stops with" + messaggio_arresto(s.arresto) + ": " +
                   std::string(v != nullptr ? v->significato : "") + "; no binary file would be written");
  }
  return s;
}

std::string pagina_da_sorgenti(const testo_sorgente& linea, const testo_sorgente& treno, const std::string& nome,
                               const std::string& numero, const std::string& origine, const opzioni_marcia& ritmi,
                               std::vector<problema_pagina> problemi,
                               const std::vector<std::pair<std::string, std::string>>& documenti) {
  opzioni_pagina pagina;
  // The notes go into pagina.note, which the page lists ahead of the scenario's own faults.
  const scenario s = scenario_da_sorgenti(linea, treno, nome, numero, pagina.note);
  pagina.problemi = std::move(problemi);
  pagina.problemi_noti = true;
  pagina.origine = origine;
  pagina.documenti = documenti;
  pagina.ritmi = ritmi;
  // The fastest run is computed from the compiled scenario at the caller's rates.
  pagina.corsa = marcia_piu_veloce(s, ritmi);
  return pagina_scenario(s, s.planimetria, pagina);
}

}  // namespace tracciato
