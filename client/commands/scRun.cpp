#include "commands/scRun.h"

C_scRun::C_scRun()
    : CSlashCommand("Run", {argWord, argText}, "This command runs a program on your computer. To use: \"/run "
                    "c:/fullpath/program.exe parameters\".")
{
}

int C_scRun::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                     CVariable*)
{
    // Waits for run security, which asks before running a program not yet allowed.
    return NotAvailableYet(words, channel, nick, sink);
}
