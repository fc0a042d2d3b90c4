// kestrin-setup: the setup program. Its payload, Kestrin's files, is appended to its own file.
#include "Background.h"
#include "Desktop.h"
#include "PayloadDirectory.h"
#include "SetupWnd.h"

#include "base/Library.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#ifndef KESTRIN_PROJECT_PAGE
#error "the build names the project page (KESTRIN_PROJECT_PAGE)"
#endif

namespace {

// Fails early: the payload directory and the background are loaded before any window is made, and
// each failure shows its message box, sets m_code to 1 and leaves InitInstance with FALSE.
class CSetupApp : public CWinApp {
public:
    CSetupApp() : CWinApp("Kestrin setup") {}

    BOOL InitInstance() override
    {
        char path[4096] = {};
        // The program's own file is the one to read, because the payload is appended to it. The
        // same path goes on to the window, which hands it to SetupFlow for the extraction.
        GetModuleFileName(nullptr, path, sizeof path);
        PayloadDirectory directory;
        if (!directory.Read(path)) {
            ::MessageBox(nullptr,
                         "Unable to obtain directory of compressed files. This program is probably corrupted.\n\n"
                         "Restart your computer and try to run this again. If it still doesn't work, download a "
                         "fresh copy via the Kestrin web site at " KESTRIN_PROJECT_PAGE,
                         "Setup error", MB_OK | MB_ICONWARNING);
            m_code = 1;
            return FALSE;
        }
        if (!m_background.LoadBackground("Screen")) {
            ::MessageBox(nullptr,
                         "Unable to load background bitmap. Restart your computer and try again. If it still doesn't "
                         "work, the file may be corrupted, in which case you need to download a fresh copy from the "
                         "Kestrin web site at " KESTRIN_PROJECT_PAGE,
                         "Setup error", MB_OK | MB_ICONWARNING);
            m_code = 1;
            return FALSE;
        }
        // The directory is moved into the window and must not be used here afterwards. The path is
        // copied into a string, so the local buffer may go, but the background is held by
        // reference.
        m_window = std::make_unique<CSetupWnd>(path, std::move(directory), m_background);
        if (!m_window->CreateSetup()) {
            ::MessageBox(nullptr, "Unable to create setup program window.\n\nRestart your computer and try again.",
                         "Setup error", MB_OK | MB_ICONWARNING);
            m_code = 1;
            return FALSE;
        }
        m_pMainWnd = m_window.get();
        return TRUE;
    }

    int ExitInstance() override
    {
        // A window's own exit code counts once there is one, since it carries the result of the
        // installation; without one, m_code tells why the start ended.
        CWinApp::ExitInstance();
        return m_window ? m_window->ExitCode() : m_code;
    }

private:
    // Declared before m_window, so destroyed after it: the window keeps a reference to this
    // picture and paints from it.
    Background m_background;
    std::unique_ptr<CSetupWnd> m_window;
    int m_code = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // Checked before the application object exists, so without a desktop no window or message box
    // is attempted and the program ends with 1.
    if (!HasDesktop("kestrin-setup"))
        return 1;
    CSetupApp app;
    return AfxWinMain(argc, argv);
}
