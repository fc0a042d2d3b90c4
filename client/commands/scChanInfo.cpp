#include "commands/scChanInfo.h"

#include "dialogs/ChanInfoWindow.h"
#include "script/Variable.h"

C_scChanInfo::C_scChanInfo()
    : CSlashCommand("ChanInfo", {argWord}, "This command is used to get info about a channel. To use: "
                    "\"/ChanInfo #channel\". ")
{
}

int C_scChanInfo::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                          CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The one open for the channel comes forward instead of a second.
    CChanInfoWindow::Open(parsed[0].GetString());
    return 1;
}
