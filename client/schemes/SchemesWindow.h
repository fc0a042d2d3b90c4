// CSchemesWindow: the document window in which one installed scheme is
// edited, one at a time. It holds a working copy of the scheme, shows the
// five pages (intro, usage, text, graphics, sounds), installs the copy in
// every window 3 seconds after the last change, and saves the scheme when it
// closes. Each install replaces the working copy, so pages keep item indices
// and fetch the copy through GetScheme() at each action.
#pragma once

#include "base/String.h"
#include "schemes/SchemePageGraphics.h"
#include "schemes/SchemePageIntro.h"
#include "schemes/SchemePageSounds.h"
#include "schemes/SchemePageText.h"
#include "schemes/SchemePageUsage.h"
#include "ui/PropertySheet.h"
#include "windows/PlumWnd.h"

class CScheme;

class CSchemesWindow : public CPlumWnd {
public:
    static constexpr const char* PositionName = "~Schemes";
    static constexpr UINT_PTR ApplyTimer = 1;
    static constexpr int ApplySeconds = 3;
    enum Page { IntroPage, UsagePage, TextPage, GraphicsPage, SoundsPage };

    // Takes the working copy of the slot from the scheme manager and sets
    // g_schemesWindow; the destructor hands the copy back to be saved.
    explicit CSchemesWindow(int slot);
    ~CSchemesWindow() override;

    using CMDIChildWnd::Create;
    virtual BOOL Create();

    // Opens the editor on an installed scheme's slot; when one is open
    // already it is brought forward instead. Null for a slot that is no
    // installed scheme.
    static CSchemesWindow* Open(int slot);
    // The editor window a page belongs to (page, sheet, window), or null.
    static CSchemesWindow* Of(const CWnd* page);

    // Starts the 3-second wait again; every change to the working copy calls it.
    void ScheduleApply();
    // Around a modal dialog opened by a page: no install replaces the copy meanwhile.
    void BeginModal();
    void EndModal();
    bool IsModal() const { return m_modal; }

    CScheme* GetScheme() const { return m_scheme; }
    int GetSlot() const { return m_slot; }
    CPropertySheet& GetSheet() { return m_sheet; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    int m_slot;
    CString m_title;
    CScheme* m_scheme = nullptr;
    bool m_modal = false;
    // The timer fired while a page's dialog was open.
    bool m_applyDue = false;
    CSchemePageIntro m_intro;
    CSchemePageUsage m_usage;
    CSchemePageText m_text;
    CSchemePageGraphics m_graphics;
    CSchemePageSounds m_sounds;
    // After the pages, so that it goes first: its list of pages must not outlive them.
    CPropertySheet m_sheet;
};

// The scheme editor window while it exists, else null.
extern CSchemesWindow* g_schemesWindow;
