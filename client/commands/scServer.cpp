/*
 * Reads a server and a port and opens a connect dialog made from them.
 */
#include "commands/scServer.h"

#include "commands/DottedAddress.h"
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
    const int port = ReadPortText(portText, 7000);
    // A negative port marks text that was rejected. The test must come before the UINT cast, which
    // would turn -1 into 4294967295.
    if (port < 0) {
        CString line;
        line.Format("%s! %s is not a port: ports run from 1 to 65535.", MessageColour(14), portText);
        Print(sink, line);
        return 1;
    }
    CConnectDlg dialog(parsed[0].GetString(), UINT(port));
    // DoModal blocks until the dialog closes; its result is not used, so cancelling also returns
    // 1.
    dialog.DoModal();
    return 1;
}
