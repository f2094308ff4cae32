/*
 * Picks the character set for drawing the screen and reading keys from the process locale, taking
 * the environment's locale only when the current one is C or POSIX.
 */
#include "TerminalLocale.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TerminalRefused.h"

namespace clubdex {
namespace {

bool IsUtf8(std::string_view codeset) { return codeset == "UTF-8" || codeset == "utf8"; }

bool IsPlainLocale(const char* name) {
  if (name == nullptr) return true;
  const std::string_view text(name);
  return text == "C" || text == "POSIX";
}

}  // namespace

std::optional<NarrowCharset> SetUpTerminalLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  if (IsPlainLocale(current)) std::setlocale(LC_ALL, "");
  if (IsUtf8(nl_langinfo(CODESET))) return std::nullopt;
  // The environment left the locale plain as well, so only the character type is switched to
  // C.UTF-8.
  if (IsPlainLocale(std::setlocale(LC_CTYPE, nullptr))) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return std::nullopt;
  }
  // At most one byte per character: the set is read from the locale to draw and read through.
  if (MB_CUR_MAX == 1) return NarrowCharset::FromLocale();
  throw TerminalRefused(std::string("the locale's character set ") + nl_langinfo(CODESET) +
                        " is not supported; use a UTF-8 locale, e.g. LANG=C.UTF-8");
}

}  // namespace clubdex
