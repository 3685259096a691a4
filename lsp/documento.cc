/*
 * Text helpers for the language server. They convert between UTF-8 and Windows-1252, split text
 * into lines, tell a line file from a train file, recognise section headers and find a file's
 * partner in its folder. elenca_cartella sorts the names it finds, so cerca_compagno can search
 * them with lower_bound and binary_search. The two-argument form lists the folder itself; the
 * other reuses a listing.
 */
#include "lsp/documento.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "loader/campi.h"
#include "loader/voci.h"
#include "platform/percorso.h"
#include "platform/testo.h"
#include "platform/uri.h"
#include "platform/voci.h"

namespace tracciato::lsp {
namespace {


// Whether a file name ends in fine (lower case) in any letter case.
bool finisce_con_nome(std::string_view s, std::string_view fine) { return finisce_con(in_minuscolo(s), fine); }

}  // namespace

std::string in_cp1252(std::string_view u) {
  std::string s;
  s.reserve(u.size());
  for (size_t i = 0; i < u.size();) {
    const auto [c, n] = decodifica_utf8(u, i);
    if (n == 0) {  // not UTF-8: the byte as it stands
      s += u[i++];
      continue;
    }
    i += n;
    if (c > 0xFFFF) {
      s += "??";  // two UTF-16 code units
      continue;
    }
    // The five bytes the code page leaves undefined come back from their C1 controls.
    int b = byte_1252(c);
    if (b < 0 && c >= 0x80 && c < 0xA0 && carattere_1252(static_cast<unsigned char>(c)) == c) b = static_cast<int>(c);
    // Any other character the code page lacks becomes '?'.
    s += b < 0 ? '?' : static_cast<char>(b);
  }
  return s;
}

std::string in_utf8(std::string_view w) { return a_utf8(w); }

// Text that decodes as UTF-8 throughout is kept. A single invalid sequence makes the whole text be
// read as Windows-1252.
std::string come_utf8(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const size_t n = decodifica_utf8(t, i).second;
    if (n == 0) return in_utf8(t);
    i += n;
  }
  return std::string(t);
}

std::vector<std::string_view> righe_di(std::string_view t) {
  std::vector<std::string_view> righe;
  // Each view stops before the line ending and points into t, which must outlive it.
  for (const size_t i : inizi_righe(t)) righe.push_back(t.substr(i, fine_della_riga(t, i) - i));
  return righe;
}

std::optional<std::filesystem::path> percorso_di(std::string_view uri) { return percorso_da_uri(uri); }

genere_file genere_di(std::string_view dati, std::string_view nome_file) {
  const std::optional<tipo_file> f = file_del_testo(dati, nome_file);
  if (!f) return genere_file::ignoto;
  return *f == tipo_file::linea ? genere_file::linea : genere_file::treno;
}

file_cartella elenca_cartella(const std::filesystem::path& cartella) {
  file_cartella f;
  for (std::string& nome : file_in_cartella(cartella)) {
    // Suffixes match in any letter case and other files are ignored. Both lists are then sorted
    // for the searches in cerca_compagno.
    const bool linea = finisce_con_nome(nome, "_linea.txt"), treno = finisce_con_nome(nome, "-.txt");
    if (linea || treno) (linea ? f.linee : f.treni).push_back(std::move(nome));
  }
  std::sort(f.linee.begin(), f.linee.end());
  std::sort(f.treni.begin(), f.treni.end());
  return f;
}

std::optional<std::filesystem::path> cerca_compagno(const std::filesystem::path& percorso,
                                                    genere_file genere) {
  if (genere == genere_file::ignoto) return std::nullopt;
  return cerca_compagno(percorso, genere, elenca_cartella(percorso.parent_path()));
}

std::optional<std::filesystem::path> cerca_compagno(const std::filesystem::path& percorso,
                                                    genere_file genere, const file_cartella& elenco) {
  if (genere == genere_file::ignoto) return std::nullopt;
  const auto cartella = percorso.parent_path();
  const std::string nome = percorso.filename().string();
  const std::vector<std::string>& altri = genere == genere_file::linea ? elenco.treni : elenco.linee;
  // The names of altri from da to a, the file itself left out: the partner
  // when there is exactly one.
  const auto unico = [&](auto da, auto a) -> std::optional<std::filesystem::path> {
    const auto se_stesso = std::lower_bound(da, a, nome);
    // The file's own name is discounted when present, and skipped when the one remaining name is
    // picked.
    const size_t n = static_cast<size_t>(a - da) - (se_stesso != a && *se_stesso == nome ? 1 : 0);
    if (n != 1) return std::nullopt;
    return cartella / percorso_utf8(*da == nome ? *(da + 1) : *da);
  };

  if (genere == genere_file::linea && finisce_con_nome(nome, "_linea.txt")) {
    // S_linea.txt: the train files S_T-.txt of the same scenario.
    const std::string s = nome.substr(0, nome.size() - 10) + "_";
    const auto da = std::lower_bound(altri.begin(), altri.end(), s);
    auto a = da;
    while (a != altri.end() && a->compare(0, s.size(), s) == 0) ++a;
    if (da != a) return unico(da, a);
  } else if (genere == genere_file::treno && finisce_con_nome(nome, "-.txt")) {
    // S_T-.txt: S is everything before the last "_".
    const size_t u = nome.rfind('_');
    // The built line file name must be listed exactly. Otherwise the sole line file in the folder,
    // if there is just one, is taken.
    if (u != std::string::npos && u > 0) {
      const std::string linea = nome.substr(0, u) + "_linea.txt";
      if (std::binary_search(altri.begin(), altri.end(), linea)) return cartella / percorso_utf8(linea);
    }
  }
  return unico(altri.begin(), altri.end());
}

std::optional<std::string_view> intestazione(std::string_view r) {
  const size_t a = r.find_first_not_of(" \t");
  const size_t b = r.find_last_not_of(" \t");
  // Surrounding blanks are ignored, and at least one character must stand between the brackets. So
  // [] is no header, while '  [x] ' gives x.
  if (a == std::string_view::npos || r[a] != '[' || r[b] != ']' || b - a < 2) return std::nullopt;
  return r.substr(a + 1, b - a - 1);
}

}  // namespace tracciato::lsp
