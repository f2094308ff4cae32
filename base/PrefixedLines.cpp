/*
 * Writes the prefix before each line sent through the stream. The buffer sets up no storage, so
 * every character reaches overflow, which writes the prefix before the first character after a
 * newline.
 */
#include "PrefixedLines.h"

#include <utility>

namespace clubdex {

LinePrefixBuffer::LinePrefixBuffer(std::ostream& to, std::string prefix)
    : to_(to), prefix_(std::move(prefix)) {}

LinePrefixBuffer::int_type LinePrefixBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  if (atLineStart_) to_ << prefix_;
  const char c = traits_type::to_char_type(character);
  to_.put(c);
  atLineStart_ = c == '\n';
  return to_ ? character : traits_type::eof();
}

int LinePrefixBuffer::sync() {
  to_.flush();
  return to_ ? 0 : -1;
}

PrefixedLines::PrefixedLines(std::ostream& to, std::string prefix)
    : LinePrefixBuffer(to, std::move(prefix)), std::ostream(static_cast<LinePrefixBuffer*>(this)) {}

}  // namespace clubdex
