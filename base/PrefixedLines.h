#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace clubdex {

// Hands each character on to another stream, with a prefix before every
// line.
class LinePrefixBuffer : public std::streambuf {
 public:
  LinePrefixBuffer(std::ostream& to, std::string prefix);

 protected:
  int_type overflow(int_type character) override;
  int sync() override;

 private:
  std::ostream& to_;
  std::string prefix_;
  bool atLineStart_ = true;
};

// A stream whose every line reaches another stream after a prefix: what a
// command says on standard error, whoever in the program says it, begins
// with the program's name ("ClubdexM: ").
class PrefixedLines : private LinePrefixBuffer, public std::ostream {
 public:
  PrefixedLines(std::ostream& to, std::string prefix);
};

}  // namespace clubdex
