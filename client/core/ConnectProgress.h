// What the open connect dialog offers the network side while an attempt runs:
// progress lines, the end of a failed attempt, and the server password. The
// dialog registers itself in g_connectProgress while it is open.
#pragma once

#include "base/String.h"

class ConnectProgress {
public:
    // Appends a line to the progress list.
    virtual void AddProgress(const CString& text) = 0;
    // Ends the attempt: shows the text and moves on to the next configured server.
    virtual void TryNextServer(const CString& text) = 0;
    // Ends the attempt for a reason another server would not change (every nickname refused):
    // shows the text and tries no further server.
    virtual void EndAttempt(const CString& text) = 0;
    // When the user said the server needs a password, asks for it; FALSE when
    // none is needed or the user cancelled.
    virtual BOOL AskServerPassword(CString& password) = 0;

protected:
    ~ConnectProgress() = default;
};

// The open connect dialog, null when there is none.
extern ConnectProgress* g_connectProgress;

// A status line for the open dialog; dropped when none is open.
void ShowConnectStatus(const CString& text);
// A failed attempt: the open dialog tries the next server; with none open the
// text goes to the current output pane, so that no failure goes unseen.
void ReportConnectFailure(const CString& text);
// An attempt given up: the open dialog says why and stops; with none open the text goes
// to the current output pane.
void ReportAttemptEnded(const CString& text);
