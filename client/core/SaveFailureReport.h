// Tells the user in a box when the settings could not be saved, with the file
// and the reason: once for each streak of failed saves. The store may fail on
// its own writer thread; the box opens on the thread that started the report,
// when its loop offers the notice posted to it (PreTranslateMessage).
#pragma once

#include "base/RegistryStore.h"
#include "ui/Messages.h"

#include <mutex>
#include <vector>

class SaveFailureReport {
public:
    SaveFailureReport() = default;
    ~SaveFailureReport() { Stop(); }
    SaveFailureReport(const SaveFailureReport&) = delete;
    SaveFailureReport& operator=(const SaveFailureReport&) = delete;

    // From now on failures are heard of, and their boxes belong to the calling thread.
    void Start();
    // No more failures are heard of; a call in progress is waited for.
    void Stop();
    // Whether msg is the notice that a failure waits for its box.
    static bool IsNotice(const MSG& msg);
    // Shows the box of each failure heard of and not yet shown; `ending` when the
    // program ends and will not try again.
    void ShowPending(bool ending);

private:
    std::mutex m_mutex;
    std::vector<RegistryStore::WriteFailure> m_pending;
    DWORD m_thread = 0;
    bool m_started = false;
};
