/*
 * Opens the information window for the parsed nick; Execute itself sends no line to the server.
 */
#include "commands/scNickInfo.h"

#include "dialogs/NickInfoWindow.h"
#include "script/Variable.h"

C_scNickInfo::C_scNickInfo()
    : CSlashCommand("NickInfo", {argNick}, "This command is used to get info about a nickname. To use: "
                    "\"/NickInfo nick\". ")
{
}

int C_scNickInfo::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*, CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Reached only after parsing succeeds, so bad words open no window.
    CNickInfoWindow::Open(parsed[0].GetString());
    return 1;
}
