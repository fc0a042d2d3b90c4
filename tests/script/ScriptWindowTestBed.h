// What the scripting window's tests share: settings in a fresh config folder, the preferences,
// the script grammar, a module manager the test fills, a real MDI frame as the main window,
// and message boxes and dialogs answered by the test.
#pragma once

#include "Framework.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/ScriptWindow.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "windows/OneShotDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ScriptWindowTestBed : public ::testing::Test {
protected:
    struct FunctionSource {
        const char* name;
        const char* source;
        bool compile;
    };

    ScriptWindowTestBed()
    {
        m_folder.MakeCurrent();
        // Module files live in the program folder.
        m_savedFolder = g_programFolder;
        g_programFolder = CString(m_folder.Path().c_str()) + "\\";
        m_app.SetRegistryKey("Orvanne");
        // The editor's welcome tip was seen long ago.
        m_app.WriteProfileInt(COneShotDialog::kSection, "61220", 1);
        m_prefs = std::make_unique<CUserPrefs>();
        g_state.userPrefs = m_prefs.get();
        m_grammar = std::make_unique<ScriptGrammar>();
        g_scriptGrammar = m_grammar.get();
        // The preferences' own module list, which starts with "User".
        m_modules = m_prefs->GetModules();
        m_frame = new CMDIFrameWnd;
        EXPECT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 760}));
        m_frameHwnd = m_frame->m_hWnd;
        m_app.m_pMainWnd = m_frame;
    }
    ~ScriptWindowTestBed() override
    {
        if (IsWindow(m_frameHwnd))
            DestroyWindow(m_frameHwnd);
        PumpPending();
        m_app.m_pMainWnd = nullptr;
        g_scriptGrammar = nullptr;
        m_grammar.reset();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        g_programFolder = m_savedFolder;
    }

    // A module with these functions, compiled where asked.
    ScriptModule& AddModule(const char* name, const std::vector<FunctionSource>& functions)
    {
        // "User" is there from the start.
        ScriptModule* module = m_modules->FindByName(name);
        if (!module) {
            module = m_modules->CreateModule(CString(name) + ".KestrinModule");
            module->SetName(name);
        }
        for (const FunctionSource& f : functions) {
            ScriptFunction* function = module->AddFunction(f.name);
            function->SetSource(f.source);
            if (f.compile)
                EXPECT_TRUE(Compile(*module, *function)) << f.name;
        }
        return *module;
    }
    static bool Compile(ScriptModule& module, ScriptFunction& function)
    {
        const ScriptContext context(int(module.GetId()), module.GetModuleVariables(), function.GetName(),
                                    function.GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        if (!g_scriptGrammar->Compile(function.GetSource(), &context, message, position, tree))
            return false;
        function.SetCompiled(std::move(tree));
        return true;
    }
    static ScriptFunction* Find(ScriptModule& module, const char* name)
    {
        return module.GetFunction(module.FindFunction(name));
    }

    // The scripting window opened as the control bar's button opens it, on that page.
    CScriptWindow& OpenOn(int page)
    {
        CScriptWindow::Open();
        EXPECT_NE(g_scriptWindow, nullptr);
        EXPECT_TRUE(g_scriptWindow->GetSheet().SetActivePage(page));
        PumpPending();
        return *g_scriptWindow;
    }
    static DialogDriver Page() { return DialogDriver(g_scriptWindow->GetSheet().GetActivePage()->m_hWnd); }
    static int ActivePage() { return g_scriptWindow->GetSheet().GetActiveIndex(); }
    // The box texts shown since `from`.
    std::vector<std::string> BoxTexts(std::size_t from = 0) const
    {
        std::vector<std::string> texts;
        const std::vector<HeadlessBox> shown = boxes.Shown();
        for (std::size_t i = from; i < shown.size(); ++i) texts.emplace_back(shown[i].text.c_str());
        return texts;
    }

    TempConfig m_config;
    CString m_savedFolder;
    TempDir m_folder;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
    std::unique_ptr<ScriptGrammar> m_grammar;
    ModuleControl* m_modules = nullptr;
    CMDIFrameWnd* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
    HeadlessBoxes boxes;
    HeadlessDialogs dialogs;
};
