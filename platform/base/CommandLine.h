// For the platform's own code: splitting a command line into words.
#pragma once

#include "base/String.h"

#include <vector>

// Blanks and tabs separate words; double quotes group (and are dropped); inside
// quotes "" is one quote. 2n backslashes before a quote give n backslashes and
// the quote groups; 2n+1 give n backslashes and a literal quote; backslashes
// elsewhere are literal. "" alone is an empty word.
std::vector<CString> SplitCommandLine(LPCTSTR commandLine);
