/*
 * Turns a host and an optional port into a numeric address and a port number, then has
 * g_dccControl open the telnet connection. Each bad input prints its own message and returns 1; 0
 * is returned only when the arguments do not parse.
 */
#include "commands/scTelnet.h"

#include "commands/DottedAddress.h"
#include "dcc/DCCControl.h"
#include "irc/MessagePrefs.h"
#include "net/NameLookup.h"
#include "script/Variable.h"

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
    // A negative number stands for port text that was refused.
    if (port < 0) {
        line.Format("%s! %s is not a port: ports run from 1 to 65535.", MessageColour(14), portText);
        Print(sink, line);
        return 1;
    }
    // A name is replaced by the dotted form of its first address, so names and typed addresses
    // pass through the same check below.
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
    // Opened directly, never as an offer from the network: nobody else can pass for a telnet
    // connection, which the system-port rule spares.
    if (g_dccControl)
        g_dccControl->OpenTelnet(address, port);
    return 1;
}
