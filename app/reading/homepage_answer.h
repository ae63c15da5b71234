#pragma once

#include "text/text_types.h"

#include <string_view>

namespace velluno {

// The singer's uid in a homepage address (local text), once the white space
// around it is gone, ASCII and full-width alike: the rest of the line after
// its first "uid=" in any letter case, also inside a longer key such as
// "share_uid=". An address of letters and digits alone is a bare uid, taken
// whole. Empty text when the address holds neither.
Text uid_from_address(std::string_view address);

// The JSON text of a homepage answer body: the UTF-8 body in the local code
// page, cut out of its callback_0(...) envelope. A body that is not UTF-8 or
// does not end with the envelope's ")" gives empty text.
Text unwrap_homepage_answer(const Bytes& body);

// The avatar address in a homepage answer, unchanged (JSON escapes kept).
Text avatar_url(std::string_view answer);

// The profile card: seven labelled values picked from the answer by fixed key
// markers, separated by empty lines, without a trailing line break. Text
// values end at their closing quote and show with their escapes resolved.
Text profile_card_text(std::string_view profile_json);

// The singer's nickname as the profile card shows it; empty text when the
// answer names none.
Text singer_nickname(std::string_view profile_json);

} // namespace velluno
