/*
 * Wraps XXH3's streaming state and counts bytes beside it, so a digest built piece by piece
 * matches DigestOf over the same bytes.
 */
#include "Digest.h"

namespace clubdex {

Digest::Digest() { XXH3_64bits_reset(&state_); }

void Digest::Add(std::string_view bytes) {
  // The count is kept apart because FileEndsWith also checks sizes.
  length_ += static_cast<std::int64_t>(bytes.size());
  XXH3_64bits_update(&state_, bytes.data(), bytes.size());
}

std::uint64_t Digest::Value() const { return XXH3_64bits_digest(&state_); }

std::uint64_t DigestOf(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

}  // namespace clubdex
