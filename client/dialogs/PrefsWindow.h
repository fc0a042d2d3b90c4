// CPrefsWindow: the document window "Preferences", one at a time, holding the sheet of the
// preference pages. The pages edit the one CUserPrefs directly; nothing is copied and there is
// no Cancel. It opens where it was left ("~Prefs" among the window positions), fitted to the
// sheet. Closing it reads the page shown back as leaving that page would (a value a check
// refuses keeps the old one), then every setting is saved.
#pragma once

#include "dialogs/PrefsColour.h"
#include "dialogs/PrefsDCC.h"
#include "dialogs/PrefsFriends.h"
#include "dialogs/PrefsIntro.h"
#include "dialogs/PrefsMisc.h"
#include "dialogs/PrefsNicknames.h"
#include "dialogs/PrefsSchemes.h"
#include "dialogs/PrefsServers.h"
#include "dialogs/PrefsSounds.h"
#include "dialogs/PrefsYourInfo.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

class CPrefsWindow : public CPlumWnd {
public:
    static constexpr const char* PositionName = "~Prefs";

    // Sets g_prefsWindow; the destructor clears it.
    CPrefsWindow();
    ~CPrefsWindow() override;

    using CMDIChildWnd::Create;
    virtual BOOL Create();

    // Brings the open preferences window forward, or opens one (the control bar's button).
    static void Open();

    CPropertySheet& GetSheet() { return m_sheet; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CPrefsIntro m_intro;
    CPrefsNicknames m_nicknames;
    CPrefsServers m_servers;
    CPrefsYourInfo m_yourInfo;
    CPrefsFriends m_people;
    CPrefsColour m_colours;
    CPrefsSounds m_sounds;
    CPrefsDCC m_files;
    CPrefsSchemes m_schemes;
    CPrefsMisc m_misc;
    // After the pages, so that it goes first: its list of pages must not outlive them.
    CPropertySheet m_sheet;
};

// The preferences window while it exists, else null.
extern CPrefsWindow* g_prefsWindow;
