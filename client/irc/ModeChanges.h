// The changes of a channel MODE line (or of the 324 reply): the mode letters walked with their
// sign, each paired with the parameter it takes.
#pragma once

#include "base/String.h"

#include <vector>

struct ModeChange {
    char letter = 0;
    bool on = true;
    CString param;  // empty for a letter that takes none, or when the line ran out of them
};

// modes: the mode string ("+o-k+v"); params: the parameters after it, in order. The list modes
// (b e I), the member modes (q a o h v) and the key (k, which servers send with -k as well) take a
// parameter; the limit (l) takes one only when it is set; every other letter takes none.
std::vector<ModeChange> ParseModeChanges(const CString& modes, const std::vector<CString>& params);

// The words of a MODE line or of the 324 reply from its mode string on: the parameters from
// first on, up to the first empty one, then the trailing text (a server may send the last
// parameter as trailing text).
std::vector<CString> ModeWords(const CString* first, int count, const CString& trailing);
