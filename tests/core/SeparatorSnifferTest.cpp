/*
 * Tests how SeparatorSniffer picks the field separator from the first non-empty line, by how many
 * of the format's column names each choice yields, and then hands the text to a CsvStream. A Rows
 * handler turns each row and fault into one text that the cases compare. Each text is fed whole,
 * one byte at a time and seven bytes at a time, so the result must not depend on where the pieces
 * are cut. A header that names no column is refused with its line number and gives no rows.
 */
#include "SeparatorSniffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clubdex {
namespace {

// The header is matched against these names: Name, and HomePhone with its other name "Phone No",
// which the semicolon case uses; the record length 37 is 25 + 12.
ExchangeFormat TwoColumns() {
  return ExchangeFormat{RecordFileParams{.fileName = "Two.Dat", .dataFileName = "Two.Dat", .recordLength = 37,
                                         .probeForm = ProbeForm::Trimmed, .closeAllBeforeOpen = false},
                        {{"Name", 0, 25, ColumnKind::Name, {}}, {"HomePhone", 25, 12, ColumnKind::Text, {"Phone No"}}},
                        "record",
                        "in Two.Dat"};
}

// The rows the stream hands on, one text.
class Rows : public CsvRowHandler {
 public:
  void Row(const CsvRow& row) override {
    seen += std::to_string(row.line) + ":";
    for (const std::string& field : row.fields) seen += "[" + field + "]";
    seen += "\n";
  }
  // Faults go into the same text, so an unexpected fault fails the row comparison.
  void Fault(const CsvFault& fault) override { seen += std::to_string(fault.line) + ": " + fault.what + "\n"; }
  std::string seen;
};

struct Sniffed {
  std::string rows;
  std::optional<int> refusedLine;
};

// piece is the size of each Feed; the last piece may be shorter, and text.size() + 1 feeds
// everything in one call.
Sniffed Sniff(std::string_view text, char given, std::size_t piece) {
  const ExchangeFormat format = TwoColumns();
  const ColumnKeys keys(format);
  Rows rows;
  CsvStream stream(rows);
  SeparatorSniffer sniffer(keys, given, stream);
  for (std::size_t at = 0; at < text.size(); at += piece) sniffer.Feed(text.substr(at, piece));
  sniffer.Finish();
  // The stream is finished only when nothing was refused, and the refused cases expect no rows at
  // all.
  if (!sniffer.RefusedLine()) stream.Finish();
  return {rows.seen, sniffer.RefusedLine()};
}

TEST(SeparatorSnifferTest, TheHeaderLineChoosesTheSeparator) {
  struct Case {
    const char* name;
    std::string text;
    char given;
    std::string rows;
  };
  // 70 << 10 is 71680 bytes, a header long enough that, by the case's name, the choice must be
  // made from its start.
  const std::string longJunk(70 << 10, 'x');
  // In "the most names win", a comma gives Name and one junk field (1 name), and a semicolon gives
  // "Name,a", HomePhone and "Phone No" (2 names), so the semicolon wins. In the tie, each choice
  // yields 1 name and the comma is taken.
  const std::vector<Case> cases{
      {"commas", "Name,HomePhone\r\nA;B,1\r\n", '\0', "1:[Name][HomePhone]\n2:[A;B][1]\n"},
      {"semicolons", "Name;Phone No\r\nA,B;1\r\n", '\0', "1:[Name][Phone No]\n2:[A,B][1]\n"},
      {"tabs after empty lines", "\r\n\nName\tHomePhone\nA\t1", '\0', "3:[Name][HomePhone]\n4:[A][1]\n"},
      {"the most names win", "Name,a;HomePhone;Phone No\nA;1;2\n", '\0', "1:[Name,a][HomePhone][Phone No]\n2:[A][1][2]\n"},
      {"a tie goes to the comma", "Name,x;HomePhone\n", '\0', "1:[Name][x;HomePhone]\n"},
      {"a header line without its end", "Name;HomePhone", '\0', "1:[Name][HomePhone]\n"},
      {"a given separator is used without looking", "Name,HomePhone\nA;1\n", ';', "1:[Name,HomePhone]\n2:[A][1]\n"},
      {"a header too long to hold chooses from its start", "Name;HomePhone;" + longJunk + "\nA;1\n", '\0',
       "1:[Name][HomePhone][" + longJunk + "]\n2:[A][1]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{7}}) {
      const Sniffed sniffed = Sniff(c.text, c.given, piece);
      EXPECT_EQ(sniffed.rows, c.rows) << piece << " bytes at a time";
      EXPECT_FALSE(sniffed.refusedLine);
    }
  }
}

TEST(SeparatorSnifferTest, AHeaderThatNamesNoColumnIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    int line;
  };
  const std::vector<Case> cases{
      {"Nickname;Jersey #\r\nJO;7\r\n", 1},
      {"\r\n\r\nNickname,Email\r\nJO,x\r\n", 3},
      {"Nickname", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    for (std::size_t piece : {c.text.size() + 1, std::size_t{1}}) {
      const Sniffed sniffed = Sniff(c.text, '\0', piece);
      EXPECT_EQ(sniffed.refusedLine, c.line);
      EXPECT_EQ(sniffed.rows, "");
    }
  }
}

// Nothing to choose from: the stream gets the empty lines and gives no row.
TEST(SeparatorSnifferTest, ATextOfEmptyLinesGoesOnUnrefused) {
  const Sniffed sniffed = Sniff("\r\n\n", '\0', 1);
  EXPECT_FALSE(sniffed.refusedLine);
  EXPECT_EQ(sniffed.rows, "");
}

}  // namespace
}  // namespace clubdex
