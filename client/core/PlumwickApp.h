// CPlumwickApp: the application object. InitInstance brings the client up,
// creating the long-lived global objects in a fixed order; ExitInstance takes
// them down again. Help requests are limited to one every 250 ms. A save of the
// settings that fails is told in a box, and makes the exit status 1 when the
// last one failed.
#pragma once

#include "base/Int64.h"
#include "core/SaveFailureReport.h"
#include "ui/WinApp.h"

#include <optional>

class CPlumwickApp : public CWinApp {
public:
    CPlumwickApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;

protected:
    // Start-up steps that can fail; tests replace them to reach the failure paths.
    virtual BOOL MoveRegistryData();
    virtual BOOL StartSockets();
    // Makes the main frame and sets m_pMainWnd (not shown yet); FALSE ends
    // start-up. Tests put a stand-in frame here.
    virtual BOOL CreateMainFrame();
    // Opens the help at the topic; every help request that passes the rate limit ends here.
    virtual void OpenHelp(DWORD_PTR data, UINT command);

private:
    // Makes the program folder the current one and records it in g_programFolder.
    void SetUpProgramFolder();
    // Moves the main frame to its place of the last run ("Positions") and shows it.
    void PlaceMainFrame();
    bool HelpAllowed() const;

    std::optional<ULONGLONG> m_lastHelpTime;   // none until help is first opened
    SaveFailureReport m_saveFailures;
};

// Set when moving the old settings failed: exit then deletes and saves nothing.
extern int g_initialisationFailed;
// Set as the last step of a successful start-up.
extern int g_startupDone;
