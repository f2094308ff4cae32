/*
 * Writes a roster as vCards by handing ExportThrough a callback that reads each player record in
 * turn and passes its PlayerVCard text to the sink.
 */
#include "TeamContacts.h"

#include "CommentExchange.h"
#include "PlayerExchange.h"
#include "ExchangeCommands.h"
#include "PlayerContact.h"

namespace clubdex {

int WriteContacts(const std::filesystem::path& directory, std::string_view target, int& cards, std::ostream& err,
                  FileIo& io) {
  // Set to zero first, so a failed export or one with nothing to write reports no cards.
  cards = 0;
  return ExportThrough(
      PlayerExchangeFormat(), directory, target,
      [&](KeyedRecordFile* records, const std::function<void(std::string_view)>& sink) {
        // Without a record file nothing goes to the sink and cards stays zero.
        if (!records) return;
        PlayerBuffer record;
        records->LoadIndex(record);
        for (int position = 1; position <= records->RecordCount(); ++position) {
          records->ReadAtPosition(position, record);
          sink(PlayerVCard(record));
          ++cards;
        }
      },
      err, io);
}

}  // namespace clubdex
