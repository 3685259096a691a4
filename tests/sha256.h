// Test support: the SHA-256 digest of a byte string, as lower-case hex.
#pragma once

#include "platform/sha256.h"

namespace tracciato::test {

using tracciato::sha256;

}  // namespace tracciato::test
