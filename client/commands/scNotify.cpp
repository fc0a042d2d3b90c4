#include "commands/scNotify.h"

C_scNotify::C_scNotify()
    : CSlashCommand("notify", {argNick}, "This command is used to add or remove a nickname to the 'notify "
                    "list'. You are informed whenever people on that list join or leave IRC. To use: \"/notify "
                    "nickname\" or \"/notify -nickname\"")
{
}

int C_scNotify::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                        CVariable*)
{
    // Waits for the notify list: entries from 1 on only, compared without regard to case and
    // removed by the index found; entry 0 is the services watcher, so "NickServ" is reserved.
    return NotAvailableYet(words, channel, nick, sink);
}
