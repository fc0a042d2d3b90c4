#include "commands/scTelnet.h"

#include "commands/DottedAddress.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "irc/MessagePrefs.h"
#include "net/NameLookup.h"
#include "script/Variable.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

C_scTelnet::C_scTelnet()
    : CSlashCommand("Telnet", {argWord, argText}, "This command connects to a remote computer. To use: "
                    "\"/telnet servername [port]\".")
{
}

int C_scTelnet::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    CVariable parsed[2];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString host = parsed[0].GetString();
    const CString portText = parsed[1].GetString();
    const int port = ReadPortText(portText, 23);
    CString line;
    if (port < 0) {
        line.Format("%s! %s is not a port: ports run from 1 to 65535.", MessageColour(14), portText);
        Print(sink, line);
        return 1;
    }
    if (HoldsLetter(host)) {
        HostEntry entry;
        if (!GetHostByName(host, entry) || entry.addresses.empty()) {
            line.Format("%s! Could not resolve %s.", MessageColour(14), host);
            Print(sink, line);
            return 1;
        }
        host = inet_ntoa(entry.addresses[0]);
    }
    uint32_t address = 0;
    if (ReadDottedAddress(host, address) < 4) {
        line.Format("%s! Not a valid IP address.", MessageColour(14));
        Print(sink, line);
        return 1;
    }
    // Handled as a DCC chat offer from that address, which connects to it.
    line.Format(":%s!%i@Telnet PRIVMSG telnet :\x01" "DCC CHAT CHAT %u %i\x01", host, port, unsigned(address),
                port);
    auto* received = new CString(line);
    if (!IsWindow(g_state.networkWnd) ||
        !::PostMessage(g_state.networkWnd, UM_ReceivedLine, reinterpret_cast<WPARAM>(received), 0))
        delete received;
    return 1;
}
