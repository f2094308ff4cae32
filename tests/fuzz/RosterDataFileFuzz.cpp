// The input is a whole ClubdexM.Dat. The roster program opens it, pages
// through it, prints a record and the whole list, and quits: none of that may
// change a byte of the file, and the program must end as a program ends.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ProgramFuzzSupport.h"
#include "KeyTexts.h"
#include "RosterProgram.h"

namespace clubdex::fuzz {
namespace {

void TypeViewListAndQuit(HeadlessTerminal& terminal) {
  terminal.TypeKeys(" ");  // the welcome screen
  terminal.TypeText("2");
  terminal.TypeKeys(std::string(kEnterKey));
  terminal.TypeText("1");
  terminal.TypeKeys(std::string(kEnterKey));
  for (int i = 0; i < 4; ++i) terminal.TypeKeys(std::string(kPgDnKey));
  terminal.TypeKeys(std::string(kPgUpKey));
  terminal.TypeText("P");
  terminal.TypeKeys(std::string(kEscKey));
  terminal.TypeText("3");
  terminal.TypeKeys(std::string(kEnterKey));
  // Keeps the listing from taking the next key as its Esc: it only polls.
  terminal.AdvanceClock(0.1);
  terminal.TypeText(" ");
  terminal.TypeText("8");
}

}  // namespace
}  // namespace clubdex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace clubdex;
  fuzz::RunOnDataFile(data, size, "ClubdexM.Dat", fuzz::TypeViewListAndQuit, RunRosterProgram);
  return 0;
}
