#include "commands/scServer.h"

#include "core/ConnectDlg.h"
#include "irc/MessagePrefs.h"
#include "script/Variable.h"

C_scServer::C_scServer()
    : CSlashCommand("Server", {argWord, argText}, "This command allows you to change server, but it's easier to "
                    "just click the \"Log On\" button.")
{
}

int C_scServer::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString portText = parsed[1].GetString();
    // Leading digits only; counted in 64 bits so that no overlong number wraps into range.
    long long port = 0;
    for (int i = 0; i < portText.GetLength() && portText[i] >= '0' && portText[i] <= '9' && port <= 65535; ++i)
        port = port * 10 + (portText[i] - '0');
    if (port == 0)
        port = 7000;
    if (port > 65535) {
        CString line;
        line.Format("%s! %s is not a port: ports run from 1 to 65535.", MessageColour(14), portText);
        Print(sink, line);
        return 1;
    }
    CConnectDlg dialog(parsed[0].GetString(), UINT(port));
    dialog.DoModal();
    return 1;
}
