// The check for a newer version of the program. When the user connects (at most every 64 days,
// and only with the user's consent) a worker thread fetches a small version file from our web
// server and posts the outcome to the main window as UM_UpdateCheck; the main frame passes
// each such message to ShowUpdateCheckResult.
#pragma once

#include "base/String.h"
#include "base/Types.h"

struct SYSTEMTIME;

// This program's version.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 51;

// wParam of UM_UpdateCheck. With UpdateNewerVersion, lParam holds the newest version: the major
// number in bits 16-31, the minor number in bits 0-15.
enum : WPARAM {
    UpdateCheckStarted = 0,
    UpdateUpToDate = 10,
    UpdateCheckFailed = 11,
    UpdateNewerVersion = 12,
};

// The host (and ":port" when not 80) of our web server, which serves the version file and the
// information bulletin. It is a name that can never reach anybody else's machine until we run
// a server; KESTRIN_UPDATE_SERVER (host[:port]) overrides it for tests and packagers.
CString UpdateServer();

// Called on the GUI thread when the user connects: starts the check when it is due, asking for
// consent the first time. The settings are read and written here, before the thread starts.
void MaybeStartUpdateCheck();

// The worker thread's function. `window` is the HWND that gets the UM_UpdateCheck messages; a
// null one gets none.
UINT RunUpdateCheck(LPVOID window);

// How long the check may take on the network (default 20 s); tests shorten it.
void SetUpdateCheckTimeout(DWORD milliseconds);

// The number after `key` in a version file, up to the line's end: 0 to 65535. Throws
// "Invalid version file format." when the key, the line end or a number is missing, or the
// value is negative, not a number or too large.
int GetVersionField(const CString& body, const CString& key);

// What the main frame does with UM_UpdateCheck: a line in the current output pane for the start,
// the up-to-date and the failed outcome; for a newer version, a box offering the product page.
void ShowUpdateCheckResult(WPARAM code, LPARAM value);

// The day number of a date: year * 372 + month * 31 + day - 736560 (1 January 1980 is 32).
// The distance between two of them approximates days.
int UpdateCheckDayNumber(const SYSTEMTIME& date);
