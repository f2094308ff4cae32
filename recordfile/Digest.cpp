#include "Digest.h"

#include <cstring>

namespace clubdex {

namespace {

constexpr std::uint64_t kMultiplier = 0xBF58476D1CE4E5B9ULL;

std::uint64_t Rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

}  // namespace

void Digest::Mix(std::uint64_t word) { state_ = Rotate(state_ ^ (word * kMultiplier), 29) * 0x94D049BB133111EBULL; }

void Digest::Add(std::string_view bytes) {
  length_ += static_cast<std::int64_t>(bytes.size());
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && pendingBytes_ != 0) {
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(*at++)) << (8 * pendingBytes_);
    --left;
    if (++pendingBytes_ == 8) {
      Mix(pending_);
      pending_ = 0;
      pendingBytes_ = 0;
    }
  }
  for (; left >= 8; left -= 8, at += 8) {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i) word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    Mix(word);
  }
  for (; left > 0; --left) {
    pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(*at++)) << (8 * pendingBytes_);
    ++pendingBytes_;
  }
}

std::uint64_t Digest::Value() const {
  std::uint64_t state = state_;
  state = Rotate(state ^ (pending_ * kMultiplier), 29) * 0x94D049BB133111EBULL;
  state ^= static_cast<std::uint64_t>(length_) * kMultiplier;
  state ^= state >> 31;
  return state;
}

std::uint64_t DigestOf(std::string_view bytes) {
  Digest digest;
  digest.Add(bytes);
  return digest.Value();
}

}  // namespace clubdex
