/*
 * Printer sends text, tabs and form feeds to a PrinterPort while tracking the print head column.
 * Each send goes through ToPort, which puts the column back to 1 when the port stops or fails, and
 * turns a port Failure into a PrinterFailure.
 */
#include "Printer.h"

#include <algorithm>
#include <string>

#include "Console.h"

namespace clubdex {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

Printer::Printer(PrinterPort& port) : port_(port) {}

void Printer::PrinterText(std::string_view text, bool lineEnd) {
  std::string bytes(text);
  // One column per byte, as the text is single-byte code page 437.
  headColumn_ += static_cast<int>(text.size());
  if (lineEnd) {
    bytes += kLineEnd;
    headColumn_ = 1;
  }
  if (!bytes.empty()) Send(bytes);
}

void Printer::PrinterText(int number, bool lineEnd) { PrinterText(PrintForm(number), lineEnd); }

// With the head at 4, PrinterTab(10) sends 6 spaces; at 12, it sends CR LF and then 9 spaces.
void Printer::PrinterTab(int column) {
  column = std::max(column, 1);
  std::string bytes;
  if (headColumn_ > column) {
    bytes = kLineEnd;
    headColumn_ = 1;
  }
  bytes.append(column - headColumn_, ' ');
  headColumn_ = column;
  if (!bytes.empty()) Send(bytes);
}

void Printer::FormFeed() {
  std::string bytes = headColumn_ > 1 ? std::string(kLineEnd) : std::string();
  bytes += '\f';
  headColumn_ = 1;
  Send(bytes);
}

void Printer::FinishJob() {
  ToPort([this] { port_.FinishJob(); });
}

void Printer::AbandonJob() {
  // Not routed through ToPort, so a port exception passes through unchanged.
  port_.AbandonJob();
  headColumn_ = 1;
}

void Printer::Send(const std::string& bytes) {
  ToPort([&] { port_.Send(bytes); });
}

void Printer::ToPort(const std::function<void()>& step) {
  try {
    step();
  } catch (const PrintingStopped&) {
    headColumn_ = 1;
    throw;
  } catch (const Failure& failure) {
    headColumn_ = 1;
    throw PrinterFailure(failure);
  }
}

}  // namespace clubdex
