// Standard output kept for one writer: the language server's protocol.
#pragma once

#include <string_view>

namespace tracciato {

// canale_riservato: takes standard output for its owner alone. From then on
// what anything else writes there (this program or a library) goes to
// standard error instead, and only scrivi reaches the real standard output.
class canale_riservato {
 public:
  // Throws std::system_error when standard output cannot be taken.
  canale_riservato();
  ~canale_riservato();
  canale_riservato(const canale_riservato&) = delete;
  canale_riservato& operator=(const canale_riservato&) = delete;

  // Writes m whole, resuming after short writes. Throws std::system_error
  // on failure.
  void scrivi(std::string_view m) const;

 private:
  int fd_ = -1;
};

}  // namespace tracciato
