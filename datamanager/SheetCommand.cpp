/*
 * Prints the game-day sheet from the command line. It opens the roster if its file exists and
 * holds it for reading. It then feeds each record, by position, to a GameDaySheet and finishes the
 * printer job. Any Failure on the way abandons the job and answers 1.
 */
#include "SheetCommand.h"

#include <optional>

#include "AppendRecords.h"
#include "CommentExchange.h"
#include "CountedText.h"
#include "PlayerExchange.h"
#include "Failure.h"
#include "GameDaySheet.h"

namespace clubdex {

int PrintSheet(const std::filesystem::path& directory, Printer& printer, const ClockReading& today, std::ostream& out,
               std::ostream& err, FileIo& io) {
  const ExchangeFormat format = PlayerExchangeFormat();
  try {
    // A folder whose roster has not been made yet prints a sheet of no one.
    std::optional<KeyedRecordFile> records;
    if (std::filesystem::exists(directory / format.file.fileName)) {
      records.emplace(directory, format.file, io);
      if (!HoldDataFileForReading(*records, format, err)) return 1;
    }
    PlayerBuffer record;
    // With no roster, count is 0 and the loop never reads, so the sheet ends with no players and
    // still prints.
    if (records) records->LoadIndex(record);
    const int count = records ? records->RecordCount() : 0;
    GameDaySheet sheet(printer, today);
    // Positions are one-based, running from 1 to count inclusive.
    for (int position = 1; position <= count; ++position) {
      records->ReadAtPosition(position, record);
      sheet.Player(record);
    }
    sheet.End();
    printer.FinishJob();
    out << "Printed the game-day sheet: " << Counted(count, "player") << "\n";
    return 0;
  } catch (const Failure& failure) {
    printer.AbandonJob();
    SayFailure(failure, "printer", err);
    return 1;
  }
}

}  // namespace clubdex
