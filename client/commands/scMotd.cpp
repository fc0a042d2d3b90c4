#include "commands/scMotd.h"

#include "core/GlobalState.h"
#include "script/Variable.h"
#include "windows/MotdList.h"

C_scMotd::C_scMotd()
    : CSlashCommand("motd", {argText}, "This command is used to display the MOTD (informational message) of a "
                    "given server. Leave out the server to get information about the current server. To use: "
                    "\"/motd servername\" ")
{
}

int C_scMotd::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString server = parsed[0].GetString();
    // Forget the stored MOTD so that the one asked for is shown even if it has not changed.
    if (g_motdList)
        g_motdList->RemoveServer(server.IsEmpty() ? g_state.serverName : server);
    Send("MOTD " + server);
    return 1;
}
