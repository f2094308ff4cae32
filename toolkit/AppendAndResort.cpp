#include "AppendAndResort.h"

#include <string_view>

#include "ScreenRoutines.h"

namespace clubdex {

namespace {

// Shows message while the index is sorted again, if it is.
class ResortMessage {
 public:
  ResortMessage(Console& console, std::string_view message) : console_(console), message_(message) {}
  // The message goes with the sort: what the screen shows next on row 23
  // may be shorter and must not stand between its ends.
  ~ResortMessage() {
    if (!shown_) return;
    ClearRows(console_, 23, 23, 1, 80);
    console_.SetCursorShape(true, 11, 13);
  }
  ResortMessage(const ResortMessage&) = delete;
  ResortMessage& operator=(const ResortMessage&) = delete;

  KeyedRecordFile::SortNotice Notice() {
    return [this] {
      shown_ = true;
      ClearRows(console_, 23, 23, 1, 80);
      CenterText(console_, 23, message_);
      console_.LocateCursor(23, 63);
      console_.SetCursorShape(true, 0, 13);
      console_.Present();
    };
  }

 private:
  Console& console_;
  std::string_view message_;
  bool shown_ = false;
};

}  // namespace

void AppendAndResort(Console& console, KeyedRecordFile& records, std::span<const char> record) {
  ResortMessage message(console, "Adding the record and re-sorting the index...");
  records.StoreNew(record, message.Notice());
}

int StoreInPlaceAndResort(Console& console, KeyedRecordFile& records, int recordNumber,
                          std::span<const char> record) {
  ResortMessage message(console, "Storing the record and re-sorting the index...");
  return records.StoreInPlace(recordNumber, record, message.Notice());
}

}  // namespace clubdex
