#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace clubdex {

// A 64-bit digest of a stream of bytes, the same however the stream is cut
// into pieces: what a file should hold, to compare with what reading it back
// gives. Not for secrets; only a disk that lies must not pass.
class Digest {
 public:
  void Add(std::string_view bytes);
  std::uint64_t Value() const;
  std::int64_t Length() const { return length_; }

 private:
  void Mix(std::uint64_t word);

  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
  std::uint64_t pending_ = 0;
  std::size_t pendingBytes_ = 0;
  std::int64_t length_ = 0;
};

std::uint64_t DigestOf(std::string_view bytes);

}  // namespace clubdex
