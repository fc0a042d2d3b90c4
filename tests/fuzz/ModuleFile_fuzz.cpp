// Label: script
// Module files, as anyone may pass them round: every input either loads or is
// refused with a message, and what loads saves, loads back and saves to the
// same bytes; each of its functions runs until it ends or its evaluation
// budget runs out, as the Pause key would end it. Then it is activated as
// installing does: its reactions join the reaction list and are subscribed
// through the script event window (a type code the tree does not know is
// refused with a line), its menu items go into the user menus; the module
// takes them back as it had them, and taking them out as uninstalling does
// leaves the list, the subscriptions and the menus as they were. Nothing may
// crash, hang, allocate for sizes the file cannot hold or open a box.
#include "base/RegistryStore.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "irc/IRCNotifyList.h"
#include "irc/MessageTree.h"
#include "script/EvalResult.h"
#include "script/Interpreter.h"
#include "script/ModuleControl.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "script/ScriptContext.h"
#include "script/ScriptEventWnd.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "script/UserMenu.h"
#include "support/MemoryFile.h"
#include "support/TreeRequests.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KESTRIN_LEAK_CHECK 1
#endif
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

int g_refusedCodes = 0;
std::string g_folder;

// What a user menu holds, item by item: caption, function, confirmation, owner.
using MenuState = std::vector<std::tuple<std::string, std::string, int, int>>;

MenuState Items(int which)
{
    UserMenu& menu = *g_state.userPrefs->GetUserMenu(which);
    MenuState items;
    for (int i = 0; i < menu.GetCount(); ++i)
        items.emplace_back(menu.Name(i).str(), menu.Function(i).str(), menu.Confirm(i), menu.Owner(i));
    return items;
}

// The subscriptions of the script event window anywhere in the tree.
int EventWindowRequests()
{
    return RequestsOf(g_networkControl->GetTree(), ScriptEventWindow->GetSafeHwnd());
}

// Each menu: an item of the user's and a separator.
void SetUserMenus()
{
    for (int which = 0; which < 4; ++which) {
        UserMenu& menu = *g_state.userPrefs->GetUserMenu(which);
        while (menu.GetCount() > 0)
            menu.RemoveModuleItems(menu.Owner(0));
        menu.AppendItem();
        menu.Name(0) = "The user's own";
        menu.Function(0) = "/me owns it";
        menu.AppendItem();
    }
}

// The running client that modules are activated into: settings in a folder of their own, the
// preferences with the reaction list, the user menus and the installed modules, the network
// control with its tree, and the event window in a hidden frame. The user has a stored reaction,
// a /On reaction and an item and a separator in each menu, which a module must leave alone.
void StartClient()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        Fail("no folder for the settings");
    g_folder = pattern;
    setenv("KESTRIN_CONFIG_DIR", g_folder.c_str(), 1);
    RegistryStore::ResetForTests();
    static CWinApp app("Kestrin");
    app.SetRegistryKey("Orvanne");
    g_programFolder = CString(g_folder.c_str()) + "\\";
    g_state.userPrefs = new CUserPrefs;
    new CNetworkControl;
    auto* frame = new CMDIFrameWnd;
    if (!frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 400}))
        Fail("no frame");
    app.m_pMainWnd = frame;
    std::atexit([] {
        RegistryStore::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
    });
    SetCurrentOutputObserver([](const CString& line) {
        if (line.Find("is not an IRC event type") >= 0)
            ++g_refusedCodes;
    });
    if (!(new CScriptEventWnd)->Create())
        Fail("no event window");

    ReactionList& list = *g_state.userPrefs->GetReactions();
    Reaction* own = list.Add(-1);
    own->m_action = "UserOwn";
    own->m_eventCode = 0x20101;
    own->m_active = 1;
    list.Subscribe();
    ScriptEventWindow->AddReaction("channeljoin", "////", 100, "Greet");
    SetUserMenus();
}

// Activates the module, checks that its reactions and menu items are where they belong and
// that it takes back what it had, then takes them out again as uninstalling does.
void ActivateAndRemove(ScriptModule& module)
{
    // Installing refuses a module whose id or name is taken.
    ModuleControl& modules = *g_state.userPrefs->GetModules();
    if (modules.FindById(module.GetId()) || modules.FindByName(module.GetName()))
        return;
    ReactionList& list = *g_state.userPrefs->GetReactions();
    const int listed = list.GetCount();
    const int subscribed = EventWindowRequests();
    MenuState menus[4];
    for (int which = 0; which < 4; ++which)
        menus[which] = Items(which);
    const std::vector<CString> reactions = module.GetReactions();
    const std::vector<ScriptModule::MenuItem> items = module.GetMenuItems();
    g_refusedCodes = 0;

    module.Activate();

    if (list.GetCount() != listed + int(reactions.size()))
        Fail("the saved reactions did not all join the list");
    int known = 0;
    for (int i = listed; i < list.GetCount(); ++i) {
        const Reaction& r = *list.At(i);
        const bool valid = IsMessageType(r.m_eventCode);
        known += valid;
        if (r.m_owner != module.GetId() || (r.m_requestId != 0) != valid)
            Fail("a saved reaction is not the module's or its subscription does not match its type code");
    }
    if (EventWindowRequests() != subscribed + known)
        Fail("the subscriptions do not match the reactions");
    if (g_refusedCodes != int(reactions.size()) - known)
        Fail("an unknown type code was not refused with a line");
    for (const ScriptModule::MenuItem& item : items) {
        UserMenu& menu = *g_state.userPrefs->GetUserMenu(item.which);
        bool found = false;
        for (int i = 0; i < menu.GetCount() && !found; ++i)
            found = menu.Name(i) == item.name && menu.Owner(i) == int(module.GetId());
        if (!found)
            Fail("a saved menu item is not in its menu");
    }

    // Taken back, the reactions are the saved ones as this module's; the menu items are the
    // saved ones, one per caption (a later item of a caption takes over an earlier one).
    module.CaptureReactions();
    if (module.GetReactions().size() != reactions.size())
        Fail("the reactions taken back are not the saved ones");
    for (size_t i = 0; i < reactions.size(); ++i) {
        Reaction expected;
        expected.Parse(reactions[i]);
        expected.m_owner = module.GetId();
        if (module.GetReactions()[i] != expected.Serialise())
            Fail("a reaction taken back differs from the saved one");
    }
    module.CaptureMenus();
    std::set<std::pair<int, std::string>> captions;
    size_t separators = 0;
    for (const ScriptModule::MenuItem& item : items) {
        if (item.name.IsEmpty())
            ++separators;
        else
            captions.emplace(item.which, item.name.str());
    }
    if (module.GetMenuItems().size() != captions.size() + separators)
        Fail("the menu items taken back are not one per caption and one per separator");
    for (const ScriptModule::MenuItem& taken : module.GetMenuItems()) {
        bool saved = false;
        for (const ScriptModule::MenuItem& item : items)
            saved = saved || item == taken;
        if (!saved)
            Fail("a menu item taken back was never saved");
    }

    for (int which = 0; which < 4; ++which)
        g_state.userPrefs->GetUserMenu(which)->RemoveModuleItems(int(module.GetId()));
    list.RemoveModuleReactions(module.GetId());
    if (list.GetCount() != listed || EventWindowRequests() != subscribed)
        Fail("the module's reactions were not all taken out");
    // An item of the user's whose caption a module item had was taken over and leaves with it.
    for (int which = 0; which < 4; ++which) {
        MenuState expected = menus[which];
        for (const ScriptModule::MenuItem& item : items) {
            if (item.which != which || item.name.IsEmpty())
                continue;
            for (auto it = expected.begin(); it != expected.end(); ++it) {
                if (std::get<0>(*it) == item.name.str()) {
                    expected.erase(it);
                    break;
                }
            }
        }
        if (Items(which) != expected)
            Fail("the menus are not back as they were");
    }
    // Whatever the module took over, the user's items are there again for the next input.
    SetUserMenus();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from a module file: %s\n", box.text.c_str());
            std::abort();
        });
    }
    g_systemVariables = new SystemVariables;
    // The client lives as long as the process; the thread's window queue is gone before anything
    // could end its windows at exit.
#ifdef KESTRIN_LEAK_CHECK
    __lsan_disable();
#endif
    StartClient();
#ifdef KESTRIN_LEAK_CHECK
    __lsan_enable();
#endif
    // Values stay small, so that every step of the budget is cheap.
    Interpreter::SetLimitsForTests(1000, 65536);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptModule module;
    MemoryFile in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        module.Read(in);
    } catch (const CString& message) {
        if (message.IsEmpty())
            std::abort();
        return 0;
    }
    MemoryFile saved;
    module.Write(saved);
    ScriptModule again;
    MemoryFile savedIn(saved.Bytes());
    try {
        again.Read(savedIn);
    } catch (const CString& message) {
        std::fprintf(stderr, "a saved module does not load: %s\n", message.c_str());
        std::abort();
    }
    MemoryFile resaved;
    again.Write(resaved);
    if (resaved.Bytes() != saved.Bytes() || again.GetId() != module.GetId() ||
        again.GetFunctionCount() != module.GetFunctionCount())
        std::abort();
    for (int i = 0; i < again.GetFunctionCount(); ++i) {
        ScriptFunction* function = again.GetFunction(i);
        if (!function->GetBody())
            continue;
        ScriptContext context(int(again.GetId()), again.GetModuleVariables(), function->GetName(),
                              function->GetLocalVariables());
        Interpreter interpreter(context, nullptr);
        Interpreter::SetEvaluationBudget(20000);
        try {
            CVariable arguments;
            arguments.SetType(EvalResult::SignatureToType(interpreter.ParameterSignature(*function->GetBody())));
            EvalResult parameters;
            parameters.SetValue(arguments);
            interpreter.Run(*function->GetBody(), parameters);
        } catch (const CString&) {
        } catch (const ScriptChainAborted&) {
        }
        Interpreter::SetEvaluationBudget(-1);
    }
    ActivateAndRemove(again);
    return 0;
}
