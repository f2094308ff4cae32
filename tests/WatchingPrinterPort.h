#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "HeadlessTerminal.h"
#include "Printer.h"
#include "TestSupport.h"

namespace clubdex::testing {

// A printer that notes what the terminal showed on some rows whenever bytes
// went out and when the job ended: a slow printer holds the program there,
// so the user sees exactly that.
class WatchingPrinterPort : public PrinterPort {
 public:
  struct Sight {
    std::string bytes;              // what was sent; empty at the end of the job
    std::vector<std::string> rows;  // the watched rows as shown, trimmed
  };

  WatchingPrinterPort(const HeadlessTerminal& terminal, std::vector<int> rows)
      : terminal_(terminal), rows_(std::move(rows)) {}

  void Send(std::string_view bytes) override {
    bytes_.append(bytes);
    sights_.push_back({std::string(bytes), ShownRows()});
  }
  void FinishJob() override { sights_.push_back({"", ShownRows()}); }
  void AbandonJob() override {}

  const std::string& Bytes() const { return bytes_; }
  const std::vector<Sight>& Sights() const { return sights_; }

  // The watched rows as shown when bytes holding text went out for the
  // occurrence-th time (from 1).
  std::vector<std::string> ShownWhenSending(std::string_view text, int occurrence = 1) const {
    for (const Sight& sight : sights_) {
      if (sight.bytes.find(text) != std::string::npos && --occurrence == 0) return sight.rows;
    }
    return {};
  }
  std::vector<std::string> ShownAtTheEnd() const {
    return sights_.empty() || !sights_.back().bytes.empty() ? std::vector<std::string>{}
                                                             : sights_.back().rows;
  }

 private:
  std::vector<std::string> ShownRows() const {
    std::vector<std::string> shown;
    for (int row : rows_) shown.push_back(TrimmedRow(terminal_.Presented(), row));
    return shown;
  }

  const HeadlessTerminal& terminal_;
  std::vector<int> rows_;
  std::string bytes_;
  std::vector<Sight> sights_;
};

}  // namespace clubdex::testing
