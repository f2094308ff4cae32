/*
 * Writes and reads BACKUP.TXT: a heading, a "taken" line, one "file" line per copy, and a closing
 * "sum" line holding the digest of all the text before it. Parsing reads the fields up to the last
 * "sum " and rebuilds the text. It accepts the manifest only if the rebuilt text matches the input
 * byte for byte.
 */
#include "BackupManifest.h"


#include "Digest.h"
#include "FieldReader.h"

namespace clubdex {

namespace {

constexpr std::string_view kHeading = "Clubdex backup 1\n";

// "file NAME SIZE DIGEST\n": a name holds no blank.
std::optional<BackedUpFile> ReadFileLine(FieldReader& reader) {
  BackedUpFile file;
  if (!reader.Word("file ") || !reader.Until(' ', file.name) || file.name.empty() || !reader.Read(file.size, ' ') ||
      !reader.Read(file.digest, '\n', 16)) {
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
    text += "file " + file.name + " " + std::to_string(file.size) + " " + HexText(file.digest) + "\n";
  }
  // The sum covers the heading, the "taken" line and every "file" line, so any change to them
  // changes the last line.
  text += "sum " + HexText(DigestOf(text)) + "\n";
  return text;
}

std::optional<BackupManifest> ParseBackupManifest(std::string_view text) {
  // The last "sum " starts the closing line. Everything before it is read as fields, and the sum
  // itself is checked only by the rebuild below.
  const std::size_t sum = text.rfind("sum ");
  if (sum == std::string_view::npos) return std::nullopt;
  FieldReader reader(text.substr(0, sum));
  BackupManifest manifest;
  if (!reader.Word(kHeading) || !reader.Word("taken ") || !reader.Until('\n', manifest.taken)) return std::nullopt;
  while (!reader.AtEnd()) {
    std::optional<BackedUpFile> file = ReadFileLine(reader);
    if (!file) return std::nullopt;
    manifest.files.push_back(*file);
  }
  // Only the form this program writes, to the byte, its digest included.
  if (BackupManifestText(manifest) != text) return std::nullopt;
  return manifest;
}

}  // namespace clubdex
