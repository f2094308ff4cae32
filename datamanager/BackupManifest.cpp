#include "BackupManifest.h"

#include <charconv>

#include "Digest.h"

namespace clubdex {

namespace {

constexpr std::string_view kHeading = "Clubdex backup 1\n";

std::string Hex(std::uint64_t value) {
  char text[17];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, 16);
  return std::string(text, end);
}

template <typename Number>
bool ReadNumber(std::string_view& text, Number& value, int base, char after) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != after) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// "file NAME SIZE DIGEST\n": a name holds no blank.
std::optional<BackedUpFile> ParseFileLine(std::string_view line) {
  constexpr std::string_view kWord = "file ";
  if (!line.starts_with(kWord)) return std::nullopt;
  line.remove_prefix(kWord.size());
  const std::size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return std::nullopt;
  BackedUpFile file{std::string(line.substr(0, blank))};
  line.remove_prefix(blank + 1);
  if (!ReadNumber(line, file.size, 10, ' ') || !ReadNumber(line, file.digest, 16, '\n') || !line.empty()) {
    return std::nullopt;
  }
  return file;
}

}  // namespace

const BackedUpFile* BackupManifest::Find(std::string_view name) const {
  for (const BackedUpFile& file : files) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

std::string BackupManifestText(const BackupManifest& manifest) {
  std::string text(kHeading);
  text += "taken " + manifest.taken + "\n";
  for (const BackedUpFile& file : manifest.files) {
    text += "file " + file.name + " " + std::to_string(file.size) + " " + Hex(file.digest) + "\n";
  }
  text += "sum " + Hex(DigestOf(text)) + "\n";
  return text;
}

std::optional<BackupManifest> ParseBackupManifest(std::string_view text) {
  constexpr std::string_view kTaken = "taken ";
  if (!text.starts_with(kHeading)) return std::nullopt;
  std::string_view rest = text.substr(kHeading.size());
  const std::size_t takenEnd = rest.find('\n');
  if (!rest.starts_with(kTaken) || takenEnd == std::string_view::npos) return std::nullopt;
  BackupManifest manifest{std::string(rest.substr(kTaken.size(), takenEnd - kTaken.size())), {}};
  rest.remove_prefix(takenEnd + 1);
  while (rest.starts_with("file ")) {
    const std::size_t end = rest.find('\n');
    std::optional<BackedUpFile> file = ParseFileLine(rest.substr(0, end == std::string_view::npos ? end : end + 1));
    if (!file) return std::nullopt;
    manifest.files.push_back(*file);
    rest.remove_prefix(end + 1);
  }
  // Only the form this program writes, to the byte, its digest included.
  if (BackupManifestText(manifest) != text) return std::nullopt;
  return manifest;
}

}  // namespace clubdex
