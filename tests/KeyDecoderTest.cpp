/*
 * Tests the key decoder, which turns raw terminal bytes into key events. It covers plain and
 * control bytes, escape sequences that become two-byte scan texts, Alt combinations, UTF-8
 * characters that are mapped or refused, terminal reports that are dropped, and bracketed paste.
 * Most cases go through DecodeAtOnce, which feeds all bytes and drains every event at one instant.
 * The timing tests call Feed and Next at chosen times instead, to check that an unfinished
 * sequence waits until kDelay after its last byte and is then given up. Deadline shows when
 * pending bytes will be given up, or nullopt when nothing waits.
 */
#include "KeyDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace clubdex {

// Lets gtest print a KeyEvent in failure messages as its text or "refused", plus the paste number
// when it is nonzero. It must sit in namespace clubdex so that argument-dependent lookup finds it
// for KeyEvent.
void PrintTo(const KeyEvent& event, std::ostream* out) {
  *out << (event.refused ? "refused" : testing::PrintToString(event.key));
  if (event.paste != 0) *out << " pasted " << event.paste;
}

namespace {

using namespace std::chrono_literals;
using TimePoint = KeyDecoder::TimePoint;

// A fixed base time; every test adds offsets to it, so the timing results never depend on the real
// clock.
const TimePoint kStart{1000s};
// The delay given to every decoder under test. A sequence still unfinished this long after its
// last byte is given up: at 49ms nothing comes out, and at exactly 50ms it does.
constexpr auto kDelay = 50ms;

// Braces pick the initializer_list constructor, so the leading NUL is kept as a real byte and the
// result is always two bytes long, for example NUL then char 72 for Scan(72); a string literal
// would stop at the NUL.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }
// The event expected for input the decoder cannot map: empty text, refused set, paste left at its
// default.
const KeyEvent kRefused{"", true};

// Calls Next at one fixed time until it returns nullopt, collecting each event ready by then;
// bytes still inside their delay stay in the decoder for a later call.
std::vector<KeyEvent> Drain(KeyDecoder& decoder, TimePoint now) {
  std::vector<KeyEvent> events;
  while (auto event = decoder.Next(now)) events.push_back(*event);
  return events;
}

// Builds the expected events for ordinary keys, one unrefused event per text.
std::vector<KeyEvent> Keys(std::initializer_list<std::string> texts) {
  std::vector<KeyEvent> events;
  for (const std::string& text : texts) events.push_back({text, false});
  return events;
}

// Feed and Next use the same instant, so no delay passes. Only complete sequences, plain bytes and
// a trailing lone Esc come out; erase defaults to 127 as most cases assume.
std::vector<KeyEvent> DecodeAtOnce(std::string_view bytes, unsigned char erase = 127) {
  KeyDecoder decoder(erase, kDelay);
  decoder.Feed(bytes, kStart);
  return Drain(decoder, kStart);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> expected;
};

// Each case gets a fresh decoder. SCOPED_TRACE names the failing case, and EXPECT_EQ keeps going
// after a mismatch, so every failing case is reported in one run.
void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeAtOnce(c.bytes), c.expected);
  }
}

// A lone NUL is expected as Scan(3) rather than a one-byte text, and the last case shows that one
// read may mix plain keys with a full sequence.
TEST(KeyDecoder, PlainAndControlBytes) {
  CheckCases({
      {"letter", "a", Keys({"a"})},
      {"Enter", "\r", Keys({"\r"})},
      {"Ctrl+J is its own key, not Enter", "\n", Keys({"\n"})},
      {"Tab", "\t", Keys({"\t"})},
      {"Ctrl+S, Ctrl+D, Ctrl+V, Ctrl+G, Ctrl+C", "\x13\x04\x16\x07\x03",
       Keys({"\x13", "\x04", "\x16", "\x07", "\x03"})},
      {"Ctrl+Space", std::string(1, '\0'), Keys({Scan(3)})},
      {"keys in one read", "ab\x1b[Ac", Keys({"a", "b", Scan(72), "c"})},
  });
}

// Different encodings of one key must give the same scan text: xterm, application, VT220 and rxvt
// Home all give Scan(71). A ;2 (Shift) modifier leaves Up unchanged, ;5 and ;3 give their own
// codes, and ;6 decodes like ;5.
TEST(KeyDecoder, CursorAndPagingKeys) {
  CheckCases({
      {"xterm Up", "\x1b[A", Keys({Scan(72)})},
      {"xterm Down", "\x1b[B", Keys({Scan(80)})},
      {"xterm Right", "\x1b[C", Keys({Scan(77)})},
      {"xterm Left", "\x1b[D", Keys({Scan(75)})},
      {"xterm Home", "\x1b[H", Keys({Scan(71)})},
      {"xterm End", "\x1b[F", Keys({Scan(79)})},
      {"application Up", "\x1bOA", Keys({Scan(72)})},
      {"application Home", "\x1bOH", Keys({Scan(71)})},
      {"VT220 Home", "\x1b[1~", Keys({Scan(71)})},
      {"VT220 Ins", "\x1b[2~", Keys({Scan(82)})},
      {"VT220 Del", "\x1b[3~", Keys({Scan(83)})},
      {"VT220 End", "\x1b[4~", Keys({Scan(79)})},
      {"PgUp", "\x1b[5~", Keys({Scan(73)})},
      {"PgDn", "\x1b[6~", Keys({Scan(81)})},
      {"rxvt Home", "\x1b[7~", Keys({Scan(71)})},
      {"rxvt End", "\x1b[8~", Keys({Scan(79)})},
      {"Ctrl+Left", "\x1b[1;5D", Keys({Scan(115)})},
      {"Ctrl+Right", "\x1b[1;5C", Keys({Scan(116)})},
      {"Ctrl+End", "\x1b[1;5F", Keys({Scan(117)})},
      {"Ctrl+Home", "\x1b[1;5H", Keys({Scan(119)})},
      {"Ctrl+PgUp", "\x1b[5;5~", Keys({Scan(132)})},
      {"Ctrl+PgDn", "\x1b[6;5~", Keys({Scan(118)})},
      {"Ctrl+Shift+Left", "\x1b[1;6D", Keys({Scan(115)})},
      {"Shift+Up", "\x1b[1;2A", Keys({Scan(72)})},
      {"Alt+Up", "\x1b[1;3A", Keys({Scan(152)})},
      {"rxvt Ctrl+Left", "\x1bOd", Keys({Scan(115)})},
      {"rxvt Ctrl+Right", "\x1bOc", Keys({Scan(116)})},
      {"rxvt Ctrl+End", "\x1b[8^", Keys({Scan(117)})},
      {"rxvt Shift+Up", "\x1b[a", Keys({Scan(72)})},
      {"rxvt Shift+Ins", "\x1b[2$", Keys({Scan(82)})},
      {"Shift+Tab", "\x1b[Z", Keys({Scan(15)})},
  });
}

// The SS3, VT220-number and Linux-console forms of F1 all give Scan(59). The ;2, ;5 and ;3
// modifiers move a function key to separate codes, and the old xterm and rxvt forms reach the same
// codes.
TEST(KeyDecoder, FunctionKeys) {
  CheckCases({
      {"F1 SS3", "\x1bOP", Keys({Scan(59)})},
      {"F4 SS3", "\x1bOS", Keys({Scan(62)})},
      {"F1 VT220", "\x1b[11~", Keys({Scan(59)})},
      {"F5", "\x1b[15~", Keys({Scan(63)})},
      {"F6", "\x1b[17~", Keys({Scan(64)})},
      {"F10", "\x1b[21~", Keys({Scan(68)})},
      {"F11", "\x1b[23~", Keys({Scan(133)})},
      {"F12", "\x1b[24~", Keys({Scan(134)})},
      {"Linux F1", "\x1b[[A", Keys({Scan(59)})},
      {"Linux F5", "\x1b[[E", Keys({Scan(63)})},
      {"Shift+F1", "\x1b[1;2P", Keys({Scan(84)})},
      {"Shift+F5", "\x1b[15;2~", Keys({Scan(88)})},
      {"old xterm Shift+F2", "\x1bO2Q", Keys({Scan(85)})},
      {"rxvt Shift+F3", "\x1b[25~", Keys({Scan(86)})},
      {"rxvt Shift+F10", "\x1b[34~", Keys({Scan(93)})},
      {"Ctrl+F1", "\x1b[1;5P", Keys({Scan(94)})},
      {"Ctrl+F10", "\x1b[21;5~", Keys({Scan(103)})},
      {"rxvt Ctrl+F1", "\x1b[11^", Keys({Scan(94)})},
      {"Alt+F1", "\x1b[1;3P", Keys({Scan(104)})},
      {"Alt+F10", "\x1b[21;3~", Keys({Scan(113)})},
  });
}

// Esc followed by a letter or digit in the same read is one Alt key, with upper and lower case
// giving the same code; Esc before Enter stays two separate keys.
TEST(KeyDecoder, AltKeys) {
  CheckCases({
      {"Alt+Q", "\x1bq", Keys({Scan(16)})},
      {"Alt+P upper case", "\x1bP", Keys({Scan(25)})},
      {"Alt+A", "\x1b" "a", Keys({Scan(30)})},
      {"Alt+L", "\x1bl", Keys({Scan(38)})},
      {"Alt+Z", "\x1bz", Keys({Scan(44)})},
      {"Alt+M", "\x1bM", Keys({Scan(50)})},
      {"Alt+1", "\x1b" "1", Keys({Scan(120)})},
      {"Alt+0", "\x1b" "0", Keys({Scan(129)})},
      {"Esc then Enter", "\x1b\r", Keys({"\x1b", "\r"})},
  });
}

// Application-mode keypad sequences become the characters on the keys, and keypad Enter becomes a
// carriage return.
TEST(KeyDecoder, KeypadInApplicationMode) {
  CheckCases({
      {"keypad 0", "\x1bOp", Keys({"0"})},
      {"keypad 9", "\x1bOy", Keys({"9"})},
      {"keypad minus", "\x1bOm", Keys({"-"})},
      {"keypad Enter", "\x1bOM", Keys({"\r"})},
  });
}

// Each case ends in x to show that decoding resumes right after the discarded sequence. A control
// byte inside a sequence ends it and is still delivered as a key.
TEST(KeyDecoder, UnknownSequencesAreDroppedSilently) {
  CheckCases({
      {"unknown number", "\x1b[99~x", Keys({"x"})},
      {"focus report", "\x1b[Ix", Keys({"x"})},
      {"device attributes report", "\x1b[?1;2cx", Keys({"x"})},
      {"paste end mark outside a paste", "\x1b[201~x", Keys({"x"})},
      {"keypad 5", "\x1bOEx", Keys({"x"})},
      {"SS3 with a number too big for a modifier", "\x1bO88888888888885\x0bx",
       Keys({"\x0b", "x"})},
      {"Alt+!", "\x1b!x", Keys({"x"})},
      {"Alt+e acute", "\x1b\xC3\xA9x", Keys({"x"})},
      {"control byte inside", "\x1b[1\rx", Keys({"\r", "x"})},
  });
}

// The erase value decides which byte is Backspace. The byte equal to erase comes out as "\b", and
// the other of 8 and 127 comes out as "\x7f", so with erase 127 a typed 8 gives "\x7f".
TEST(KeyDecoder, EraseCharacterIsBackspace) {
  struct EraseCase {
    unsigned char erase;
    char typed;
    std::string expected;
  };
  const EraseCase cases[] = {
      {127, '\x7f', "\b"}, {127, '\b', "\x7f"}, {8, '\b', "\b"}, {8, '\x7f', "\x7f"},
  };
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "erase " << int(c.erase) << " typed " << int(c.typed));
    EXPECT_EQ(DecodeAtOnce(std::string(1, c.typed), c.erase), Keys({c.expected}));
  }
}

// Characters map to single code page 437 bytes. Letters it lacks map to their nearest letter or
// letters, as the OE ligature gives two keys. Unmappable characters are one refusal each, while
// malformed bytes are refused one by one: an overlong pair gives two refusals, and a cut-short
// lead byte is refused while the x after it is kept.
TEST(KeyDecoder, Utf8Characters) {
  CheckCases({
      {"e acute", "\xC3\xA9", Keys({"\x82"})},
      {"light shade", "\xE2\x96\x91", Keys({"\xB0"})},
      {"smiley picture", "\xE2\x98\xBA", Keys({"\x01"})},
      {"no-break space", "\xC2\xA0", Keys({"\xFF"})},
      {"r with caron, as its nearest letter", "\xC5\x99", Keys({"r"})},
      {"L with stroke", "\xC5\x81", Keys({"L"})},
      {"o with double acute, as the diaeresis", "\xC5\x91", Keys({"\x94"})},
      {"capital U acute, as its small letter", "\xC3\x9A", Keys({"\xA3"})},
      {"ligature OE, two keys", "\xC5\x92x", Keys({"O", "E", "x"})},
      {"ellipsis, three keys", "\xE2\x80\xA6", Keys({".", ".", "."})},
      {"euro sign", "\xE2\x82\xAC", {kRefused}},
      {"four-byte emoji", "\xF0\x9F\x98\x80", {kRefused}},
      {"stray continuation byte", "\x80x", {kRefused, {"x", false}}},
      {"lead byte cut short", "\xC3x", {kRefused, {"x", false}}},
      {"overlong slash", "\xC0\xAF", {kRefused, kRefused}},
      {"surrogate", "\xED\xA0\x80", {kRefused}},
  });
}

TEST(KeyDecoder, SequenceSplitAnywhereWaitsForItsRest) {
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"\x1b[1;5C", Scan(116)},
      {"\x1b[15;2~", Scan(88)},
      {"\x1b[[A", Scan(59)},
      {"\x1bOP", Scan(59)},
      {"\xE2\x96\x91", "\xB0"},
      {"\x1b[M !!x", "x"},
      {"\x1b[<0;12;5Mx", "x"},
      {"\x1b]11;rgb:0000/0000/0000\x1b\\x", "x"},
  };
  // A decoder is rebuilt for every split point, so one case checks every place its bytes can be
  // cut.
  for (const auto& c : cases) {
    // An Esc read on its own is the Esc key at once (LoneEscIsTakenAtOnce).
    for (std::size_t split = c.bytes[0] == '\x1b' ? 2 : 1; split < c.bytes.size(); ++split) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(c.bytes) << " split at " << split);
      KeyDecoder decoder(127, kDelay);
      decoder.Feed(c.bytes.substr(0, split), kStart);
      // 40ms is inside kDelay, so the first part must still be held back and nothing may come out
      // yet.
      EXPECT_EQ(decoder.Next(kStart + 40ms), std::nullopt);
      // Arriving at 80ms, past kStart plus kDelay, still completes the key. The delay counts from
      // the latest byte, and no Next call ran after the deadline to give the partial bytes up.
      decoder.Feed(c.bytes.substr(split), kStart + 80ms);
      EXPECT_EQ(Drain(decoder, kStart + 80ms), Keys({c.expected}));
    }
  }
}

// Before the delay nothing comes out. At exactly kStart plus kDelay, Esc O becomes an Alt key, an
// unfinished CSI or mouse report comes out as its bytes after Esc [, and an unfinished UTF-8
// character is one refusal.
TEST(KeyDecoder, StalledInputIsGivenUpAfterTheDelay) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<KeyEvent> beforeDelay;
    std::vector<KeyEvent> afterDelay;
  } cases[] = {
      {"Alt+Shift+O", "\x1bO", {}, Keys({Scan(24)})},
      {"unfinished CSI", "\x1b[1;5", {}, Keys({"1", ";", "5"})},
      {"unfinished UTF-8", "\xE2\x96", {}, {kRefused}},
      {"unfinished X10 mouse report", "\x1b[M !", {}, Keys({"M", " ", "!"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(127, kDelay);
    decoder.Feed(c.bytes, kStart);
    // One millisecond before the deadline, so the boundary itself is tested by the next drain.
    EXPECT_EQ(Drain(decoder, kStart + kDelay - 1ms), c.beforeDelay);
    EXPECT_EQ(decoder.Deadline(), kStart + kDelay);
    EXPECT_EQ(Drain(decoder, kStart + kDelay), c.afterDelay);
    // Once everything is given up, nothing waits, so no deadline remains.
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
  }
}

// A listing polls the keyboard once per record: an Esc already read must be
// taken at that poll, not one poll later.
TEST(KeyDecoder, LoneEscIsTakenAtOnce) {
  const struct {
    const char* name;
    std::vector<std::string> reads;
    std::vector<KeyEvent> expected;
  } cases[] = {
      {"lone Esc", {"\x1b"}, Keys({"\x1b"})},
      {"Esc then Esc", {"\x1b\x1b"}, Keys({"\x1b", "\x1b"})},
      {"Esc after a letter", {"a\x1b"}, Keys({"a", "\x1b"})},
      {"Esc, later a letter", {"\x1b", "x"}, Keys({"\x1b", "x"})},
  };
  // Each read is fed and drained at the same instant, so no delay passes. An Esc that ends a read
  // must still come out, and a nullopt Deadline shows nothing was held back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(127, kDelay);
    std::vector<KeyEvent> events;
    for (const std::string& bytes : c.reads) {
      decoder.Feed(bytes, kStart);
      auto some = Drain(decoder, kStart);
      events.insert(events.end(), some.begin(), some.end());
    }
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
  }
}

// Bytes fed at 40ms move the deadline to 40 plus 50, which is 90ms, so at 60ms the sequence still
// waits even though 50ms have passed since its first byte.
TEST(KeyDecoder, EscDelayCountsFromTheLastByte) {
  KeyDecoder decoder(127, kDelay);
  decoder.Feed("\x1b[1", kStart);
  decoder.Feed(";5", kStart + 40ms);
  EXPECT_EQ(decoder.Next(kStart + 60ms), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), kStart + 90ms);
}

// quick never calls Next between its two feeds, so Esc and x are decoded together as one Alt key.
// slow drains before x arrives, so its Esc is already delivered alone and the later x is a plain
// key.
TEST(KeyDecoder, EscTypedBeforeALetterIsAltOnlyWithinTheDelay) {
  KeyDecoder quick(127, kDelay);
  quick.Feed("\x1b", kStart);
  quick.Feed("x", kStart + 10ms);
  EXPECT_EQ(Drain(quick, kStart + 10ms), Keys({Scan(45)}));

  KeyDecoder slow(127, kDelay);
  slow.Feed("\x1b", kStart);
  EXPECT_EQ(Drain(slow, kStart + 60ms), Keys({"\x1b"}));
  slow.Feed("x", kStart + 70ms);
  EXPECT_EQ(Drain(slow, kStart + 70ms), Keys({"x"}));
}

TEST(KeyDecoder, LongPasteInPieces) {
  std::string pasted;
  std::vector<KeyEvent> expected;
  // Each group is 5 bytes, with the two-byte character at offsets 2 and 3. Since 1001 mod 5 is 1,
  // the piece starting at 3003 (3003 mod 5 is 3) begins with that character's second byte, and the
  // decoder must carry the lead byte over from the previous piece without any delay passing.
  for (int i = 0; i < 3000; ++i) {
    pasted += "ab\xC3\xA9 ";
    auto more = Keys({"a", "b", "\x82", " "});
    expected.insert(expected.end(), more.begin(), more.end());
  }
  KeyDecoder decoder(127, kDelay);
  std::vector<KeyEvent> events;
  // 1001-byte pieces cut through the two-byte characters now and then.
  for (std::size_t at = 0; at < pasted.size(); at += 1001) {
    decoder.Feed(std::string_view(pasted).substr(at, 1001), kStart);
    auto some = Drain(decoder, kStart);
    events.insert(events.end(), some.begin(), some.end());
  }
  EXPECT_EQ(events, expected);
  // No half character may be left pending after the last piece.
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

}  // namespace
}  // namespace clubdex

namespace clubdex {
namespace {

// Mouse reports and OSC, DCS, APC and PM strings are dropped with their payload, whether a string
// ends in BEL or in Esc backslash. The X10 report takes its bytes after M even when they look like
// UTF-8, and a new sequence inside a string ends the string and is decoded as a key.
TEST(KeyDecoder, TerminalReportsAreDroppedWhole) {
  CheckCases({
      {"X10 mouse report", "\x1b[M !!x", Keys({"x"})},
      {"X10 mouse report far right", "\x1b[M\xff\xc3\xa9x", Keys({"x"})},
      {"SGR mouse press and release", "\x1b[<0;12;5M\x1b[<0;12;5mx", Keys({"x"})},
      {"urxvt mouse report", "\x1b[32;12;5Mx", Keys({"x"})},
      {"OSC colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\ax", Keys({"x"})},
      {"OSC colour reply ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\x", Keys({"x"})},
      {"DCS capability reply", "\x1bP1+r524742=382F382F38\x1b\\x", Keys({"x"})},
      {"APC reply", "\x1b_Gi=1;OK\x1b\\x", Keys({"x"})},
      {"PM string", "\x1b^note\ax", Keys({"x"})},
      {"string cut short by a key", "\x1b]11;rgb\x1b[Ax", Keys({Scan(72), "x"})},
  });
}

// The report has no end at all, yet it yields nothing, and the next read still decodes normally
// instead of being swallowed.
TEST(KeyDecoder, OverlongUnterminatedStringIsDropped) {
  const std::string report = "\x1b]52;c;" + std::string(5000, 'A');
  KeyDecoder decoder(127, kDelay);
  decoder.Feed(report, kStart);
  EXPECT_EQ(Drain(decoder, kStart), std::vector<KeyEvent>{});
  decoder.Feed("x", kStart);
  EXPECT_EQ(Drain(decoder, kStart), Keys({"x"}));
}

// Build the events expected inside the paste with the given number.
KeyEvent PastedKey(std::string text, int paste) { return {std::move(text), false, paste}; }
KeyEvent PastedRefusal(int paste) { return {"", true, paste}; }

// Between the 200~ start mark and the 201~ end mark, bytes become events carrying the paste
// number, counting from 1. Line ends, Tab, control codes, escape sequences and characters that are
// control codes in code page 437 are refused. A start mark inside a paste does not begin a new
// number, and a sequence cut short by the end mark is one refusal.
TEST(KeyDecoder, BracketedPasteIsTextNeverKeys) {
  CheckCases({
      {"characters are pasted",
       "a\x1b[200~b\xC3\xA9\x1b[201~c",
       {{"a", false}, PastedKey("b", 1), PastedKey("\x82", 1), {"c", false}}},
      {"line ends, Tab and control codes are refused",
       "\x1b[200~\r\n\t\x03\x7f\x1b[201~",
       {PastedRefusal(1), PastedRefusal(1), PastedRefusal(1), PastedRefusal(1),
        PastedRefusal(1)}},
      {"escape sequences and a lone Esc are refused whole",
       "\x1b[200~\x1b[A\x1b[15~\x1b\r\x1b[201~",
       {PastedRefusal(1), PastedRefusal(1), PastedRefusal(1), PastedRefusal(1)}},
      {"characters that are control codes in code page 437",
       "\x1b[200~\xE2\x98\xBA\xE2\x8C\x82\x1b[201~",
       {PastedRefusal(1), PastedRefusal(1)}},
      {"a character code page 437 lacks", "\x1b[200~\xE2\x82\xAC\x1b[201~", {PastedRefusal(1)}},
      {"a letter it lacks, as its nearest text",
       "\x1b[200~\xC5\x99\xC3\x9E\x1b[201~\xC5\x82",
       {PastedKey("r", 1), PastedKey("T", 1), PastedKey("h", 1), {"l", false}}},
      {"a sequence cut short by the end mark",
       "\x1b[200~\x1b[M\x1b[201~x\x1b[200~\x1b]1\x1b[201~y",
       {PastedRefusal(1), {"x", false}, PastedRefusal(2), {"y", false}}},
      {"pastes are numbered",
       "\x1b[200~a\x1b[201~\x1b[200~\x1b[200~b\x1b[201~",
       {PastedKey("a", 1), PastedKey("b", 2)}},
  });
}

// The first part is drained at 40ms and the rest fed at 80ms, and the concatenated events must
// equal the unsplit result wherever the end mark is cut.
TEST(KeyDecoder, PasteEndMarkSplitAnywhere) {
  const std::string bytes = "\x1b[200~a\x1b[201~b";
  const std::vector<KeyEvent> expected{PastedKey("a", 1), {"b", false}};
  // An Esc that ends the bytes read so far is the Esc key at once, so the
  // splits start after the start mark's Esc.
  for (std::size_t split = 2; split < bytes.size(); ++split) {
    SCOPED_TRACE(testing::Message() << "split at " << split);
    KeyDecoder decoder(127, kDelay);
    decoder.Feed(bytes.substr(0, split), kStart);
    auto events = Drain(decoder, kStart + 40ms);
    decoder.Feed(bytes.substr(split), kStart + 80ms);
    auto more = Drain(decoder, kStart + 80ms);
    events.insert(events.end(), more.begin(), more.end());
    EXPECT_EQ(events, expected);
  }
}

// A 500ms gap keeps the paste open, so b is still paste 1. A 1100ms gap after the last byte has
// ended it, so the carriage return is the Enter key.
TEST(KeyDecoder, PasteWithoutItsEndMarkEndsAfterASecondOfSilence) {
  KeyDecoder decoder(127, kDelay);
  decoder.Feed("\x1b[200~a", kStart);
  EXPECT_EQ(Drain(decoder, kStart), std::vector<KeyEvent>{PastedKey("a", 1)});
  decoder.Feed("b", kStart + 500ms);
  EXPECT_EQ(Drain(decoder, kStart + 500ms), std::vector<KeyEvent>{PastedKey("b", 1)});
  decoder.Feed("\r", kStart + 1600ms);
  EXPECT_EQ(Drain(decoder, kStart + 1600ms), Keys({"\r"}));
}

// A partial end mark still pending inside a paste is, after the delay, one refusal counted in that
// paste rather than an end of it.
TEST(KeyDecoder, StalledEndMarkInsideAPasteIsRefused) {
  KeyDecoder decoder(127, kDelay);
  decoder.Feed("\x1b[200~a\x1b[20", kStart);
  EXPECT_EQ(Drain(decoder, kStart), std::vector<KeyEvent>{PastedKey("a", 1)});
  EXPECT_EQ(Drain(decoder, kStart + kDelay), std::vector<KeyEvent>{PastedRefusal(1)});
}

}  // namespace
}  // namespace clubdex
