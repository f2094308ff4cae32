/*
 * Reads an import's source, a file or standard input, block by block into an exchange reader and
 * hands what it yields to AppendToDataFile. SourceFile opens its file in the constructor and keeps
 * the error, so Opened can answer 1 before AppendToDataFile is ever called. AddRecordsFrom wraps
 * the file's reading in an ExchangeSource for whichever reader factory it is given. CSV imports
 * collect notes of their own that are printed only when the import succeeds; a restore always
 * refuses names already stored.
 */
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <algorithm>

#include "AppendRecords.h"
#include "ExchangeCommands.h"
#include "Failure.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

constexpr int kStandardInput = 0;
// 65,536 bytes are asked for on each read.
constexpr std::size_t kReadSize = 1 << 16;

// An import's source, open ("-" is standard input), closed when done.
class SourceFile {
 public:
  // Members are initialised in declaration order, so error_ reads errno right after the open in
  // fd_'s initialiser; moving a field between them would let another call change errno first.
  explicit SourceFile(std::string_view source)
      : standardInput_(source == "-"),
        shown_(standardInput_ ? "standard input" : std::string(source)),
        fd_(standardInput_ ? kStandardInput : ::open(std::string(source).c_str(), O_RDONLY | O_CLOEXEC)),
        error_(fd_ < 0 ? errno : 0) {}
  // Standard input belongs to the process and is left open.
  ~SourceFile() {
    if (fd_ >= 0 && !standardInput_) ::close(fd_);
  }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  // Says on err, with the system's reason, why the file cannot be read.
  bool Opened(std::ostream& err) const {
    if (error_ != 0) err << shown_ << ": " << std::strerror(error_) << "\n";
    return error_ == 0;
  }

  // Hands every byte to reader as it comes.
  bool ReadInto(ExchangeReader& reader, std::ostream& err) {
    std::array<char, kReadSize> block;
    for (;;) {
      ssize_t got = ::read(fd_, block.data(), block.size());
      // A read interrupted by a signal is retried, not reported.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        err << shown_ << ": " << std::strerror(errno) << "\n";
        return false;
      }
      if (got == 0) break;
      reader.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)));
      // Finish runs after a stop as after end of file; only a read error returns without calling
      // it.
      if (reader.Stopped()) break;
    }
    reader.Finish();
    return true;
  }

 private:
  bool standardInput_;
  std::string shown_;
  int fd_;
  int error_;
};

// A template so both a capturing lambda (CSV) and a plain function (deleted lines) can make the
// reader.
template <typename MakeReader>
int AddRecordsFrom(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                   MakeReader makeReader, std::string_view done, ExistingRecords existing, std::ostream& out,
                   std::ostream& err, FileIo& io) {
  SourceFile file(source);
  if (!file.Opened(err)) return 1;
  // The read callback captures file and err by reference, which holds because AppendToDataFile
  // returns before this call does.
  ExchangeSource from{std::string(source), makeReader,
                      [&](ExchangeReader& reader) { return file.ReadInto(reader, err); }};
  return AppendToDataFile(format, directory, std::move(from), done, existing, out, err, io);
}

}  // namespace

int ImportCsv(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
              std::ostream& out, std::ostream& err, FileIo& io) {
  // Default options: separator and encoding found from the file, existing names refused.
  return ImportCsvWith(format, directory, source, {}, out, err, io);
}

int ImportCsvWith(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                  const CsvOptions& options, std::ostream& out, std::ostream& err, FileIo& io) {
  // An empty name skips the check; an unknown one answers 2 before the source is even opened.
  if (!options.encoding.empty() && !Utf8Decoder(options.encoding).Known()) {
    err << "unknown encoding '" << options.encoding << "'\n";
    return 2;
  }
  // Filled through the reader lambda, apart from the problems AppendToDataFile reports, and said
  // in line order only when the status is 0.
  std::vector<ExchangeProblem> notes;
  auto reader = [&](const ExchangeFormat& f, std::string_view label, RecordSink sink,
                    std::vector<ExchangeProblem>& problems) {
    return CsvReader(f, label, std::move(sink), problems, options, notes);
  };
  const int status = AddRecordsFrom(format, directory, source, reader, "Imported", options.existing, out, err, io);
  if (status == 0) SayInLineOrder(notes, err);
  return status;
}

int RestoreDeleted(const ExchangeFormat& format, const std::filesystem::path& directory, std::string_view source,
                   std::ostream& out, std::ostream& err, FileIo& io) {
  // A restore has no options: existing names always refuse it.
  return AddRecordsFrom(format, directory, source, DeletedLinesReader, "Restored", ExistingRecords::Refuse, out, err,
                        io);
}

}  // namespace clubdex
