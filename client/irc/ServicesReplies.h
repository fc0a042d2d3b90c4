// How the services windows read the bots' answers. The bots are outside input: the texts are
// compared after their formatting codes are gone, INFO lines by their trimmed key (the layout
// with the colon after padded keys, and the one with the keys right-aligned before it), and
// anything that does not read as expected gives "no answer" rather than a wrong one.
#pragma once

#include "base/String.h"

namespace ServicesReplies {

// The level a window gets when it has not learnt one.
constexpr int kUnknownLevel = -99;

// The text without bold, underline, reverse, italic, colour (with its numbers) and reset codes.
CString Plain(const CString& text);

// The bots' words appear in the text, as they stand (case and all).
bool Has(const CString& text, const char* words);

// An INFO line "Key : value" or "    Key: value": the key and the value, both trimmed. False
// for a line without a colon or with nothing before it.
bool InfoField(const CString& text, CString& key, CString& value);

// An ACC answer ("... ACC 3" and the like): the one digit after the last blank, negative when
// it follows a "-". kUnknownLevel when the text does not end in such a level.
int AccLevel(const CString& text);

// ChanServ's STATUS answer for a nick: 5 for the founder, 2 and 1 for the SOP and AOP
// privileges, 0 for no access or a refusal; kUnknownLevel for any other text.
int StatusLevel(const CString& text);

// ChanServ calls the command it was sent unknown (its words for ACC where it has none).
bool IsUnknownCommand(const CString& text);

// The text shown for an access level after "Your level:"; null for a level that has none.
const char* LevelText(int level);

// One entry of an access list as the bots list it, "Number  Mask [Reason]" or the older
// "Number  nick (user@host)": the key (the nick or mask) and what follows it. False when the
// line does not begin with a number.
bool ListEntry(const CString& text, CString& key, CString& rest);

}  // namespace ServicesReplies
