/*
 * Asks the server for a new nick. Execute changes no local state, so a result of 1 does not mean
 * that the server accepted the name.
 */
#include "commands/scNick.h"

#include "script/Variable.h"

C_scNick::C_scNick()
    : CSlashCommand("nick", {argNick}, "This command is used to change your nickname temporarily. (To change it "
                    "permanently, use the Preferences window.) To use: \"/nick NewNick\" ")
{
}

int C_scNick::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                      CVariable*)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    Send("NICK " + parsed[0].GetString());
    return 1;
}
