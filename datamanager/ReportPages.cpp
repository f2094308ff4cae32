/*
 * Shows lines of UTF-8 text as pages of screen rows. ShowReport converts and wraps every line once
 * with Rows and counts pages of fourteen rows (5 to 18). It then redraws one page per key until
 * Esc or Enter. LinesOf cuts texts at newlines into the lines ShowReport takes.
 */
#include "ReportPages.h"

#include <algorithm>

#include "HelpPanel.h"
#include "KeyTexts.h"
#include "ScreenRoutines.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

constexpr int kFirstRow = 5, kLastRow = 18;
constexpr int kRowsPerPage = kLastRow - kFirstRow + 1;
constexpr std::size_t kRowWidth = 78;  // inside the frame, columns 2 to 79
constexpr std::string_view kIndent = "  ";

constexpr std::string_view kReportKeys[] = {
    "<PgDn> <PgUp>  next / previous page",
    "<Esc> <Enter>  return",
};

// The screen's code page for a line; a character it has no code for, nor a
// nearest one, shows as "?".
std::string OnScreen(std::string_view utf8) {
  Cp437Text text = Utf8ToCp437(utf8, Letters::Nearest);
  // If any character has neither a code nor a nearest one, the whole line falls back. ASCII bytes
  // are kept, and each non-ASCII UTF-8 sequence becomes one "?", counted at its lead byte.
  // Continuation bytes (10xxxxxx) are skipped.
  if (text.problem.empty()) return text.bytes;
  std::string shown;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) < 0x80) {
      shown += c;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      shown += '?';
    }
  }
  return shown;
}

// Every line as screen rows, a long one wrapped with an indent.
std::vector<std::string> Rows(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string rest = OnScreen(line);
    rows.push_back(rest.substr(0, kRowWidth));
    // The first row takes 78 bytes, and each later row takes 76 after the two-space indent: a
    // 200-byte line gives rows of 78, 76 and 46.
    for (std::size_t at = kRowWidth; at < rest.size(); at += kRowWidth - kIndent.size()) {
      rows.push_back(std::string(kIndent) + rest.substr(at, kRowWidth - kIndent.size()));
    }
  }
  return rows;
}

void ShowPage(Console& console, std::string_view title, const std::vector<std::string>& rows, int page, int pages) {
  ClearWorkArea(console);
  ShowTitle(console, title);
  if (pages > 1) CenterText(console, 4, "Page " + std::to_string(page + 1) + " of " + std::to_string(pages));
  for (int row = 0; row < kRowsPerPage; ++row) {
    // A short last page stops at the end of rows, and the rest of the work area stays cleared.
    const std::size_t at = static_cast<std::size_t>(page * kRowsPerPage + row);
    if (at >= rows.size()) break;
    console.LocateCursor(kFirstRow + row, 2);
    console.PutText(rows[at], true);
  }
  if (pages > 1) CenterText(console, 22, "<PgUp> for Previous page     <PgDn> for Next page");
  CenterText(console, 23, "Press <Esc> to return");
}

}  // namespace

void ShowReport(Console& console, std::string_view title, const std::vector<std::string>& lines) {
  const std::vector<std::string> rows = Rows(lines);
  // Ceiling division with at least one page, so an empty report still shows its title: 29 rows
  // make (29+13)/14 = 3 pages.
  const int pages = std::max(1, static_cast<int>((rows.size() + kRowsPerPage - 1) / kRowsPerPage));
  int page = 0;
  for (;;) {
    ShowPage(console, title, rows, page, pages);
    WaitKeyWithHelp(console, kReportKeys);
    const std::string& key = console.LastKey();
    if (key == kEscKey || key == kEnterKey) break;
    // Paging stops at either end rather than wrapping around.
    if (key == kPgDnKey) page = std::min(page + 1, pages - 1);
    if (key == kPgUpKey) page = std::max(page - 1, 0);
  }
  ClearWorkArea(console);
}

std::vector<std::string> LinesOf(std::initializer_list<std::string_view> texts) {
  std::vector<std::string> lines;
  for (std::string_view text : texts) {
    // A trailing newline adds no empty line, but a blank line between two others is kept as an
    // empty string; an empty text adds nothing.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      lines.emplace_back(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }
  return lines;
}

}  // namespace clubdex
