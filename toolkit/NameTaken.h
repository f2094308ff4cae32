#pragma once

#include <string_view>

#include "KeyedRecordFile.h"

namespace clubdex {

// Whether a record other than record ownRecordNumber has name, as FindByName
// compares names (SameName): the duplicate check of a form. An edit gives
// its own record's number, so that the name it was stored under, or that
// name in capitals (MüLLER or NúÑEZ from an older file, saved as MÜLLER or
// NUÑEZ), is never its own duplicate; a new record gives 0. Every entry of the name is
// looked at, as a file from elsewhere may hold the same name twice.
bool NameTakenByAnother(const KeyedRecordFile& records, std::string_view name, int ownRecordNumber);

}  // namespace clubdex
