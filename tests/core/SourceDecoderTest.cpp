/*
 * Tests SourceDecoder, which takes bytes in pieces and hands decoded text to a callback. It finds
 * the encoding from a byte order mark when none is given, and otherwise uses the named one. Decode
 * feeds the pieces, calls Finish, and then reads Refused and EndedInsideCharacter. The cases check
 * the text, refusal of bytes foreign to the encoding, and a source that stops partway through a
 * character.
 */
#include "SourceDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clubdex {
namespace {

struct Decoded {
  std::string text;
  bool refused = false;
  bool endedInsideCharacter = false;
};

Decoded Decode(std::string_view bytes, const std::string& encoding, std::size_t piece) {
  Decoded decoded;
  SourceDecoder decoder(encoding, [&](std::string_view text) { decoded.text += text; });
  for (std::size_t at = 0; at < bytes.size(); at += piece) decoder.Feed(bytes.substr(at, piece));
  decoder.Finish();
  decoded.refused = decoder.Refused();
  // EndedInsideCharacter is read only when the source was not refused, so a refused source always
  // reports false here.
  decoded.endedInsideCharacter = !decoded.refused && decoder.EndedInsideCharacter();
  return decoded;
}

// The same text whatever pieces the bytes come in, a character or a byte
// order mark cut between two included.
TEST(SourceDecoderTest, TextAsItsBytesTellOrAsGiven) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string encoding;
    std::string text;
  };
  // With pieces of 1 and 2 bytes, the three-byte UTF-8 mark and each two-byte UTF-16 unit are cut
  // across Feed calls. A mark that follows text is kept as ordinary bytes.
  const std::vector<Case> cases{
      {"UTF-8 as it is", "Name\r\nMüller,Øberg\r\n", "", "Name\r\nMüller,Øberg\r\n"},
      {"UTF-8's byte order mark dropped", "\xEF\xBB\xBFNamé", "", "Namé"},
      {"only the first byte order mark is one", "a\xEF\xBB\xBF", "", "a\xEF\xBB\xBF"},
      {"shorter than a byte order mark", "a", "", "a"},
      {"UTF-16LE by its mark", std::string("\xFF\xFEM\0\xFC\0\r\0\n\0", 10), "", "Mü\r\n"},
      {"UTF-16BE by its mark", std::string("\xFE\xFF\0M\0\xFC", 6), "", "Mü"},
      {"an encoding given", "M\xFCller \x80", "WINDOWS-1252", "Müller €"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t piece : {c.bytes.size() + 1, std::size_t{1}, std::size_t{2}}) {
      const Decoded decoded = Decode(c.bytes, c.encoding, piece);
      EXPECT_EQ(decoded.text, c.text) << piece << " bytes at a time";
      EXPECT_FALSE(decoded.refused);
      EXPECT_FALSE(decoded.endedInsideCharacter);
    }
  }
}

// A piece with bytes of another encoding hands on nothing of itself, and
// nothing after it is read.
TEST(SourceDecoderTest, BytesNotOfTheEncodingRefuseTheSource) {
  struct Case {
    std::string bytes;
    std::string encoding;
  };
  const std::vector<Case> cases{
      {"Name\r\nM\xFCller\r\n", ""},
      {"\xC3(", ""},
      {"Name\r\nM\xFCller\r\n", "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    // Fed as one piece, a source with a bad byte hands on nothing, not even the valid "Name\r\n"
    // before that byte.
    EXPECT_EQ(Decode(c.bytes, c.encoding, c.bytes.size()).text, "");
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}}) {
      // "more text" is appended after the bad bytes and must never reach the callback once the
      // source is refused.
      const Decoded decoded = Decode(c.bytes + "more text", c.encoding, piece);
      EXPECT_TRUE(decoded.refused) << piece << " bytes at a time";
      EXPECT_EQ(decoded.text.find("more"), std::string::npos) << decoded.text;
    }
  }
}

TEST(SourceDecoderTest, ASourceThatEndsInsideACharacterSaysSo) {
  struct Case {
    std::string bytes;
    std::string encoding;
    std::string text;
  };
  // Each source stops partway through a character: a lone UTF-8 lead byte, two of three bytes, or
  // one byte of a UTF-16 unit after "a". Only the complete characters before that point are
  // expected as text.
  const std::vector<Case> cases{
      {"ab\xC3", "", "ab"},
      {"\xE2\x82", "", ""},
      {std::string("\xFF\xFE" "a\0b", 5), "", "a"},
      {"a\xC3", "UTF-8", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    for (std::size_t piece : {c.bytes.size() + 1, std::size_t{1}}) {
      const Decoded decoded = Decode(c.bytes, c.encoding, piece);
      EXPECT_TRUE(decoded.endedInsideCharacter) << piece << " bytes at a time";
      EXPECT_EQ(decoded.text, c.text);
    }
  }
}

}  // namespace
}  // namespace clubdex
