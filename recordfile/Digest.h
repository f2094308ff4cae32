#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#define XXH_STATIC_LINKING_ONLY  // the streaming state by value
#include <xxhash.h>

namespace clubdex {

// A 64-bit digest (XXH3) of a stream of bytes, the same however the stream
// is cut into pieces: what a file should hold, to compare with what reading
// it back gives. Not for secrets; only a disk that lies must not pass.
class Digest {
 public:
  Digest();
  void Add(std::string_view bytes);
  std::uint64_t Value() const;
  std::int64_t Length() const { return length_; }

 private:
  XXH3_state_t state_;
  std::int64_t length_ = 0;
};

std::uint64_t DigestOf(std::string_view bytes);

}  // namespace clubdex
