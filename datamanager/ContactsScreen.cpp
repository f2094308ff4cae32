/*
 * Asks for a file name, then writes the roster's players there as vCards through RunJobAndReport
 * and says how many were written.
 */
#include "ContactsScreen.h"

#include "CountedText.h"
#include "JobScreens.h"
#include "TeamContacts.h"

namespace clubdex {

namespace {

constexpr std::string_view kTitle = "P H O N E   C O N T A C T S";

}  // namespace

void WriteContactsScreen(DataManagerState& state) {
  const auto file = AskForPath(state.console, kTitle, "Every player as a contact card (vCard) for a phone",
                               "Type the file to write, such as team.vcf", "File: ");
  if (!file) return;
  RunJobAndReport(state, kTitle, [&](std::ostream& out, std::ostream& err) {
    // cards is passed by reference to WriteContacts, and its count is reported only when the
    // status is 0.
    int cards = 0;
    const int status = WriteContacts(state.records.Directory(), file->string(), cards, err, state.records.Io());
    if (status == 0) out << Counted(cards, "contact") << " written to " << file->string() << "\n";
    return status;
  });
}

}  // namespace clubdex
