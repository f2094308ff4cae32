#include "Csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace clubdex {
namespace {

// Every row and fault a stream hands on, written out in one text.
class Recorder : public CsvRowHandler {
 public:
  void Row(const CsvRow& row) override {
    seen += "row " + std::to_string(row.line) + ":";
    for (const std::string& field : row.fields) seen += " [" + field + "]";
    seen += "\n";
  }
  void Fault(const CsvFault& fault) override {
    seen += "fault " + std::to_string(fault.line) + " field " + std::to_string(fault.field) + ": " + fault.what + "\n";
  }
  std::string seen;
};

// Feeds text in pieces of the given sizes, round and round, until the text
// ends or the stream stops.
std::string Parse(std::string_view text, CsvStreamOptions options, const std::vector<std::size_t>& pieces,
                  char separator = ',') {
  Recorder recorder;
  CsvStream stream(recorder, options);
  stream.SetSeparator(separator);
  for (std::size_t at = 0, piece = 0; at < text.size() && !stream.Stopped(); ++piece) {
    const std::size_t size = std::min(pieces[piece % pieces.size()], text.size() - at);
    stream.Feed(text.substr(at, size));
    at += size;
  }
  stream.Finish();
  return recorder.seen;
}

std::string Parse(std::string_view text, bool splitPlainLines, const std::vector<std::size_t>& pieces,
                  char separator = ',') {
  return Parse(text, {.limits = {}, .splitPlainLines = splitPlainLines}, pieces, separator);
}

// A text and every row and fault a stream hands on from it.
struct TextCase {
  const char* name;
  std::string text;
  std::string seen;
};

TEST(CsvStreamTest, RowsFaultsAndLineNumbers) {
  const std::vector<TextCase> cases{
      {"CR LF, LF and CR alone", "a,b\r\nc\nd,,\re", "row 1: [a] [b]\nrow 2: [c]\nrow 3: [d] [] []\nrow 4: [e]\n"},
      {"blank lines give no row", "\r\n\na\r\n\r\nb\r\n", "row 3: [a]\nrow 5: [b]\n"},
      {"blanks and tabs are data", " a ,\tb\n", "row 1: [ a ] [\tb]\n"},
      {"a quoted field over lines starts on its first", "x\n\"one\r\ntwo\",y\nz\n",
       "row 1: [x]\nrow 2: [one\r\ntwo] [y]\nrow 4: [z]\n"},
      {"doubled quotes and commas inside quotes", "\"say \"\"hi\"\", ok\",b\n", "row 1: [say \"hi\", ok] [b]\n"},
      {"a stray quote is a fault and the next line goes on", "a\"b,c\nd\n",
       "fault 1 field 0: a double quote that does not open or close the field\nrow 2: [d]\n"},
      {"an open quote at the end", "a\n\"b,c\n",
       "row 1: [a]\nfault 2 field 0: a quoted field that is not closed before the end of the file\n"},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.name);
    for (bool split : {true, false}) {
      EXPECT_EQ(Parse(test.text, split, {test.text.size() + 1}), test.seen) << (split ? "split" : "libcsv");
      EXPECT_EQ(Parse(test.text, split, {1}), test.seen) << (split ? "split" : "libcsv") << ", a byte at a time";
      EXPECT_EQ(Parse(test.text, split, {1, 0}), test.seen) << (split ? "split" : "libcsv") << ", empty pieces between";
    }
  }
}

// Lines without quotes are split apart without libcsv, and lines too long
// to hold go to libcsv as they come: over random texts of the bytes that
// matter, every way gives the same rows and faults, whatever pieces the text
// comes in, whichever separator splits it and wherever a limit stops it.
TEST(CsvStreamTest, SplittingPlainLinesAgreesWithLibcsv) {
  std::mt19937 random(7);
  const std::string alphabet = "ab ,,;;\"\r\n\n\t\t";
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> length(0, 60);
  std::uniform_int_distribution<std::size_t> piece(1, 9);
  const CsvLimits limits[] = {{}, {.fieldBytes = 3, .fields = 4}};
  for (char separator : {',', ';', '\t'}) {
    SCOPED_TRACE(testing::PrintToString(separator));
    for (int run = 0; run < 3000; ++run) {
      std::string text;
      for (std::size_t i = length(random); i > 0; --i) text += alphabet[letter(random)];
      const std::vector<std::size_t> pieces{piece(random), piece(random), piece(random)};
      const CsvLimits& limit = limits[run % 2];
      const std::string whole =
          Parse(text, {.limits = limit, .splitPlainLines = false}, {text.size() + 1}, separator);
      ASSERT_EQ(Parse(text, {.limits = limit}, pieces, separator), whole)
          << "text: " << testing::PrintToString(text);
      ASSERT_EQ(Parse(text, {.limits = limit, .heldLineBytes = 2}, pieces, separator), whole)
          << "streamed, text: " << testing::PrintToString(text);
    }
  }
}

// A field past the limit stops the stream as its bytes come, not once the
// field has ended, and so does a field past the count: the fault is the last
// thing handed on, whatever follows.
TEST(CsvStreamTest, ALimitPassedStopsTheStream) {
  const CsvLimits limits{.fieldBytes = 8, .fields = 3};
  const std::string tooLong = "fault 2 field 1: a value of more than 8 bytes; the rest of the file is not read\n";
  const std::vector<TextCase> cases{
      {"fields up to the limits pass", "12345678,b,c\n\"1234\"\"567\"\n", "row 1: [12345678] [b] [c]\nrow 2: [1234\"567]\n"},
      {"a plain field", "a\nx,123456789,y\nz\n", "row 1: [a]\n" + tooLong},
      {"a quoted field", "a\nx,\"12345\r\n6789\",y\nz\n", "row 1: [a]\n" + tooLong},
      {"a field that never ends", "a\nx,\"" + std::string(1 << 20, 'q'), "row 1: [a]\n" + tooLong},
      {"a stray quote well after the limit", "a\nx,1234567890\"\nz\n", "row 1: [a]\n" + tooLong},
      {"a field too many", "a,b,c\nd,e,f,g,h\nz\n",
       "row 1: [a] [b] [c]\nfault 2 field 3: more than 3 fields; the rest of the file is not read\n"},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.name);
    for (std::size_t held : {std::size_t{64} << 10, std::size_t{1}}) {
      for (const std::vector<std::size_t>& pieces : {std::vector<std::size_t>{test.text.size() + 1}, {1}, {5000}}) {
        EXPECT_EQ(Parse(test.text, {.limits = limits, .heldLineBytes = held}, pieces), test.seen)
            << "held " << held << ", pieces of " << pieces.front();
      }
    }
  }
}

TEST(CsvStreamTest, TheSeparatorSplitsFieldsAndCommasAreThenData) {
  struct Case {
    char separator;
    std::string text;
    std::string seen;
  };
  const std::vector<Case> cases{
      {';', "a;b,c\n\"x;y\";z\n", "row 1: [a] [b,c]\nrow 2: [x;y] [z]\n"},
      {'\t', "a\tb,c\n\"x\ty\"\tz\n", "row 1: [a] [b,c]\nrow 2: [x\ty] [z]\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.text));
    for (bool split : {true, false}) EXPECT_EQ(Parse(test.text, split, {1}, test.separator), test.seen);
  }
}

}  // namespace
}  // namespace clubdex
