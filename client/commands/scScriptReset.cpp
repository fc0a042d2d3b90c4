#include "commands/scScriptReset.h"

C_scScriptReset::C_scScriptReset()
    : CSlashCommand("ScriptReset", {}, "This command resets the script system. Changes made to modules are "
                    "saved out, shutdown functions are run, and init functions are called. Also, user "
                    "preferences are saved at this point.")
{
}

int C_scScriptReset::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                             CVariable*)
{
    // Waits for the client action commands.
    return NotAvailableYet(words, channel, nick, sink);
}
