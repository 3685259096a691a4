/*
 * Looks up warning entries in the table by number or by their "W" code, fills an entry's message
 * and suggestion templates with the caller's values, and builds the resulting problem, whose form
 * picks which message and suggestion variant applies.
 */
#include "checker/avvisi_tabella.h"

#include "checker/interno.h"

namespace tracciato {

const voce_avviso* cerca_avviso(int32_t n) {
  for (const voce_avviso& v : tabella_avvisi)
    if (v.numero == n) return &v;
  return nullptr;
}

std::string sigla_avviso(numero_avviso n) { return n == a_nessuno ? std::string() : "W" + std::to_string(n); }

numero_avviso avviso_di_sigla(std::string_view sigla) {
  for (const voce_avviso& v : tabella_avvisi)
    if (sigla_avviso(v.numero) == sigla) return v.numero;
  return a_nessuno;
}

// Only a single-digit "{k}" whose k indexes valori is replaced; anything else is copied literally.
// Example: "{1} m" with {"a", "50"} gives "50 m", while "{2}" stays as is.
std::string riempi(std::string_view modello, std::span<const std::string> valori) {
  std::string s;
  s.reserve(modello.size() + 32);
  for (size_t i = 0; i < modello.size(); ++i) {
    const size_t k = i + 1 < modello.size() ? static_cast<size_t>(modello[i + 1] - '0') : valori.size();
    if (modello[i] == '{' && k < valori.size() && k < 10 && i + 2 < modello.size() && modello[i + 2] == '}') {
      s += valori[k];
      i += 2;
    } else {
      s += modello[i];
    }
  }
  return s;
}

problema crea_avviso(numero_avviso n, std::vector<std::string> valori, forma_avviso forma) {
  const voce_avviso& v = *cerca_avviso(n);
  problema p;
  p.livello = v.livello;
  p.avviso = n;
  p.messaggio = riempi(v.messaggi.at(static_cast<size_t>(forma.messaggio)), valori);
  p.suggerimento = riempi(v.suggerimenti.at(static_cast<size_t>(forma.suggerimento)), valori);
  // This runs after both templates are filled, because moving the value out first would leave them
  // reading an emptied string.
  if (v.valore_parola >= 0 && static_cast<size_t>(v.valore_parola) < valori.size())
    p.parola = std::move(valori[static_cast<size_t>(v.valore_parola)]);
  return p;
}

}  // namespace tracciato
