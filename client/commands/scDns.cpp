/*
 * Resolves a name to an address or an address to a name and prints the outcome to the caller's
 * sink. A letter anywhere in the trimmed text selects the look-up by name; otherwise the text is
 * read as a dotted address.
 */
#include "commands/scDns.h"

#include "commands/DottedAddress.h"
#include "irc/MessagePrefs.h"
#include "net/NameLookup.h"
#include "script/Variable.h"

C_scDns::C_scDns()
    : CSlashCommand("dns", {argText}, "This command is used to get DNS info about a particular address. You can "
                    "DNS either a numeric address or a named address.To use: \"/dns address\" ")
{
}

int C_scDns::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    CString text = parsed[0].GetString();
    text.TrimLeft();
    text.TrimRight();
    // Nothing to look up is a usage error, not a look-up of 0.0.0.0.
    if (text.IsEmpty())
        return 0;
    HostEntry host;
    CString answer;
    if (HoldsLetter(text)) {
        // The check for an empty list guards the [0]; further addresses of the host are not shown.
        if (GetHostByName(text, host) && !host.addresses.empty())
            answer = inet_ntoa(host.addresses[0]);
    } else {
        uint32_t address = 0;
        ReadDottedAddress(text, address);
        // htonl turns the number into network byte order for the look-up.
        if (GetHostByAddr(htonl(address), host))
            answer = host.name;
    }
    CString line;
    // An empty answer stands for failure in both directions, including a host found without a
    // name.
    if (answer.IsEmpty())
        line.Format("%s! Could not resolve %s.", MessageColour(14), text);
    else
        line.Format("%s- %s resolves to \x02%s", MessageColour(13), text, answer);
    Print(sink, line);
    return 1;
}
