// Pieces of the arguments of DCC offers, read with range checks: whatever a
// peer sends, a bad number makes the offer invalid rather than wrapping.
#pragma once

#include "base/Int64.h"
#include "base/String.h"

// Cuts the word before the first blank off text. FALSE (nothing changed) when
// text holds no blank.
bool TakeWord(CString& text, CString& word);

// A port: decimal digits only, 1 to 65535.
bool ParseDCCPort(const CString& text, WORD& port);

// A size or position: the leading decimal digits. FALSE when there are none or
// they do not fit in 63 bits.
bool ParseDCCNumber(const CString& text, LONGLONG& value);

// "RESUME file port position" or "ACCEPT ...": word is the subcommand. FALSE
// unless every piece is there and in range. File names with blanks are not
// recognised in these.
bool ParseResume(const CString& args, const char* word, CString& filename, WORD& port, LONGLONG& position);
