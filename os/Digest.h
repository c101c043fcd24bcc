// The SHA-256 of a file's bytes, from the system's own cryptography: libcrypto on Linux,
// BCrypt on Windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvex::os {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The digest of `pieces` one after another. False only when the system's library refuses,
// which it does not for a working system.
bool Sha256(std::span<const std::span<const std::uint8_t>> pieces, Sha256Digest& digest);
inline bool Sha256(const std::uint8_t* bytes, std::size_t size, Sha256Digest& digest) {
  const std::span<const std::uint8_t> whole(bytes, size);
  return Sha256({&whole, 1}, digest);
}
// Lower-case hexadecimal, as sha256sum prints it.
std::string HexOf(const Sha256Digest& digest);

}  // namespace quorvex::os
