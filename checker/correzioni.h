// correzioni: the exact fixes of the warnings whose row has one
// (voce_avviso::correzione), as byte edits of the file's own text: the
// keyword meant, a position moved onto the 50 m grid where the compile places
// it (both the word the problem carries), a decimal comma, a record moved
// into the section where it is read, a comment-looking line deleted. The
// editor offers them as quick fixes; `check --fix` applies them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checker/controllo.h"
#include "loader/formato_testo.h"

namespace tracciato {

// The bytes [inizio, fine) of the text replaced by testo (inizio == fine: inserted).
struct modifica {
  size_t inizio = 0;
  size_t fine = 0;
  std::string testo;
};

struct correzione {
  std::string titolo;               // what it does, for a menu: "write `curvas3`"
  std::vector<modifica> modifiche;  // in text order, not overlapping
};

// indice_correzioni: a text (Windows-1252, as the checker read it) as its
// fixes read it, read once: its lines and the record that starts each, so
// that the fixes of many problems of one text take time in proportion to
// them. A view of testo, which must outlive it.
class indice_correzioni {
 public:
  indice_correzioni(std::string_view testo, tipo_file file);
  ~indice_correzioni();
  indice_correzioni(indice_correzioni&&) noexcept;
  std::string_view testo() const;
  tipo_file file() const;

  struct dati;
  const dati& d() const { return *d_; }

 private:
  std::unique_ptr<dati> d_;
};

// The fixes of problem p of the text, the one `check --fix` applies first.
// Empty when the hint has no exact fix, or the text no longer holds what the
// problem describes.
std::vector<correzione> correzioni(const problema& p, const indice_correzioni& indice);
// The same for a text read for this one problem.
std::vector<correzione> correzioni(const problema& p, std::string_view testo, tipo_file file);

// testo with the first fix of each of problemi (those of this file) applied,
// in file order; a fix whose edits meet edits already taken is left for the
// next run. applicate: how many fixes were applied.
std::string correggi(std::string_view testo, tipo_file file, std::span<const problema> problemi,
                     int* applicate = nullptr);

// What correggi_tutto made: each text with its fixes, and how many were applied to it.
struct testi_corretti {
  std::vector<testo_sorgente> testi;
  std::vector<int> applicate;
};

// At most this many passes of correggi_tutto: a fix brings the next to light
// once or twice, never without end, but the bound keeps it so.
inline constexpr int passi_correzione = 8;

// correggi_tutto: testi (with their kinds in tipi) with every exact fix of
// their problems applied, checked again after each pass by ricontrolla (the
// problems of the texts as they stand) and fixed again until no fix is left:
// a misspelt keyword mended brings its record's position to light. problemi
// are those of the texts as given. A text with a guasto is left as it is.
testi_corretti correggi_tutto(std::vector<testo_sorgente> testi, std::span<const tipo_file> tipi,
                              std::vector<problema> problemi,
                              const std::function<std::vector<problema>(const std::vector<testo_sorgente>&)>& ricontrolla);

// testo with the edits applied (in text order, not overlapping).
std::string applica(std::string_view testo, std::span<const modifica> modifiche);

}  // namespace tracciato
