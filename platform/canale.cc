/*
 * Reserves standard output for one writer: the constructor keeps a duplicate of descriptor 1 in
 * fd_, then points 1 at standard error. Only scrivi writes through fd_; the destructor closes it.
 */
#include "platform/canale.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tracciato {

canale_riservato::canale_riservato() {
  fd_ = ::dup(STDOUT_FILENO);
  if (fd_ < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
    throw std::system_error(errno, std::generic_category(), "lsp: standard output");
}

canale_riservato::~canale_riservato() {
  if (fd_ >= 0) ::close(fd_);
}

void canale_riservato::scrivi(std::string_view m) const {
  while (!m.empty()) {
    const auto n = ::write(fd_, m.data(), static_cast<unsigned>(m.size()));
    if (n < 0 && errno == EINTR) continue;
    // EINTR is retried; zero bytes written also throws.
    if (n <= 0) throw std::system_error(errno, std::generic_category(), "lsp: writing a message");
    m.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace tracciato
