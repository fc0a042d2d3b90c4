/*
 * Decides on the GUI thread whether a version check is due and leaves the network work to a worker
 * thread, which answers through posted messages. MaybeStartUpdateCheck settles consent and dates
 * in the settings, then starts RunUpdateCheck with the main window's handle. The worker posts a
 * start message, fetches and parses the version file, and posts one outcome. ShowUpdateCheckResult
 * turns each code into an output line or a message box.
 */
#include "core/UpdateCheck.h"

#include "base/Clock.h"
#include "core/CurrentOutput.h"
#include "core/FetchUrl.h"
#include "core/GlobalState.h"
#include "core/MachineId.h"
#include "core/PrivateMessages.h"
#include "core/UserPrefs.h"
#include "ui/MessageBox.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/WinThread.h"
#include "ui/Wnd.h"
#include "windows/HelpTopics.h"
#include "windows/OpenUrl.h"

#include <atomic>
#include <cstdlib>
#include <exception>

namespace {

const char* const kDefaultServer = "updates.kestrin.invalid";
const char* const kVersionFile = "/Software/Kestrin/version.txt";
// How many days pass between two checks at least.
constexpr int kCheckInterval = 64;

// Milliseconds. Atomic because the worker reads it while another thread may set it; a fetch
// already under way keeps the value it was given.
std::atomic<DWORD> g_timeout{20000};

const char* const kConsentText =
    "At the same time as connecting to the IRC server, Kestrin will now connect to the Orvanne web site in order to "
    "check if there is a later version of the software available. We also use the connection data for statistical "
    "purposes (basically, to find out how many people are using Kestrin). The data is *not* used for any other "
    "reason, and your email address is not sent.";

const char* const kBegText =
    "Hrm. We really would like that statistical data. Apart from anything else, it makes me feel better if I know "
    "that people are actually using the program. :) Also, there may be security problems or other reasons why you "
    "should be informed about new versions.\n\n"
    "If you don't trust this program... why not? Bear in mind that it could easily have sent the data without "
    "asking you.\n\n"
    "So please let it check. If you would still rather it did not, click No, and look at the Orvanne web site now "
    "and then for new versions.\n\n"
    "Will you allow Kestrin to send this data after all?";

const char* const kBrowserAdvice =
    "Check your web browser is set up correctly; you should be able to type a URL into the Run box (from the "
    "Windows Start menu) and have it load.";

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

// Uses UTC, so a change of time zone or daylight saving does not shift the day that is stored and
// compared.
int Today()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    return UpdateCheckDayNumber(now);
}

void Post(HWND window, WPARAM code, LPARAM value = 0)
{
    // Without a main window there is nobody to tell; a null handle would post to this thread.
    if (window)
        ::PostMessage(window, UM_UpdateCheck, code, value);
}

// Without loaded preferences the code is empty, so the line still appears, just without its
// colour.
CString ColourCode(int n)
{
    return g_state.userPrefs ? g_state.userPrefs->ColourCode(n) : CString();
}

}  // namespace

int UpdateCheckDayNumber(const SYSTEMTIME& date)
{
    // Each month counts as 31 days and a year as 12 * 31 = 372, so later dates always give larger
    // numbers, with gaps after short months: 28 February to 1 March counts as 4 days. Stored
    // values depend on this formula, so changing it would upset the comparison with them.
    return date.wYear * 372 + date.wMonth * 31 + date.wDay - 736560;
}

CString UpdateServer()
{
    const char* server = std::getenv("KESTRIN_UPDATE_SERVER");
    // A variable that is set but empty counts as unset.
    return server && *server ? CString(server) : CString(kDefaultServer);
}

void SetUpdateCheckTimeout(DWORD milliseconds)
{
    g_timeout = milliseconds;
}

void MaybeStartUpdateCheck()
{
    CWinApp* app = AfxGetApp();
    if (!app || app->GetProfileInt("Misc", "Never check for updates", 0) == 1)
        return;
    const int today = Today();
    // After a check on day 100, day 164 still returns here and day 165 is the first to go on. A
    // missing entry reads as 0, which lies far enough back to make a first check due.
    if (today - int(app->GetProfileInt("Misc", "Last update check", 0)) <= kCheckInterval)
        return;
    if (app->GetProfileInt("Misc", "Allow check for updates", 0) == 0) {
        // The second box appears only after Cancel in the first, and only No there stores the
        // refusal. OK in the first or Yes in the second falls through to storing the consent, so
        // later checks do not ask.
        if (MessageBox(MainWindow(), kConsentText, "Update check", MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL &&
            MessageBox(MainWindow(), kBegText, "Okay, I'll beg...", MB_YESNO | MB_ICONQUESTION) == IDNO) {
            app->WriteProfileInt("Misc", "Never check for updates", 1);
            return;
        }
        app->WriteProfileInt("Misc", "Allow check for updates", 1);
    }
    // Written first, so that a failed check also waits for the next interval.
    app->WriteProfileInt("Misc", "Last update check", today);
    // The window handle is looked up here, on the GUI thread, and handed over as a plain value;
    // the worker needs no access to the window object.
    AfxBeginThread(RunUpdateCheck, MainWindow(), THREAD_PRIORITY_NORMAL);
}

UINT RunUpdateCheck(LPVOID window)
{
    const HWND target = static_cast<HWND>(window);
    Post(target, UpdateCheckStarted);
    CString url;
    url.Format("http://%s%s?version=%i.%i&id=%s", UpdateServer(), kVersionFile, kVersionMajor, kVersionMinor,
               MachineId());
    // GetVersionField reports a malformed file by throwing a CString, so bad content and a thrown
    // fetch error both end as UpdateCheckFailed instead of leaving the thread function.
    try {
        const CString body = FetchUrl(url, g_timeout);
        const int major = GetVersionField(body, "Major-Version: ");
        const int minor = GetVersionField(body, "Minor-Version: ");
        // The minor number counts only when the major ones are equal: against 1.51, both 1.52 and
        // 2.0 are newer, 1.50 is not. GetVersionField keeps each number within 16 bits, so they
        // fit side by side: 2.3 is posted as 0x20003.
        if (major > kVersionMajor || (major == kVersionMajor && minor > kVersionMinor))
            Post(target, UpdateNewerVersion, LPARAM(major) << 16 | LPARAM(minor));
        else
            Post(target, UpdateUpToDate);
    } catch (const CString&) {
        Post(target, UpdateCheckFailed);
    } catch (const std::exception&) {
        Post(target, UpdateCheckFailed);
    }
    return 0;
}

int GetVersionField(const CString& body, const CString& key)
{
    const CString invalid("Invalid version file format.");
    // Finds the first occurrence of the key anywhere in the body, not just at the start of a line.
    const int at = body.Find(key);
    if (key.IsEmpty() || at < 0)
        throw invalid;
    const int start = at + key.GetLength();
    const int end = body.Find('\n', start);
    // The line end is required so that a body cut off in the middle of a number is refused: "52"
    // shortened to "5" would otherwise pass as a version.
    if (end < 0)
        throw invalid;
    CString value = body.Mid(start, end - start);
    value.TrimLeft(" \t");
    // Dropping the carriage return lets files with either kind of line ending through.
    value.TrimRight(" \t\r");
    // Five digits at most keep atoi well inside an int; the test below then refuses 65536 to
    // 99999. The digit set also rules out a sign.
    if (value.IsEmpty() || value.GetLength() > 5 || value.SpanIncluding("0123456789") != value)
        throw invalid;
    const int number = std::atoi(value);
    if (number > 0xFFFF)
        throw invalid;
    return number;
}

void ShowUpdateCheckResult(WPARAM code, LPARAM value)
{
    CString line;
    switch (code) {
    case UpdateCheckStarted:
        line.Format("%s- Checking for newer version of software...", ColourCode(13));
        break;
    case UpdateUpToDate:
        // The 0x1F bytes toggle underlining in IRC text, so only the first four letters of the
        // name are underlined.
        line.Format("%s- This version of \x1f" "Kest\x1f" "rin is up-to-date.", ColourCode(13));
        break;
    case UpdateCheckFailed:
        line.Format("%s- Update check failed. %sDon't worry, we'll check again in a month or so.", ColourCode(13),
                    ColourCode(14));
        break;
    case UpdateNewerVersion: {
        CString text;
        text.Format("There is a new version of Kestrin available. You have version %i.%i, and the latest version is "
                    "%i.%i. Would you like to visit the Kestrin website now so that you can download the new version?",
                    kVersionMajor, kVersionMinor, int((value >> 16) & 0xFFFF), int(value & 0xFFFF));
        // OpenUrl runs only after Yes, and the box with the address to load by hand appears only
        // if it fails.
        if (MessageBox(MainWindow(), text, "New version available", MB_YESNO | MB_ICONINFORMATION) == IDYES &&
            !OpenUrl(ProductPage())) {
            MessageBox(MainWindow(),
                       CString("There was a problem opening the ordering page.\n\n") + kBrowserAdvice +
                           "\n\nIf you can't get it to work, you can manually load the URL:\n\n" +
                           ProductPage(),
                       "URL Error", MB_OK | MB_ICONWARNING);
        }
        // Leaves at once, since this outcome has no line for the output pane.
        return;
    }
    default:
        return;
    }
    WriteToCurrentOutput(line);
}
