#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "TextCoding.h"

namespace clubdex {

// The bytes of an import's source as UTF-8 text, in pieces of any size as
// they come. An encoding given is converted through iconv; without one, a
// UTF-16 byte order mark (an office program's "Unicode text") names the
// encoding, and anything else must be UTF-8, checked as it comes. UTF-8's
// byte order mark is dropped. Each piece is checked whole before any of its
// text goes on.
class SourceDecoder {
 public:
  using TextSink = std::function<void(std::string_view text)>;

  // encoding: empty, or a name iconv knows.
  SourceDecoder(std::string encoding, TextSink sink);

  void Feed(std::string_view bytes);
  // The source has ended: what its start held back goes on.
  void Finish();
  // Bytes that are not of the encoding were met: nothing more goes on.
  bool Refused() const { return refused_; }
  // After Finish: the source ended inside a character.
  bool EndedInsideCharacter() const;

 private:
  void TakeStart();
  void Decode(std::string_view bytes);
  void CheckUtf8(std::string_view bytes);
  void Hand(std::string_view text);

  std::string encoding_;
  TextSink sink_;
  std::unique_ptr<Utf8Decoder> converter_;
  std::string start_;    // the first bytes, until there are enough to tell a byte order mark
  std::string decoded_;  // reused from piece to piece
  std::string carry_;    // the start of a UTF-8 character the last piece cut
  bool started_ = false;
  bool markChecked_ = false;
  bool refused_ = false;
};

}  // namespace clubdex
