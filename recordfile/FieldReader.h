#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace clubdex {

// A digest or a number as the files the programs write for themselves carry
// it: lower-case hex.
std::string HexText(std::uint64_t value);

// Reads a text the programs wrote for themselves (a journal, a backup's
// BACKUP.TXT) field by field, in order; any deviation from the form fails.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool Word(std::string_view word) {
    if (!text_.starts_with(word)) return false;
    text_.remove_prefix(word.size());
    return true;
  }
  // A number, then the character after it.
  template <typename Number>
  bool Read(Number& value, char after, int base = 10) {
    auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value, base);
    if (error != std::errc() || end == text_.data() || end == text_.data() + text_.size() || *end != after) {
      return false;
    }
    text_.remove_prefix(static_cast<std::size_t>(end - text_.data()) + 1);
    return true;
  }
  bool Bytes(std::size_t length, std::string& bytes) {
    if (text_.size() < length) return false;
    bytes.assign(text_.substr(0, length));
    text_.remove_prefix(length);
    return true;
  }
  // The text up to the character after it, which must come.
  bool Until(char after, std::string& bytes) {
    const std::size_t end = text_.find(after);
    return end != std::string_view::npos && Bytes(end, bytes) && Word(std::string_view(&after, 1));
  }
  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

}  // namespace clubdex
