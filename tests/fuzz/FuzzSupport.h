#pragma once

// What the fuzz targets share: a scratch data folder, a quiet headless
// terminal, running a whole program to its end, and reporting a broken
// invariant as a crash that libFuzzer keeps.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HeadlessTerminal.h"
#include "ScreenModel.h"

namespace clubdex::fuzz {

[[noreturn]] inline void Violation(const std::string& what) {
  std::fprintf(stderr, "\nINVARIANT VIOLATED: %s\n", what.c_str());
  std::abort();
}

inline void Require(bool condition, const std::string& what) {
  if (!condition) Violation(what);
}

// A fresh folder for one input, removed afterwards. It is made on tmpfs where
// there is one: the programs sync their files.
class ScratchDir {
 public:
  ScratchDir() {
    std::filesystem::path base = "/dev/shm";
    if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "clubdex-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "cannot write " + path.string());
}

// Keeps only the last screen: the whole history would cost a copy per update
// and grow with every key. Notes the failure report's message line.
class QuietTerminal : public HeadlessTerminal {
 public:
  void Present(const ScreenModel& screen) override { last_ = screen; }

  PolledKey PollKey() override {
    PolledKey key = HeadlessTerminal::PollKey();
    if (!key.text.empty()) lastKey_ = key.text;
    return key;
  }

  // Only the failure report discards typed keys, just after it has shown its
  // message and, on the row below, "Hit any key to return to system". Its
  // "*Break*" form follows a Ctrl+C at once. Neither is searched for as text
  // on the screen, where a fuzzer soon learns to type it.
  void DiscardTypedKeys() override {
    reportMessage_ = last_.RowText(last_.NextRow() - 1);
    reportIsBreak_ = lastKey_ == "\x03";
    HeadlessTerminal::DiscardTypedKeys();
  }

  // The failure report's message row, unless there was none or it was the
  // "*Break*" of a Ctrl+C.
  std::optional<std::string> FailureMessage() const {
    if (reportIsBreak_) return std::nullopt;
    return reportMessage_;
  }

 private:
  ScreenModel last_;
  std::string lastKey_;
  std::optional<std::string> reportMessage_;
  bool reportIsBreak_ = false;
};

// Runs a whole program until it ends as a program may end: its key script
// runs out, or it exits or hands over. Any other exception escapes to
// libFuzzer, which reports it as a crash.
template <typename Program>
void RunToEnd(Program program) {
  try {
    program();
  } catch (const ScriptExhausted&) {
    return;
  } catch (const ProgramExited&) {
    return;
  } catch (const ProgramHandedOver&) {
    return;
  }
  Violation("the program returned instead of ending");
}

// The fuzz input as a key script: a byte 0 and the byte after it make a key
// with a scan code, any other byte is a one-character key. Scan code 0 is no
// key: 0, 0 and a count n instead paste the n bytes that follow, as a
// terminal with bracketed paste sends them.
inline void TypeScript(HeadlessTerminal& terminal, const std::uint8_t* data, std::size_t size,
                       std::size_t maxKeys) {
  std::size_t keys = 0;
  for (std::size_t i = 0; i < size && keys < maxKeys; ++i, ++keys) {
    if (data[i] == 0 && i + 2 < size && data[i + 1] == 0) {
      const std::size_t start = i + 3;
      const std::size_t length = std::min<std::size_t>(data[i + 2], size - std::min(start, size));
      terminal.Paste(std::string_view(reinterpret_cast<const char*>(data) + start, length));
      i = start + length - 1;
    } else if (data[i] == 0 && i + 1 < size) {
      terminal.TypeKeys(std::string{'\0', static_cast<char>(data[++i])});
    } else {
      terminal.TypeKeys(std::string(1, static_cast<char>(data[i])));
    }
  }
}

// Empty files under the names of the suite's other programs, so that a
// hand-over from a menu finds them.
inline void InstallProgramStubs(const std::filesystem::path& directory,
                                std::initializer_list<const char*> names) {
  for (const char* name : names) WriteBytes(directory / name, "");
}

}  // namespace clubdex::fuzz
