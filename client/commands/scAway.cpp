/*
 * Sends an AWAY line built from one optional text argument.
 */
#include "commands/scAway.h"

#include "script/Variable.h"

C_scAway::C_scAway()
    : CSlashCommand("away", {argText}, "This command is used to mark yourself \"away\". Use with a message that "
                    "will be sent to people who try to contact you; use without a message to mark yourself "
                    "\"not away\".")
{
}

int C_scAway::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    const CString text = parsed[0].GetString();
    // A bare AWAY clears the mark. The colon keeps a message with blanks in one parameter: "/away
    // gone out" sends "AWAY :gone out".
    Send(text.IsEmpty() ? CString("AWAY") : "AWAY :" + text);
    return 1;
}
