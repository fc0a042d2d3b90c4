/*
 * Carries save failures from the thread where they happen to the one that called Start. The
 * handler queues each failure under the mutex and posts a notice; the receiving loop recognises it
 * with IsNotice and calls ShowPending, which empties the queue. Stop leaves the queue alone, so
 * ShowPending can still show what is left.
 */
#include "core/SaveFailureReport.h"

#include "base/Thread.h"
#include "ui/MessageBox.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

namespace {

// A thread message: no window gets it.
constexpr UINT UM_SettingsNotSaved = WM_APP + 0x130;

}  // namespace

void SaveFailureReport::Start()
{
    if (m_started) return;
    m_thread = GetCurrentThreadId();
    m_started = true;
    RegistryStore::SetWriteFailureHandler([this](const RegistryStore::WriteFailure& failure) {
        std::lock_guard lock(m_mutex);
        // Queued before the notice is posted, so the notice finds it there.
        m_pending.push_back(failure);
        ::PostThreadMessage(m_thread, UM_SettingsNotSaved, 0, 0);
    });
}

void SaveFailureReport::Stop()
{
    if (!m_started) return;
    m_started = false;
    RegistryStore::SetWriteFailureHandler(nullptr);
}

bool SaveFailureReport::IsNotice(const MSG& msg)
{
    return !msg.hwnd && msg.message == UM_SettingsNotSaved;
}

void SaveFailureReport::ShowPending(bool ending)
{
    std::vector<RegistryStore::WriteFailure> failures;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock but shown after it: an open box would otherwise block the
        // handler. One call may show several failures, and a later notice then finds none.
        failures.swap(m_pending);
    }
    for (const RegistryStore::WriteFailure& failure : failures) {
        CString text = "Kestrin could not save its settings to " + CString(failure.path) + ": " + CString(failure.reason) +
                       ".\n\n" +
                       (ending ? "The changes made since the last save are lost."
                               : "It will try again; your changes are kept while Kestrin runs.");
        // The main window is gone by the time the program ends.
        CWnd* main = ending ? nullptr : AfxGetMainWnd();
        MessageBox(main ? main->GetSafeHwnd() : nullptr, text, "Settings not saved", MB_OK | MB_ICONWARNING);
    }
}
