#include <algorithm>
#include <optional>

#include "Csv.h"
#include "ImportedRecords.h"
#include "NameIndex.h"
#include "RecordAssembler.h"
#include "CodePageLetters.h"
#include "TextCoding.h"

namespace clubdex {

namespace {

std::string_view WithoutLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The purge writes code page 437. An editor that read the file as UTF-8
// and saved it wrote U+FFFD (EF BF BD) for each byte it could not read, or
// turned the letters into UTF-8; restoring such bytes would store text the
// purge never wrote. What, if anything, gives the field away.
std::optional<std::string_view> EditorsMark(std::string_view field) {
  if (field.find("\xEF\xBF\xBD") != std::string_view::npos) return "EF BF BD";
  const bool beyondAscii = std::any_of(field.begin(), field.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  bool bad = false;
  if (beyondAscii && WholeUtf8(field, bad) == field.size() && !bad) return "UTF-8";
  return std::nullopt;
}

void ReadDeletedLine(const ExchangeFormat& format, const CsvRow& row, RecordAssembler& assembler) {
  assembler.Begin(row.line);
  if (row.fields.size() != format.columns.size()) {
    assembler.Problem(format.columns.front().name, std::to_string(row.fields.size()) + " fields where a purged record has " +
                                                       std::to_string(format.columns.size()));
    return;
  }
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    const ExchangeColumn& column = format.columns[i];
    // The purge removed only trailing blanks; every other byte, quotes and
    // line ends of records from elsewhere included, goes back as it was.
    std::string_view bytes = TrimTrailingBlanks(row.fields[i]);
    if (std::optional<std::string_view> mark = EditorsMark(bytes)) {
      assembler.Problem(column.name, "holds text an editor changed (" + std::string(*mark) +
                                         "); restore from the untouched DELETED.DTA");
      continue;
    }
    if (column.kind == ColumnKind::Name) {
      // Under the rule the form and the import keep, or the player could
      // not be looked up and a second one of the same name could be added.
      assembler.Store(column, UpperCaseLetters(std::string(WithoutLeadingBlanks(bytes))));
    } else if (column.kind != ColumnKind::Mark) {
      assembler.Store(column, bytes);
    } else if (bytes != "*" && !bytes.empty()) {
      assembler.Problem(column.name, "neither * nor empty");
    }
  }
  assembler.Finish();
}

class DeletedLineReader final : public ExchangeReader, private CsvRowHandler {
 public:
  DeletedLineReader(const ExchangeFormat& format, std::string_view label, RecordSink sink,
                    std::vector<ExchangeProblem>& problems)
      : format_(format), assembler_(format, label, std::move(sink), problems),
        stream_(*this, {.limits = ReadingLimits(format)}) {}

  void Feed(std::string_view bytes) override {
    if (!tooMany_) stream_.Feed(bytes);
  }
  void Finish() override {
    if (!tooMany_) stream_.Finish();
  }
  bool Stopped() const override { return tooMany_ || stream_.Stopped(); }

 private:
  void Row(const CsvRow& row) override {
    if (tooMany_) return;
    ReadDeletedLine(format_, row, assembler_);
    tooMany_ = assembler_.TooManyProblems();
  }
  void Fault(const CsvFault& fault) override {
    if (tooMany_) return;
    assembler_.Begin(fault.line);
    assembler_.Problem(fault.field < format_.columns.size() ? format_.columns[fault.field].name
                                                            : "field " + std::to_string(fault.field + 1),
                       fault.what);
    tooMany_ = assembler_.TooManyProblems();
  }

  const ExchangeFormat& format_;
  RecordAssembler assembler_;
  CsvStream stream_;
  bool tooMany_ = false;
};

}  // namespace

std::unique_ptr<ExchangeReader> DeletedLinesReader(const ExchangeFormat& format, std::string_view label,
                                                   RecordSink sink, std::vector<ExchangeProblem>& problems) {
  return std::make_unique<DeletedLineReader>(format, label, std::move(sink), problems);
}

}  // namespace clubdex
