#include "commands/scRun.h"

C_scRun::C_scRun()
    : CSlashCommand("Run", {argWord, argText}, "This command runs a program on your computer. To use: \"/run "
                    "c:/fullpath/program.exe parameters\".")
{
}

int C_scRun::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    // Waits for the client action commands.
    return NotAvailableYet(words, channel, nick, sink);
}
