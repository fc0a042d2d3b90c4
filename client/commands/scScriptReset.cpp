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
    // Waits for the script modules: the reset is deferred until no script function is running
    // (posted to the main frame), since it deletes the modules a running function lives in.
    return NotAvailableYet(words, channel, nick, sink);
}
