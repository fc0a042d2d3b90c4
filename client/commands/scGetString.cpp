/*
 * Shows an input dialog with the argument as its prompt and hands the typed line to the script.
 */
#include "commands/scGetString.h"

#include "dialogs/StringRequestDlg.h"
#include "script/Variable.h"

C_scGetString::C_scGetString()
    : CSlashCommand("GetString", {argText}, "(Script command, see help)")
{
}

int C_scGetString::Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer*,
                           CVariable* result)
{
    CVariable parsed[1];
    if (!ParseArguments(words, channel, nick, parsed))
        return 0;
    // Modal: the loop goes on serving server lines and timers while the caller waits.
    CStringRequestDlg dialog("Input request", parsed[0].GetString());
    const bool entered = dialog.DoModal() == IDOK;
    // Cancelling gives an empty string and still returns 1, so the script is not told that the
    // user backed out.
    if (result) {
        result->SetType("s");
        result->GetComponent(0).str = entered ? dialog.m_answer : CString();
    }
    return 1;
}
