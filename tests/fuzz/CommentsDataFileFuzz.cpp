// The input is a whole ClubdexC.Dat. The comments program opens it, pages
// through it, prints a record and the whole list, and quits: none of that may
// change a byte of the file, and the program must end as a program ends.

#include <cstddef>
#include <cstdint>
#include <string>

#include "CommentsProgram.h"
#include "ProgramFuzzSupport.h"
#include "KeyTexts.h"

namespace clubdex::fuzz {
namespace {

void TypeViewListAndQuit(HeadlessTerminal& terminal) {
  terminal.TypeKeys(" ");  // the welcome screen
  terminal.TypeText("2");
  terminal.TypeKeys(std::string(kEnterKey));
  terminal.TypeText("1");
  terminal.TypeKeys(std::string(kEnterKey));
  // Every record shown waits for a key before the browser reads its own.
  for (std::string_view key : {kPgDnKey, kPgDnKey, kPgDnKey, kPgUpKey, std::string_view("P"), kEscKey}) {
    terminal.TypeKeys(" ");
    terminal.TypeKeys(std::string(key));
  }
  terminal.TypeText("3");
  terminal.TypeKeys(std::string(kEnterKey));
  // Keeps the listing from taking the next key as its Esc: it only polls.
  terminal.AdvanceClock(0.1);
  terminal.TypeText("7");
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  fuzz::RunOnDataFile(data, size, "ClubdexC.Dat", fuzz::TypeViewListAndQuit, RunCommentsProgram);
  return 0;
}
