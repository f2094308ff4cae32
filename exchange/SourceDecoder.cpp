/*
 * Turns an import's bytes into UTF-8 pieces for a sink: the first bytes are held to choose a
 * decoder, then each piece goes through iconv or through a UTF-8 check that carries a cut
 * character on. Once refused_ is set every call does nothing.
 */
#include "SourceDecoder.h"

#include <optional>

namespace clubdex {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What an office program saves as "Unicode text", named by its byte order
// mark; nothing when the bytes do not start with one.
std::optional<std::string> Utf16Named(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16LE";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16BE";
  return std::nullopt;
}

}  // namespace

SourceDecoder::SourceDecoder(std::string encoding, TextSink sink)
    : encoding_(std::move(encoding)), sink_(std::move(sink)) {}

void SourceDecoder::Feed(std::string_view bytes) {
  if (refused_) return;
  if (started_) return Decode(bytes);
  start_.append(bytes);
  // Three bytes tell either UTF-16 mark and keep a UTF-8 mark whole in the first piece the UTF-8
  // check hands on.
  if (start_.size() >= kByteOrderMark.size()) TakeStart();
}

void SourceDecoder::Finish() {
  // A source under three bytes is decoded only here.
  if (!started_ && !refused_) TakeStart();
}

bool SourceDecoder::EndedInsideCharacter() const { return converter_ ? !converter_->Ended() : !carry_.empty(); }

void SourceDecoder::TakeStart() {
  started_ = true;
  std::string start = std::move(start_);
  std::string_view bytes = start;
  // A given encoding wins over any mark; a UTF-16 mark is cut off before decoding.
  if (!encoding_.empty()) {
    converter_ = std::make_unique<Utf8Decoder>(encoding_);
  } else if (std::optional<std::string> utf16 = Utf16Named(bytes)) {
    converter_ = std::make_unique<Utf8Decoder>(*utf16);
    bytes.remove_prefix(2);
  }
  Decode(bytes);
}

void SourceDecoder::Decode(std::string_view bytes) {
  if (converter_) {
    decoded_.clear();
    if (!converter_->Decode(bytes, decoded_)) {
      refused_ = true;
      return;
    }
    return Hand(decoded_);
  }
  if (carry_.empty()) return CheckUtf8(bytes);
  carry_.append(bytes);
  std::string joined = std::move(carry_);
  carry_.clear();
  CheckUtf8(joined);
}

void SourceDecoder::CheckUtf8(std::string_view bytes) {
  bool bad = false;
  const std::size_t whole = WholeUtf8(bytes, bad);
  if (bad) {
    refused_ = true;
    return;
  }
  // For example, a piece ending in two bytes of a three-byte character hands on all but those two,
  // which wait in carry_.
  carry_.assign(bytes.substr(whole));
  Hand(bytes.substr(0, whole));
}

void SourceDecoder::Hand(std::string_view text) {
  if (!markChecked_ && !text.empty()) {
    markChecked_ = true;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  }
  if (!text.empty()) sink_(text);
}

}  // namespace clubdex
