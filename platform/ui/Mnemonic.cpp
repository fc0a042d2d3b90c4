/*
 * Finds a label's access key in one left-to-right scan: "Save && E&xit" gives 'X'.
 */
#include "ui/Mnemonic.h"

#include "base/Cp1252.h"

char MnemonicOf(const char* text)
{
    for (const char* p = text; p && *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return Cp1252ToUpper(p[1]);
    }
    return 0;
}
