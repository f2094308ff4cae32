// The phone contacts: vCard 4.0 text forms, the player's card, and the file
// read back by a parser written elsewhere (python3-vobject).
#include "TeamContacts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ClubdexVersion.h"
#include "DataManagerSupport.h"
#include "PlayerContact.h"
#include "RecordSupport.h"
#include "SuiteFiles.h"
#include "VCardText.h"

namespace clubdex {
namespace {

using testing::Cp437;
using testing::FullPlayer;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The comma, semicolon, backslash and newline each get a backslash, the newline becoming \n; UTF-8
// letters pass through unchanged.
TEST(VCardTextTest, EscapesWhatRfc6350Reserves) {
  const std::pair<std::string, std::string> cases[] = {
      {"Asthma, inhaler", "Asthma\\, inhaler"},
      {"1 Oak; Apt 2", "1 Oak\\; Apt 2"},
      {"C:\\team", "C:\\\\team"},
      {"two\nlines", "two\\nlines"},
      {"J\xC3\x89R\xC3\x94ME", "J\xC3\x89R\xC3\x94ME"},
  };
  for (const auto& [text, escaped] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(VCardEscaped(text), escaped);
  }
}

// Lines break at 75 octets, and each continuation starts with a space that leaves room for 74
// more, so 150 octets fold into 75 + 74 + 1.
TEST(VCardTextTest, FoldsAt75OctetsNeverInsideACharacter) {
  const std::string e = "\xC3\xA9";  // é, two octets
  struct Case {
    std::string line;
    std::string folded;
  };
  const Case cases[] = {
      {std::string(75, 'a'), std::string(75, 'a') + "\r\n"},
      {std::string(76, 'a'), std::string(75, 'a') + "\r\n a\r\n"},
      {std::string(75 + 74 + 1, 'a'), std::string(75, 'a') + "\r\n " + std::string(74, 'a') + "\r\n a\r\n"},
      // The 75th octet would start é: the line breaks before it.
      {std::string(74, 'a') + e + "b", std::string(74, 'a') + "\r\n " + e + "b\r\n"},
      {std::string(73, 'a') + e + "b", std::string(73, 'a') + e + "\r\n b\r\n"},
  };
  // In the last case é fills octets 74 and 75, so it stays on the first line and only b moves
  // down.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string out;
    AppendVCardLine(out, c.line);
    EXPECT_EQ(out, c.folded);
  }
}

// Only the first comma splits the name: the given part keeps any later commas and loses its outer
// blanks. The shown name puts the given part before the family name, or shows the family name
// alone when the given part is empty. Without a comma no parts are made, and the stored name is
// shown as it is.
TEST(PlayerContactTest, NamesSplitAtTheirFirstComma) {
  struct Case {
    std::string stored, family, given, shown;
    bool hasParts;
  };
  const Case cases[] = {
      {"ALVAREZ, MARIA", "ALVAREZ", "MARIA", "MARIA ALVAREZ", true},
      {"SMITH, JR., JOHN ", "SMITH", "JR., JOHN", "JR., JOHN SMITH", true},
      {"SMITH,", "SMITH", "", "SMITH", true},
      {"BAO", "", "", "BAO", false},
      {"BAO NGUYEN", "", "", "BAO NGUYEN", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const ContactName name = ContactNameOf(c.stored);
    EXPECT_EQ(name.family, c.family);
    EXPECT_EQ(name.given, c.given);
    EXPECT_EQ(name.shown, c.shown);
    EXPECT_EQ(name.hasParts, c.hasParts);
  }
}

// A region is read only as two capital letters before a ZIP of five digits, or five plus four.
// Otherwise the whole text stays the locality, as with a lower-case Il or a foreign postcode. A
// comma after the city is dropped.
TEST(PlayerContactTest, CityStateAndZipAreToldApartOnlyWhereTheyReadSo) {
  struct Case {
    std::string stored, locality, region, code;
  };
  const Case cases[] = {
      {"Springfield IL 62704", "Springfield", "IL", "62704"},
      {"Springfield, IL 62704-1234", "Springfield", "IL", "62704-1234"},
      {"East St. Louis IL 62201", "East St. Louis", "IL", "62201"},
      {"Springfield", "Springfield", "", ""},
      {"Lyon 69001", "Lyon 69001", "", ""},
      {"Springfield Il 62704", "Springfield Il 62704", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const PostalPlace place = PostalPlaceOf(c.stored);
    EXPECT_EQ(place.locality, c.locality);
    EXPECT_EQ(place.region, c.region);
    EXPECT_EQ(place.postalCode, c.code);
  }
}

// The fields 11 and Pitcher and the two dates appear nowhere in the card, and the restriction goes
// into NOTE after a Restrictions: prefix.
TEST(PlayerContactTest, CardOfAWholePlayer) {
  const std::string bytes = FullPlayer<11>({"ALVAREZ, MARIA", "14 Birch Lane", "Springfield IL 62704", "217-555-0148",
                                            "11", "Rosa Alvarez", "217-555-0190", "Pitcher", "03/02/26", "02/20/26",
                                            "None"});
  PlayerBuffer record;
  std::copy(bytes.begin(), bytes.end(), record.begin());
  EXPECT_EQ(PlayerVCard(record),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Clubdex//ClubdexD " CLUBDEX_SHORT_VERSION "//EN\r\n"
            "FN:MARIA ALVAREZ\r\nN:ALVAREZ;MARIA;;;\r\nTEL;TYPE=home:217-555-0148\r\n"
            "ADR;TYPE=home:;;14 Birch Lane;Springfield;IL;62704;\r\n"
            "RELATED;TYPE=emergency;VALUE=text:Rosa Alvarez\r\nEMERGENCY.TEL;TYPE=voice:217-555-0190\r\n"
            "EMERGENCY.X-ABLABEL:Emergency: Rosa Alvarez\r\nNOTE:Restrictions: None\r\nEND:VCARD\r\n");
}

// The team of the file tests, in file order: accents, a name without a
// comma, reserved characters, a note long enough to be folded.
std::string TeamRoster() {
  // The first player's note, NOTE:Restrictions: followed by 30 é of two octets each, comes to 19 +
  // 60 = 79 octets. It is the only line over 75, which is why exactly one fold is expected later.
  return FullPlayer<11>({Cp437(U"MÜLLER, JOSÉ"), "9 Elm; Apt 2", "Springfield, IL 62711", "217-555-0112", "", Cp437(U"Ana Müller"),
                         "217-555-0177", "", "", "", Cp437(U"éééééééééééééééééééééééééééééé")}) +
         FullPlayer<11>({"ALVAREZ, MARIA", "14 Birch Lane", "Springfield IL 62704", "217-555-0148", "", "Rosa Alvarez",
                         "217-555-0190", "", "", "", "Asthma, inhaler"}) +
         FullPlayer<1>({"BAO"});
}

// What python3-vobject reads of a vCard file: one line per card.
std::string ReadBackByVobject(const std::filesystem::path& file) {
  // Prints version, FN, family/given, phones, street/city/region/code, related names and notes,
  // with - where a card has no N or ADR; newline='' keeps the CR LF for vobject.
  const std::string script =
      "import sys, vobject\n"
      "def value(card, name):\n"
      "    return [p.value for p in card.contents.get(name, [])]\n"
      "for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8', newline='').read()):\n"
      "    n = card.contents.get('n')\n"
      "    name = (n[0].value.family + '/' + n[0].value.given) if n else '-'\n"
      "    adr = card.contents.get('adr')\n"
      "    place = '/'.join([adr[0].value.street, adr[0].value.city, adr[0].value.region, adr[0].value.code]) if adr else '-'\n"
      "    print('|'.join([card.version.value, card.fn.value, name, ','.join(value(card, 'tel')), place,\n"
      "                    ','.join(value(card, 'related')), ','.join(value(card, 'note'))]))\n";
  TempDir dir;
  WriteFileBytes(dir / "read.py", script);
  // Debian's own python3, where python3-vobject is installed.
  const std::string command = "/usr/bin/python3 " + (dir / "read.py").string() + " " + file.string() + " 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    ::pclose(pipe);
  }
  return output;
}

TEST(TeamContactsTest, APhonesParserReadsOneCardPerPlayerInNameOrderWithAccentsIntact) {
  TempDir dir;
  WriteFileBytes(dir / kRosterDataFile, TeamRoster());
  std::ostringstream err;
  int cards = 0;
  ASSERT_EQ(WriteContacts(dir.Path(), (dir / "team.vcf").string(), cards, err), 0) << err.str();
  EXPECT_EQ(cards, 3);
  // Cards come out sorted by name (ALVAREZ, BAO, MÜLLER), not in file order, and the stored
  // accents reach the reader as UTF-8. BAO, with no comma and one field, gets no N or ADR, and
  // both the player's phone and the emergency phone count as TEL.
  EXPECT_EQ(ReadBackByVobject(dir / "team.vcf"),
            "4.0|MARIA ALVAREZ|ALVAREZ/MARIA|217-555-0148,217-555-0190|14 Birch Lane/Springfield/IL/62704|"
            "Rosa Alvarez|Restrictions: Asthma, inhaler\n"
            "4.0|BAO|-||-||\n"
            "4.0|JOSÉ MÜLLER|MÜLLER/JOSÉ|217-555-0112,217-555-0177|9 Elm; Apt 2/Springfield/IL/62711|Ana Müller|"
            "Restrictions: éééééééééééééééééééééééééééééé\n");
}

TEST(TeamContactsTest, EveryLineEndsInCrLfWithinSeventyFiveOctets) {
  TempDir dir;
  WriteFileBytes(dir / kRosterDataFile, TeamRoster());
  std::ostringstream err;
  int cards = 0;
  ASSERT_EQ(WriteContacts(dir.Path(), (dir / "team.vcf").string(), cards, err), 0) << err.str();
  const std::string text = ReadFileBytes(dir / "team.vcf");
  int folded = 0;
  std::size_t start = 0;
  // Walks the file from CR LF to CR LF: no line may exceed 75 octets or hold a lone CR or LF, and
  // a line starting with a space is a fold.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    if (line.starts_with(" ")) ++folded;
  }
  // start reaches the size only if the last line ended in CR LF.
  EXPECT_EQ(start, text.size()) << "the file does not end in CR LF";
  EXPECT_EQ(folded, 1);
}

TEST(TeamContactsTest, WrittenAsAnExportIs) {
  TempDir dir;
  WriteFileBytes(dir / kRosterDataFile, TeamRoster());
  std::ostringstream err;
  int cards = 0;
  // One of the suite's own files is refused before anything is written.
  EXPECT_EQ(WriteContacts(dir.Path(), (dir / kDeletedFile).string(), cards, err), 1);
  EXPECT_NE(err.str().find("a file Clubdex keeps"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir / kDeletedFile));
  // A folder without a roster gives an empty file; the folder stays as it was.
  TempDir empty;
  // With no roster the export still succeeds: it writes an empty file with zero cards and creates
  // no roster file.
  EXPECT_EQ(WriteContacts(empty.Path(), (empty / "none.vcf").string(), cards, err), 0);
  EXPECT_EQ(cards, 0);
  EXPECT_EQ(ReadFileBytes(empty / "none.vcf"), "");
  EXPECT_FALSE(std::filesystem::exists(empty / kRosterDataFile));
}

}  // namespace
}  // namespace clubdex
