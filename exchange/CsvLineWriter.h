#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace clubdex {

// CSV lines (RFC 4180, CR LF) written straight into a buffer that is handed
// to sink whenever it fills: a field is quoted only where a comma or a
// double quote needs it, and code page 437 bytes become UTF-8 through one
// table, so that a whole data file streams out without a string per field.
class CsvLineWriter {
 public:
  explicit CsvLineWriter(std::function<void(std::string_view)> sink);

  // The UTF-8 byte order mark, before the first line.
  void ByteOrderMark();
  // A field that is UTF-8 already (a header name).
  void Text(std::string_view utf8);
  // A field of code page 437 bytes, each written as the glyph the screen
  // shows. (CR and LF bytes are glyphs there too, so no line end can appear
  // inside a field.)
  void Cp437(std::string_view bytes);
  void EndLine();
  // Hands on what is buffered.
  void Flush();

 private:
  void Separate();

  std::function<void(std::string_view)> sink_;
  std::string buffer_;
  std::string quoted_;
  bool lineStarted_ = false;
};

}  // namespace clubdex
