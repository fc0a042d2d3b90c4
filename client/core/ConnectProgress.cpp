/*
 * Passes news of a connection attempt to the open dialog through g_connectProgress; failures and
 * endings fall back to a line in the output pane.
 */
#include "core/ConnectProgress.h"

#include "core/CurrentOutput.h"
#include "irc/MessagePrefs.h"

ConnectProgress* g_connectProgress = nullptr;

void ShowConnectStatus(const CString& text)
{
    if (g_connectProgress)
        g_connectProgress->AddProgress(text);
}

namespace {

void Note(const CString& text)
{
    CString note;
    note.Format("%s! %s", MessageColour(14), text);
    WriteToCurrentOutput(note);
}

}  // namespace

void ReportConnectFailure(const CString& text)
{
    // The dialog may drop the calling socket in here, so the caller must not touch that socket
    // afterwards.
    if (g_connectProgress)
        g_connectProgress->TryNextServer(text);
    else
        Note(text);
}

void ReportAttemptEnded(const CString& text)
{
    if (g_connectProgress)
        g_connectProgress->EndAttempt(text);
    else
        Note(text);
}
