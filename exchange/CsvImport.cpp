#include <algorithm>
#include <memory>

#include "ColumnKeys.h"
#include "Csv.h"
#include "ImportNotes.h"
#include "ImportedRecords.h"
#include "RecordAssembler.h"
#include "RowInterpreter.h"
#include "SeparatorSniffer.h"
#include "SourceDecoder.h"

namespace clubdex {

namespace {

constexpr std::size_t kFieldMargin = 4 << 10;
constexpr std::size_t kMaxFields = 1000;

// An import's CSV read in stages, each handing on to the next as the bytes
// come: the decoder makes UTF-8 text of them, the sniffer chooses the
// separator from the header line, the stream splits rows and the
// interpreter makes records of them.
class CsvRecordReader final : public ExchangeReader {
 public:
  CsvRecordReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                  std::vector<ExchangeProblem>& problems, const CsvOptions& options,
                  std::vector<ExchangeProblem>& notes)
      : format_(format),
        label_(label),
        encoding_(options.encoding),
        problems_(problems),
        keys_(format),
        notes_(label, notes),
        assembler_(format, label, std::move(sink), problems),
        interpreter_(format, keys_, label, options, assembler_, notes_, problems),
        stream_(interpreter_, {.limits = ReadingLimits(format)}),
        sniffer_(keys_, options.separator, stream_),
        decoder_(options.encoding, [this](std::string_view text) { sniffer_.Feed(text); }) {}

  void Feed(std::string_view bytes) override {
    if (Stopped()) return;
    decoder_.Feed(bytes);
    SayRefusal();
  }

  void Finish() override {
    FinishText();
    notes_.Finish();
  }

  bool Stopped() const override {
    return refusalSaid_ || decoder_.Refused() || sniffer_.RefusedLine() || stream_.Stopped() ||
           interpreter_.TooManyProblems();
  }

 private:
  void FinishText() {
    if (!Stopped()) decoder_.Finish();
    SayRefusal();
    // The rest of the file, a character cut included, was left unread.
    if (Stopped()) return;
    if (decoder_.EndedInsideCharacter()) return RefuseEncoding();
    sniffer_.Finish();
    SayRefusal();
    if (Stopped()) return;
    stream_.Finish();
    interpreter_.Finish();
  }

  void SayRefusal() {
    if (refusalSaid_) return;
    if (decoder_.Refused()) return RefuseEncoding();
    if (std::optional<int> line = sniffer_.RefusedLine()) {
      refusalSaid_ = true;
      problems_.push_back({*line, label_ + ":" + std::to_string(*line) +
                                      ": the header names no known column with , ; or tab as separator"});
      problems_.push_back(AcceptedColumnsLine(format_, label_, *line));
    }
  }

  // One line for the whole file, which would otherwise give a problem on
  // every line, each echoing bytes no terminal shows sensibly.
  void RefuseEncoding() {
    refusalSaid_ = true;
    problems_.clear();
    if (encoding_.empty()) {
      problems_.push_back({1, label_ + " is not UTF-8; if it was saved as Windows-1252, add --encoding WINDOWS-1252"});
    } else {
      problems_.push_back({1, label_ + " is not " + encoding_ + " text"});
    }
  }

  const ExchangeFormat& format_;
  std::string label_;
  std::string encoding_;
  std::vector<ExchangeProblem>& problems_;
  ColumnKeys keys_;
  ImportNotes notes_;
  RecordAssembler assembler_;
  RowInterpreter interpreter_;
  CsvStream stream_;
  SeparatorSniffer sniffer_;
  SourceDecoder decoder_;
  bool refusalSaid_ = false;
};

}  // namespace

CsvLimits ReadingLimits(const ExchangeFormat& format) {
  int widest = 0;
  for (const ExchangeColumn& column : format.columns) widest = std::max(widest, column.width);
  return {static_cast<std::size_t>(widest) + kFieldMargin, kMaxFields};
}

std::string AcceptedColumns(const ExchangeFormat& format) {
  std::string names;
  for (const ExchangeColumn& column : format.columns) {
    if (!names.empty()) names += ", ";
    names += column.name;
    for (std::size_t i = 0; i < column.aliases.size(); ++i) names += (i == 0 ? " (" : " or ") + column.aliases[i];
    if (!column.aliases.empty()) names += ")";
  }
  return names;
}

std::unique_ptr<ExchangeReader> CsvReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                                          std::vector<ExchangeProblem>& problems, const CsvOptions& options,
                                          std::vector<ExchangeProblem>& notes) {
  return std::make_unique<CsvRecordReader>(format, label, std::move(sink), problems, options, notes);
}

}  // namespace clubdex
