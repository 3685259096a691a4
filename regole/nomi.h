// Which texts may name a scenario's files, and whether a run writes them.
// The compile, the view and the studio ask these, each in its own words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/nomi_file.h"
#include "model/scenario.h"

namespace tracciato {

// What keeps a scenario name or train number from naming the files.
enum class difetto_nome : uint8_t {
  nessuno,
  vuoto,
  non_semplice,  // a '/' or '\' (every file name adds a fixed ending, so it
                 // could reach outside the folder) or a control character
  non_1252,      // not UTF-8 text that Windows-1252, the record table's code page, can hold
  riservato,     // a character Windows refuses in a file name, or (before the first dot of
                 // a scenario name) a name Windows keeps for a device: on Linux too, so
                 // that a scenario made here can be copied there
};
// What keeps valore from naming the files; scenario: it is the scenario's
// name, which begins every file name (the train number never does).
difetto_nome difetto_di_nome(std::string_view valore, bool scenario = true);

// Why valore cannot name the files, for every command alike: "<chi>
// <citato> must be ...", or empty when it can. chi names it as the caller
// asks for it ("--name", "the scenario name"), citato is valore as the
// caller's messages quote a value; scenario as for difetto_di_nome.
std::string nome_rifiutato(std::string_view valore, std::string_view chi, std::string_view citato, bool scenario);

// A file name holds at most this many bytes.
constexpr std::size_t lunghezza_massima_nome_file = 255;

// The first of the binary files whose name, made of nome and numero, is
// longer than a file name may be; none when all fit.
std::optional<file_scenario> nome_troppo_lungo(std::string_view nome, std::string_view numero);

// The train number "linea" names the cell file S_linea.dat, the line data
// file's name: the one would overwrite the other.
bool celle_come_linea(std::string_view nome, std::string_view numero);

// Whether a compile writes its binary files: not when the load left no cell
// grid, nor when a reserved place in use stopped it (1250, 1251).
inline bool scrive_file(const scenario& s) { return s.celle.size() >= 2 && s.arresto == 0; }

// Whether the line data file is among them: only when asked (scrivi_linea)
// and when the plan was built.
inline bool scrive_planimetria(const scenario& s) {
  return s.scrivi_linea != 0 && s.planimetria.allocata();
}

}  // namespace tracciato
