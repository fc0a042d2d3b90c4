#include "core/ConnectProgress.h"

#include "core/CurrentOutput.h"
#include "irc/MessagePrefs.h"

ConnectProgress* g_connectProgress = nullptr;

void ShowConnectStatus(const CString& text)
{
    if (g_connectProgress)
        g_connectProgress->AddProgress(text);
}

void ReportConnectFailure(const CString& text)
{
    if (g_connectProgress) {
        g_connectProgress->TryNextServer(text);
        return;
    }
    CString note;
    note.Format("%s! %s", MessageColour(14), text);
    WriteToCurrentOutput(note);
}
