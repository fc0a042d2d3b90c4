// CWinApp: the one application object. The program's entry (AfxWinMain) runs its
// InitInstance, then Run when that returned TRUE, and ExitInstance in both cases.
#pragma once

#include "base/Profile.h"
#include "base/String.h"
#include "ui/WinThread.h"

typedef uintptr_t DWORD_PTR;

// WinHelp commands.
enum : UINT { HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_INDEX = 0x0003, HELP_CONTENTS = 0x0003, HELP_FINDER = 0x000B };

// The string resource that names the application when the constructor was given no name.
enum : UINT { AFX_IDS_APP_TITLE = 0xE000 };

class CWinApp : public CWinThread {
public:
    // Registers itself as the application object; there is one per process.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // These texts are malloc'ed copies owned by the object: replace one by freeing it and
    // storing a new strdup'ed text.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;       // the program file's name without its extension
    LPCTSTR m_pszHelpFilePath = nullptr;  // the help's contents page: "help/index.html" in the program folder
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Opens the help's contents page (m_pszHelpFilePath without a ">window" suffix) in the
    // desktop's viewer, whatever topic was asked for; HELP_QUIT does nothing.
    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);

    // Settings go to HKEY_CURRENT_USER\Software\<company>\<application name>.
    void SetRegistryKey(LPCTSTR company);
    BOOL Enable3dControls() { return TRUE; }
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);

    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    // On success *data is a new[] copy the caller deletes with delete[].
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE* data, UINT* bytes);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes);

private:
    // Names the application after the program file (argv[0] or /proc/self/exe).
    void SetUpNames(const char* programPath);

    CProfile m_profile;

    friend int AfxWinMain(int argc, char** argv);
};

CWinApp* AfxGetApp();
// The calling thread's main window; the application's when the thread has none.
CWnd* AfxGetMainWnd();

// The program's entry: the client's main() returns AfxWinMain(argc, argv). SIGTERM, SIGINT,
// SIGHUP and the display's quit close the main window (ui/QuitRequests.h).
int AfxWinMain(int argc, char** argv);
