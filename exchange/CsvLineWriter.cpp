#include "CsvLineWriter.h"

#include <array>
#include <cstring>

#include "Cp437.h"
#include "Csv.h"

namespace clubdex {

namespace {

constexpr std::size_t kFlushSize = 1 << 16;
// The most UTF-8 bytes one code page 437 byte becomes.
constexpr std::size_t kWidestGlyph = 3;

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
  return std::memchr(field.data(), ',', field.size()) != nullptr ||
         std::memchr(field.data(), '"', field.size()) != nullptr;
}

// Whether every byte is printable ASCII, which stands for itself in both
// sets. Written without an early exit, so that the compiler can test many
// bytes at once.
bool AllPlainAscii(std::string_view field) {
  bool plain = true;
  for (char byte : field) plain &= static_cast<unsigned char>(byte - ' ') < 0x5F;
  return plain;
}

// Writes bytes as UTF-8 at out, which has room for kWidestGlyph bytes
// each; answers the end. Printable ASCII stands for itself in both sets.
char* PutCp437(char* out, std::string_view bytes) {
  const std::array<Utf8Of, 256>& table = Utf8Table();
  for (char byte : bytes) {
    if (byte >= ' ' && byte <= '~') {
      *out++ = byte;
      continue;
    }
    const Utf8Of& utf8 = table[static_cast<unsigned char>(byte)];
    std::memcpy(out, utf8.bytes.data(), utf8.bytes.size());
    out += utf8.length;
  }
  return out;
}

}  // namespace

CsvLineWriter::CsvLineWriter(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {
  buffer_.reserve(kFlushSize + 4096);
}

void CsvLineWriter::Separate() {
  if (lineStarted_) buffer_ += ',';
  lineStarted_ = true;
}

void CsvLineWriter::ByteOrderMark() { buffer_ += "\xEF\xBB\xBF"; }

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
  const bool quotes = NeedsQuotes(bytes);
  if (!quotes && AllPlainAscii(bytes)) {
    buffer_.append(bytes);
    return;
  }
  std::string& into = quotes ? quoted_ : buffer_;
  if (&into == &quoted_) quoted_.clear();
  // Room for the widest glyphs (the four table bytes one write copies
  // included), then cut back to what was written.
  const std::size_t at = into.size();
  into.resize(at + bytes.size() * kWidestGlyph + 1);
  into.resize(static_cast<std::size_t>(PutCp437(into.data() + at, bytes) - into.data()));
  if (&into == &quoted_) AppendQuotedField(buffer_, quoted_);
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
