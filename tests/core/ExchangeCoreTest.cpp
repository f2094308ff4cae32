/*
 * Runs ExportCsv and ImportCsv on a bare two-field record layout in temporary folders, checking
 * the status, the bytes of the CSV and data files, and the error stream. Export writes a header
 * row and the records sorted by name; import rebuilds the data file in that order. A bad import
 * returns 1, names the problem and leaves the data file as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ExchangeCommands.h"
#include "RecordSupport.h"

namespace clubdex {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// A record of two fields, a 25-letter name and a 10-letter note, exchanged
// with no program around it.
ExchangeFormat NotesFormat() {
  return ExchangeFormat{
      RecordFileParams{.fileName = "Notes.Dat",
                       .dataFileName = "Notes.Dat",
                       .recordLength = 35,
                       .probeForm = ProbeForm::Trimmed,
                       .closeAllBeforeOpen = false},
      {{"Name", 0, 25, ColumnKind::Name, {}}, {"Note", 25, 10, ColumnKind::Text, {"Remark"}}},
      "note",
      "in Notes.Dat"};
}

std::string Note(const std::string& name, const std::string& note) {
  // Pads each part with blanks to its fixed width, so the name must fit 25 bytes and the note 10,
  // giving 35-byte records.
  std::string record = name + std::string(25 - name.size(), ' ');
  return record + note + std::string(10 - note.size(), ' ');
}

TEST(ExchangeCore, ExportsInNameOrderAndImportsBackByteForByte) {
  TempDir dir;
  // Written out of name order so the export has to sort.
  WriteFileBytes(dir / "Notes.Dat", Note("ZED", "last") + Note("ADAMS", "first"));
  std::ostringstream out, err;
  ASSERT_EQ(ExportCsv(NotesFormat(), dir.Path(), (dir / "notes.csv").string(), out, err), 0) << err.str();
  EXPECT_EQ(ReadFileBytes(dir / "notes.csv"), "Name,Note\r\nADAMS,first\r\nZED,last\r\n");

  TempDir other;
  ASSERT_EQ(ImportCsv(NotesFormat(), other.Path(), (dir / "notes.csv").string(), out, err), 0) << err.str();
  EXPECT_EQ(ReadFileBytes(other / "Notes.Dat"), Note("ADAMS", "first") + Note("ZED", "last"));
}

TEST(ExchangeCore, ImportIsAllOrNone) {
  struct Case {
    const char* csv;
    const char* problem;
  };
  // The first case also finds a column by its other name, Remark, in any order; its third line
  // fails because the 13-byte note is longer than 10.
  const Case cases[] = {
      {"Remark,Name\nshort,bob\nmuch too long,al\n", "notes.csv:3: Note: "},
      {"Name,Colour\nbob,red\n", "Colour"},
      {"Name,Note\n,nameless\n", "notes.csv:2: Name: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    TempDir dir;
    WriteFileBytes(dir / "Notes.Dat", Note("ADAMS", "first"));
    WriteFileBytes(dir / "notes.csv", c.csv);
    std::ostringstream out, err;
    EXPECT_EQ(ImportCsv(NotesFormat(), dir.Path(), (dir / "notes.csv").string(), out, err), 1);
    EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
    EXPECT_EQ(ReadFileBytes(dir / "Notes.Dat"), Note("ADAMS", "first"));
  }
}

}  // namespace
}  // namespace clubdex
