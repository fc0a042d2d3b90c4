// One file-type rule of the DCC control: which files it takes (by extension) and what a receive
// of such a file does with it.
#pragma once

#include "base/String.h"

struct DCCRule {
    enum Action { SaveToFolder = 0, SaveAndRunHelper = 1, HandToPlugIn = 2 };

    // The extension without its dot, compared exactly with an offered file's upper-cased one;
    // rule 0 is "(All other types)".
    CString name;
    int action = SaveToFolder;
    // Where the file is written; relative folders lie in the program folder.
    CString folder;
    // The program started on the finished file (action 1).
    CString helper;
    // The DCC plug-in that takes the data (action 2).
    CString plugIn;
};
