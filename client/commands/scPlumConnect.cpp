#include "commands/scPlumConnect.h"

#include "core/MainFrm.h"
#include "script/Variable.h"

C_scPlumConnect::C_scPlumConnect()
    : CSlashCommand("PlumConnect", {argNick}, "This command lets you chat directly with other people, rather "
                    "than going through the IRC network. You can only use it to chat with other Kestrin users.")
{
}

int C_scPlumConnect::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                             CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // The WHOIS reply tells where the other client listens; the main frame connects from there.
    if (g_mainFrame)
        g_mainFrame->RequestWhois(parsed[0].GetString());
    return 1;
}
