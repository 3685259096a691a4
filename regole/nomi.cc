#include "regole/nomi.h"

#include <stdexcept>

#include "platform/testo.h"

namespace tracciato {

namespace {

// Whether the file name nome, its folder aside, is one Windows opens as a
// device: CON, PRN, AUX, NUL, COM1-9 or LPT1-9, in any case, alone or before
// a dot, with any blanks between.
bool nome_di_dispositivo(std::string_view nome) {
  std::string_view base = nome.substr(0, nome.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (base.size() != 3 && base.size() != 4) return false;
  std::string b;
  for (char c : base) b += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (b == "CON" || b == "PRN" || b == "AUX" || b == "NUL") return true;
  return b.size() == 4 && (b.starts_with("COM") || b.starts_with("LPT")) && b[3] >= '1' && b[3] <= '9';
}

}  // namespace

difetto_nome difetto_di_nome(std::string_view valore, bool scenario) {
  if (valore.empty()) return difetto_nome::vuoto;
  for (unsigned char c : valore)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return difetto_nome::non_semplice;
  if (valore.find_first_of("<>:\"|?*") != std::string_view::npos) return difetto_nome::riservato;
  // Every file name begins with the scenario's name, and only there can the
  // name before its first dot be a device's.
  if (scenario && valore.find('.') != std::string_view::npos && nome_di_dispositivo(valore))
    return difetto_nome::riservato;
  try {
    (void)da_utf8(valore);
  } catch (const std::runtime_error&) {
    return difetto_nome::non_1252;
  }
  return difetto_nome::nessuno;
}

std::string nome_rifiutato(std::string_view valore, std::string_view chi, std::string_view citato, bool scenario) {
  const std::string detto = std::string(chi) + " " + std::string(citato);
  switch (difetto_di_nome(valore, scenario)) {
    case difetto_nome::nessuno: return "";
    case difetto_nome::vuoto: return std::string(chi) + " must not be empty";
    case difetto_nome::non_semplice:
      return detto + " must be a plain name: it may not contain '/', '\\' or control characters";
    case difetto_nome::non_1252:
      return detto + " must be UTF-8 text whose every character exists in Windows-1252, the code page the "
                     "scenario file stores it in";
    case difetto_nome::riservato:
      return detto + " may not contain < > : \" | ? * (Windows refuses them in file names), nor begin with a "
                     "name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) followed "
                     "by a dot";
  }
  return "";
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
