#include "CsvLineWriter.h"

#include <array>

#include "Cp437.h"
#include "Csv.h"

namespace clubdex {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

struct Utf8Of {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

const std::array<Utf8Of, 256>& Utf8Table() {
  static const std::array<Utf8Of, 256> table = [] {
    std::array<Utf8Of, 256> built{};
    for (int code = 0; code < 256; ++code) {
      std::string text;
      AppendUtf8(text, Cp437ToUnicode(static_cast<unsigned char>(code)));
      built[static_cast<std::size_t>(code)].length = text.size();
      std::copy(text.begin(), text.end(), built[static_cast<std::size_t>(code)].bytes.begin());
    }
    return built;
  }();
  return table;
}

bool NeedsQuotes(std::string_view field) {
  for (char byte : field) {
    if (byte == ',' || byte == '"') return true;
  }
  return false;
}

// Printable ASCII stands for itself in both sets.
bool IsPlainAscii(char byte) { return byte >= ' ' && byte <= '~'; }

void AppendCp437(std::string& out, std::string_view bytes) {
  const std::array<Utf8Of, 256>& table = Utf8Table();
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t plain = at;
    while (plain < bytes.size() && IsPlainAscii(bytes[plain])) ++plain;
    out.append(bytes.data() + at, plain - at);
    if (plain == bytes.size()) return;
    const Utf8Of& utf8 = table[static_cast<unsigned char>(bytes[plain])];
    out.append(utf8.bytes.data(), utf8.length);
    at = plain + 1;
  }
}

}  // namespace

CsvLineWriter::CsvLineWriter(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {
  buffer_.reserve(kFlushSize + 4096);
}

void CsvLineWriter::Separate() {
  if (lineStarted_) buffer_ += ',';
  lineStarted_ = true;
}

void CsvLineWriter::Text(std::string_view utf8) {
  Separate();
  if (NeedsQuotes(utf8)) {
    AppendQuotedField(buffer_, utf8);
  } else {
    buffer_ += utf8;
  }
}

void CsvLineWriter::Cp437(std::string_view bytes) {
  Separate();
  if (!NeedsQuotes(bytes)) {
    AppendCp437(buffer_, bytes);
    return;
  }
  quoted_.clear();
  AppendCp437(quoted_, bytes);
  AppendQuotedField(buffer_, quoted_);
}

void CsvLineWriter::EndLine() {
  buffer_ += "\r\n";
  lineStarted_ = false;
  if (buffer_.size() >= kFlushSize) Flush();
}

void CsvLineWriter::Flush() {
  if (buffer_.empty()) return;
  sink_(buffer_);
  buffer_.clear();
}

}  // namespace clubdex
