/*
 * Moves the shared count g_suppressOutput up one level for an argument of 1 and down one for any
 * other number, so nested requests have to be ended one by one.
 */
#include "commands/scSuppressOutput.h"

#include "core/SuppressOutput.h"
#include "script/Variable.h"

#include <climits>

C_scSuppressOutput::C_scSuppressOutput()
    : CSlashCommand("SuppressOutput", {argInteger}, "(Script command, see help)")
{
}

int C_scSuppressOutput::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                                CVariable*)
{
    CVariable parsed[1];
    if (!ParseEveryArgument(words, channel, nick, parsed))
        return 0;
    // The result is left as it was.
    if (parsed[0].GetInteger() == 1) {
        // Both ends are guarded: no step past INT_MAX, none below 0.
        if (g_suppressOutput < INT_MAX)
            ++g_suppressOutput;
    } else if (g_suppressOutput > 0) {
        --g_suppressOutput;
    }
    return 1;
}
