// A page of the scripting window hosted as the window hosts it: in a modeless property sheet
// inside an MDI child, over fresh settings, a program folder of its own, the preferences (which
// own the user menus and the module manager with its "User" module).
#pragma once

#include "Framework.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "script/ModuleControl.h"
#include "script/ScriptModule.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

class ScriptPageHost {
public:
    static constexpr RECT kFrameRect{20, 20, 900, 700};

    ScriptPageHost()
    {
        m_app.SetRegistryKey("Orvanne");
        m_savedFolder = g_programFolder;
        g_programFolder = CString(m_home.Path().c_str()) + "\\";
    }
    ~ScriptPageHost()
    {
        Close();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        if (m_frame && IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        PumpPending();
        g_programFolder = m_savedFolder;
    }
    ScriptPageHost(const ScriptPageHost&) = delete;
    ScriptPageHost& operator=(const ScriptPageHost&) = delete;

    // What the registry holds before the preferences load.
    CWinApp& App() { return m_app; }
    const TempDir& Home() const { return m_home; }

    CUserPrefs& Prefs()
    {
        if (!m_prefs) {
            m_prefs = std::make_unique<CUserPrefs>();
            g_state.userPrefs = m_prefs.get();
        }
        return *m_prefs;
    }

    // The preferences' module manager, which made the "User" module.
    ModuleControl& Modules() { return *Prefs().GetModules(); }

    // A module of that name, installed after the others; its file is not written.
    ScriptModule* AddModule(const char* name)
    {
        ScriptModule* module = Modules().CreateModule(g_programFolder + name + ".KestrinModule");
        module->SetName(name);
        return module;
    }

    // Shows a new page in a sheet of its own; the preferences and modules are made first.
    template <class Page>
    Page& Open()
    {
        auto page = std::make_unique<Page>();
        Page& made = *page;
        m_page = std::move(page);
        Show();
        return made;
    }

    void Show()
    {
        Prefs();
        Modules();
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, kFrameRect));
        m_app.m_pMainWnd = m_frame;
        m_child = new CMDIChildWnd;
        ASSERT_TRUE(m_child->Create(nullptr, "Scripting", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                                    RECT{10, 10, 760, 520}, m_frame));
        m_sheet = std::make_unique<CPropertySheet>("Scripting");
        m_sheet->AddPage(m_page.get());
        ASSERT_TRUE(m_sheet->Create(m_child, WS_CHILD | WS_VISIBLE, 0));
    }

    void Close()
    {
        if (m_sheet && IsWindow(m_sheet->m_hWnd))
            m_sheet->DestroyWindow();
        m_sheet.reset();
        m_page.reset();
        PumpPending();
    }

    CPropertySheet& Sheet() { return *m_sheet; }
    DialogDriver Driver() const { return DialogDriver(m_page->m_hWnd); }
    CMDIChildWnd* Child() const { return m_child; }
    CMDIFrameWnd* Frame() const { return m_frame; }
    CPropertyPage* Page() const { return m_page.get(); }

private:
    TempConfig m_config;
    TempDir m_home;
    CString m_savedFolder;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    CMDIFrameWnd* m_frame = nullptr;
    CMDIChildWnd* m_child = nullptr;
    std::unique_ptr<CPropertySheet> m_sheet;
    std::unique_ptr<CPropertyPage> m_page;
};
