#include "commands/scWndTextNew.h"

#include "script/Variable.h"
#include "windows/TextWindow.h"

C_scWndTextNew::C_scWndTextNew()
    : CSlashCommand("WndTextNew", {argWord, argWord, argWord, argWord}, "(Script command, see help)")
{
}

int C_scWndTextNew::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                            CVariable*)
{
    CVariable parsed[4];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The window makes itself and lives until it is closed; one that cannot be made deletes itself.
    new CTextWindow(parsed[0].GetString(), parsed[1].GetString(), parsed[2].GetString(), parsed[3].GetString());
    return 1;
}
