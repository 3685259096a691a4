#include "regole/nomi.h"

#include <stdexcept>

#include "platform/testo.h"

namespace tracciato {

difetto_nome difetto_di_nome(std::string_view valore) {
  if (valore.empty()) return difetto_nome::vuoto;
  for (unsigned char c : valore)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return difetto_nome::non_semplice;
  try {
    (void)da_utf8(valore);
  } catch (const std::runtime_error&) {
    return difetto_nome::non_1252;
  }
  return difetto_nome::nessuno;
}

std::optional<file_scenario> nome_troppo_lungo(std::string_view nome, std::string_view numero) {
  for (file_scenario f : {file_scenario::linea_dat, file_scenario::sim, file_scenario::celle_dat})
    if (nome_file({}, nome, numero, f).string().size() > lunghezza_massima_nome_file) return f;
  return std::nullopt;
}

bool celle_come_linea(std::string_view nome, std::string_view numero) {
  return nome_file({}, nome, numero, file_scenario::celle_dat) ==
         nome_file({}, nome, numero, file_scenario::linea_dat);
}

}  // namespace tracciato
