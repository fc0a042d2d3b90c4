/*
 * Runs xdg-open on the target and waits for it up to a limit; the status starts at 0, which a
 * timeout returns.
 */
#include "base/DesktopOpener.h"

#include "base/Process.h"
#include "base/ProcessStart.h"

int RunDesktopOpener(const char* target, DWORD waitMilliseconds)
{
    HANDLE opener = StartFromPath("xdg-open", {target ? target : ""});
    if (!opener) return 127;
    DWORD status = 0;
    if (WaitForSingleObject(opener, waitMilliseconds) == WAIT_OBJECT_0) GetExitCodeProcess(opener, &status);
    CloseHandle(opener);
    return int(status);
}
