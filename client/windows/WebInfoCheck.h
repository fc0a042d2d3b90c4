// The information bulletin's check. At most once a week a worker thread asks our web server (or
// the server and file an earlier bulletin moved it to) for the bulletin page; when the page's
// Last-Modified date differs from that of the page last shown, the bulletin window opens with
// it. Only the request runs on the worker: the answer comes back to a hidden window of the GUI
// thread (this class), which keeps the settings, opens the window and then goes.
#pragma once

#include "base/String.h"
#include "net/Internet.h"
#include "ui/Wnd.h"

#include <memory>

class CWebInfoCheck : public CWnd {
public:
    // What the worker is given and what it finds; shared, so that either side may go first.
    struct Exchange;

    // How much of a page is read.
    static constexpr int kMaxPage = 8191;

    // Called once by the main frame after start-up, on the GUI thread. The request must end
    // within `timeout` milliseconds. Returns the hidden window that waits for the answer (it
    // destroys itself when the answer has been dealt with), or null when no request was made.
    static HWND Start(DWORD timeout = 20000);

    // The "<serverfile>host/path<" element of a page: FALSE when there is none or it is not a
    // host[:port] and a path.
    static BOOL FindServerFile(const CString& page, CString& server, CString& file);

protected:
    LRESULT OnAnswer(WPARAM, LPARAM);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    explicit CWebInfoCheck(std::shared_ptr<Exchange> exchange);
    static UINT Fetch(LPVOID exchange);

    std::shared_ptr<Exchange> m_exchange;
};

// CWebInfoCheck::Start, by the name the main frame calls.
inline HWND StartWebInfoCheck(DWORD timeout = 20000)
{
    return CWebInfoCheck::Start(timeout);
}
