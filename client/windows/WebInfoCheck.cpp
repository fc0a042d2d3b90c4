/*
 * Carries one bulletin request from the stored settings to an open window. Start applies the
 * weekly limit, fills an Exchange, creates the hidden window and starts Fetch, which holds its own
 * reference to the same Exchange. Fetch leaves its findings there under the mutex and posts
 * kAnswer, also after an internet exception. OnAnswer copies the findings, stores a new address
 * and the date, opens the bulletin and destroys the hidden window, and the object with it.
 */
#include "windows/WebInfoCheck.h"

#include "base/Clock.h"
#include "core/UpdateCheck.h"
#include "net/HttpConnection.h"
#include "net/HttpFile.h"
#include "net/InternetException.h"
#include "net/InternetSession.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "ui/WinThread.h"
#include "windows/WebInfoWindow.h"

#include <mutex>
#include <string>

namespace {

constexpr UINT kAnswer = WM_APP + 1;
constexpr time_t kWeek = 604800;
// The bulletin on our own server, until a bulletin moves it.
const char* const kBulletinFile = "/Software/Kestrin/bulletin.html";

// "host" or "host:port"; FALSE for anything else.
BOOL SplitServer(const CString& server, CString& host, INTERNET_PORT& port)
{
    host = server;
    port = INTERNET_DEFAULT_HTTP_PORT;
    if (const int colon = server.Find(':'); colon >= 0) {
        host = server.Left(colon);
        const CString number = server.Mid(colon + 1);
        // Five digits at most keep std::stol within its range, so it cannot throw. "host:8080"
        // passes; "host:", "host:+80" and "host:70000" are refused, the last by the range check
        // below.
        if (number.IsEmpty() || number.GetLength() > 5 || number.SpanIncluding("0123456789") != number)
            return FALSE;
        const long value = std::stol(number.str());
        if (value < 1 || value > 65535)
            return FALSE;
        port = INTERNET_PORT(value);
    }
    return CHttpConnection::IsServerName(host);
}

}  // namespace

// The fields down to timeout are written before the thread starts and only read afterwards, so
// they need no lock. Those after the mutex are written by the worker and read by the GUI thread,
// each time under it.
struct CWebInfoCheck::Exchange {
    // Set before the worker starts.
    HWND window = nullptr;
    CString host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    CString file;
    CString lastDate;
    DWORD timeout = 0;
    // The worker's findings.
    std::mutex mutex;
    bool newPage = false;
    CString lastModified;
    std::string page;
};

BEGIN_MESSAGE_MAP(CWebInfoCheck, CWnd)
    ON_MESSAGE(kAnswer, OnAnswer)
END_MESSAGE_MAP()

CWebInfoCheck::CWebInfoCheck(std::shared_ptr<Exchange> exchange) : m_exchange(std::move(exchange)) {}

void CWebInfoCheck::PostNcDestroy()
{
    // The window owns its object, so nothing may touch a member once DestroyWindow has been
    // called.
    delete this;
}

HWND CWebInfoCheck::Start(DWORD timeout)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return nullptr;
    const time_t now = GetWallTime();
    const time_t last = time_t(app->GetProfileInt("Misc", "Last Web check", 0));
    // A missing entry reads as 0 and so counts as long ago. A difference of exactly 604800 seconds
    // is still too soon.
    if (now - last <= kWeek)
        return nullptr;
    // Written before the request, so that a failed check also waits a week.
    app->WriteProfileInt("Misc", "Last Web check", int(uint32_t(now)));

    auto exchange = std::make_shared<Exchange>();
    CString server = app->GetProfileString("Misc", "Web check server", "");
    exchange->file = app->GetProfileString("Misc", "Web check filename", "");
    // A stored file name counts only together with a stored server; without one, both fall back to
    // the defaults.
    if (server.IsEmpty()) {
        server = UpdateServer();
        exchange->file = kBulletinFile;
    }
    exchange->lastDate = app->GetProfileString("Misc", "Web check last date header", "");
    exchange->timeout = timeout;
    // The settings may hold anything, so both parts are checked before a request is built from
    // them. A refusal here has already used up the week.
    if (!SplitServer(server, exchange->host, exchange->port) || !CHttpConnection::IsObjectName(exchange->file))
        return nullptr;

    auto* check = new CWebInfoCheck(exchange);
    if (!check->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, nullptr, 0)) {
        delete check;
        return nullptr;
    }
    const HWND window = check->m_hWnd;
    // Must be set before the thread starts, since Fetch posts its answer to this handle.
    exchange->window = window;
    // A thread takes a single raw pointer, so a shared_ptr on the heap carries the worker's
    // reference. Fetch deletes it; if no thread starts, the failure branch below does.
    auto* handed = new std::shared_ptr<Exchange>(exchange);
    if (!AfxBeginThread(Fetch, handed)) {
        delete handed;
        ::DestroyWindow(window);
        return nullptr;
    }
    return window;
}

UINT CWebInfoCheck::Fetch(LPVOID parameter)
{
    // The reference moves into a local and its carrier is freed at once, so an exception later on
    // cannot leak it.
    const std::shared_ptr<Exchange> exchange = std::move(*static_cast<std::shared_ptr<Exchange>*>(parameter));
    delete static_cast<std::shared_ptr<Exchange>*>(parameter);
    try {
        CInternetSession session("Orvanne Kestrin 1.5");
        session.SetTimeout(exchange->timeout);
        // Locals are destroyed in reverse order: the file, then the connection, then the session
        // it came from.
        std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(exchange->host, exchange->port));
        std::unique_ptr<CHttpFile> file(connection->OpenRequest("GET", exchange->file));
        file->SendRequest();
        DWORD status = 0;
        CString lastModified;
        file->QueryInfo(HTTP_QUERY_LAST_MODIFIED, lastModified);
        // An error page is no bulletin; an unchanged page was shown already.
        if (file->QueryInfoStatusCode(status) && status == HTTP_STATUS_OK && lastModified != exchange->lastDate) {
            std::string page;
            char buffer[2048];
            // Each read asks for no more than the limit leaves: after three full reads (6144
            // bytes) the fourth gets at most 2047. A longer page is cut off there.
            while (page.size() < size_t(kMaxPage)) {
                const UINT got = file->Read(buffer, UINT(std::min(sizeof buffer, size_t(kMaxPage) - page.size())));
                if (got == 0)
                    break;
                page.append(buffer, got);
            }
            file->Close();
            // The lock covers just the handover, not the slow reads. An exception during those
            // skips this block, so a half-read page is not passed on.
            std::lock_guard lock(exchange->mutex);
            exchange->newPage = true;
            exchange->lastModified = lastModified;
            exchange->page = std::move(page);
        }
    } catch (CInternetException* e) {
        // newPage is still false then. The answer is posted all the same, because the hidden
        // window would otherwise never go.
        e->Delete();
    }
    ::PostMessage(exchange->window, kAnswer, 0, 0);
    return 0;
}

BOOL CWebInfoCheck::FindServerFile(const CString& page, CString& server, CString& file)
{
    static const char kTag[] = "<serverfile>";
    const int at = page.Find(kTag);
    if (at < 0)
        return FALSE;
    // sizeof counts the terminating zero as well, so 1 is taken off to skip exactly the 12
    // characters of the tag.
    const CString rest = page.Mid(at + int(sizeof kTag) - 1);
    const int slash = rest.Find('/');
    // The first slash parts server from path: "host:81/a/b.html<" gives "host:81" and "a/b.html".
    const int end = slash < 0 ? -1 : rest.Find('<', slash + 1);
    if (end < 0)
        return FALSE;
    const CString host = rest.Left(slash);
    const CString path = rest.Mid(slash + 1, end - slash - 1);
    CString name;
    INTERNET_PORT port;
    if (!SplitServer(host, name, port) || !CHttpConnection::IsObjectName(path))
        return FALSE;
    // Written only after both parts have passed, so a refused element leaves the caller's values
    // as they were. The port stays in the text, and Start splits it off again next time.
    server = host;
    file = path;
    return TRUE;
}

LRESULT CWebInfoCheck::OnAnswer(WPARAM, LPARAM)
{
    bool newPage;
    CString lastModified;
    CString page;
    {
        std::lock_guard lock(m_exchange->mutex);
        newPage = m_exchange->newPage;
        lastModified = m_exchange->lastModified;
        page = CString(m_exchange->page);
    }
    CWinApp* app = AfxGetApp();
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (newPage && app) {
        CString server, file;
        if (FindServerFile(page, server, file)) {
            app->WriteProfileString("Misc", "Web check server", server);
            app->WriteProfileString("Misc", "Web check filename", file);
        }
        CString lower = page;
        lower.MakeLower();
        // At 0 there is nothing to cut, and without a heading (-1) the whole page is passed on.
        if (const int heading = lower.Find("<h1>"); heading > 0)
            page = page.Mid(heading);
        // Shown only where it can be: the date is kept once the window is open.
        if (frame && frame->m_hWndMDIClient) {
            app->WriteProfileString("Misc", "Web check last date header", lastModified);
            (new CWebInfoWindow(page))->Create();
        }
    }
    DestroyWindow();
    return 0;
}
