// The case of the letters a to z and A to Z alone, for the script commands: accented letters,
// digits, punctuation and control codes stay as they are.
#pragma once

#include "base/String.h"

CString AsciiUpper(const CString& text);
CString AsciiLower(const CString& text);
