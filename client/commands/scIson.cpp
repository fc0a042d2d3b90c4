#include "commands/scIson.h"

#include "core/MainFrm.h"
#include "script/Variable.h"

C_scIson::C_scIson()
    : CSlashCommand("ison", {argText}, "This command is used to see which of a list of nicknames are present on "
                    "IRC. To use: \"/ison nick1 nick2 nick3 ...\" ")
{
}

int C_scIson::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The main frame tells the user's replies from those of the notify poll by their order.
    if (g_mainFrame)
        g_mainFrame->CountIsonRequest();
    Send("ISON :" + parsed[0].GetString());
    return 1;
}
