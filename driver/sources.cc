#include <iostream>
#include <stdexcept>

#include "driver/esecuzione.h"
#include "platform/percorso.h"
#include "platform/voci.h"

namespace tracciato {

// The same five writers as the built-in run, into a folder of the author's
// choice and under the built-in names, so that the line and train files can
// be edited and handed to `tracciato compile`. Nothing is read back and no
// binary file is written; a file of the same name that was edited is
// replaced only when forza, as in the built-in run.
int esegui_sources(const std::filesystem::path& cartella, bool forza) {
  if (!crea_cartelle(cartella))
    throw std::runtime_error("the folder " + testo_percorso(cartella) + " cannot be made");
  for (const auto& percorso : scrivi_testi(cartella, forza)) std::cout << percorso.string() << "\n";
  return uscita_ok;
}

}  // namespace tracciato
