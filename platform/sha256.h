// SHA-256 and HMAC-SHA-256 of byte strings: the digest of a file's bytes in
// tests, and the keyed proof that a run made a private folder.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tracciato {

// Raw 32-byte digest: pads dati into 64-byte blocks and folds each, in order, into the eight-word
// state h; sha256 and hmac_sha256 build on it.
inline std::array<uint8_t, 32> sha256_grezzo(std::string_view dati) {
  // One round constant per pass of the 64-round loop.
  static constexpr uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  // Each block adds its result into this state, so blocks must be processed in order.
  std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Right rotation; every n used here lies between 2 and 25, so no shift reaches 32.
  auto ruota = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  // The message, a 1 bit, zeros, and the length in bits as 64-bit big-endian.
  std::string m(dati);
  const uint64_t bit = static_cast<uint64_t>(dati.size()) * 8;
  // The 0x80 byte is always added, so empty dati still makes one block; 3 bytes take 52 zeros and
  // the 8 length bytes to fill 64, while 56 bytes need two blocks.
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  for (int i = 7; i >= 0; --i) m += static_cast<char>((bit >> (8 * i)) & 0xff);
  for (size_t blocco = 0; blocco < m.size(); blocco += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      // Big-endian words: the first of each four bytes lands highest.
      for (int j = 0; j < 4; ++j) w[i] = (w[i] << 8) | static_cast<unsigned char>(m[blocco + 4 * i + j]);
    }
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = ruota(w[i - 15], 7) ^ ruota(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = ruota(w[i - 2], 17) ^ ruota(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // A copy, so the state from before this block can be added back.
    auto [a, b, c, d, e, f, g, hh] = h;
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = hh + (ruota(e, 6) ^ ruota(e, 11) ^ ruota(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const uint32_t t2 = (ruota(a, 2) ^ ruota(a, 13) ^ ruota(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The comma operator runs left to right, so each variable takes its neighbour's value before
      // that neighbour is overwritten.
      hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const uint32_t nuovi[8] = {a, b, c, d, e, f, g, hh};
    for (int i = 0; i < 8; ++i) h[i] += nuovi[i];
  }
  std::array<uint8_t, 32> r;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) r[static_cast<size_t>(4 * i + j)] = static_cast<uint8_t>(h[static_cast<size_t>(i)] >> (24 - 8 * j));
  return r;
}

inline std::string esadecimale(const std::array<uint8_t, 32>& d) {
  static constexpr char cifre[] = "0123456789abcdef";
  std::string r;
  for (uint8_t b : d) {
    // High nibble first: 32 bytes give 64 characters.
    r += cifre[b >> 4];
    r += cifre[b & 15];
  }
  return r;
}

// The SHA-256 of dati, as lower-case hex.
inline std::string sha256(std::string_view dati) { return esadecimale(sha256_grezzo(dati)); }

// HMAC-SHA-256 of dati under chiave, as lower-case hex.
inline std::string hmac_sha256(std::string_view chiave, std::string_view dati) {
  std::string k(chiave);
  // A key longer than a block becomes its 32-byte digest; any shorter key is zero-padded to 64.
  if (k.size() > 64) {
    const auto d = sha256_grezzo(k);
    k.assign(d.begin(), d.end());
  }
  k.resize(64, '\0');
  std::string interno(64, '\0'), esterno(64, '\0');
  for (size_t i = 0; i < 64; ++i) {
    interno[i] = static_cast<char>(k[i] ^ 0x36);
    esterno[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  // Inner hash over the padded key and dati, then outer hash over its raw digest.
  const auto d = sha256_grezzo(interno + std::string(dati));
  return sha256(esterno + std::string(d.begin(), d.end()));
}

}  // namespace tracciato
