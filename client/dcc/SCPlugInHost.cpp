/*
 * Implements the functions a plug-in calls back through its host record: opening windows and
 * writing to them, running command lines, and reading, building and changing script values. Values
 * cross the border as opaque SCValue pointers that are really CVariable objects, so each access
 * checks component index and kind first. Values a plug-in creates are remembered in a locked set
 * until Command returns them, which is how the host tells its own pointers from foreign ones. Fill
 * puts the functions into the record, and the plug-in's context with them.
 */
#include "dcc/SCPlugInHost.h"

#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "dcc/GraphicsWindow.h"
#include "dcc/RealWindow.h"
#include "dcc/SCPlugIn.h"
#include "pwSCPlugIn.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "ui/Wnd.h"
#include "windows/CellText.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"
#include "windows/SwitchBarWnd.h"
#include "windows/TextWindow.h"

#include <cstring>
#include <mutex>
#include <set>

namespace {

// Guards g_created, since plug-ins may call the host from threads of their own.
std::mutex g_createdLock;
// Holds a pointer from CreateVariable until TakeCreated. Lookups compare addresses and never
// dereference them, so even a meaningless pointer can be looked up.
std::set<CVariable*> g_created;

CSCPlugIn* PlugIn(PlugInHost host)
{
    // The downcast holds because Fill is given a CSCPlugIn and stores that object's context in the
    // record.
    return static_cast<CSCPlugIn*>(CPlugIn::FromHostContext(host));
}

CVariable* Value(SCValue* value)
{
    // Only undoes the cast made when the value was handed out; no conversion or check takes place.
    return reinterpret_cast<CVariable*>(value);
}

CString Text(const char* text)
{
    // Plug-ins may pass null for a text, which is read as empty.
    return CString(text ? text : "");
}

HWND Window(PlugInWindow window)
{
    return static_cast<HWND>(window);
}

// Each text getter keeps its own buffer: at most 254 characters and the terminator.
const char* Copy(char (&buffer)[256], const CString& text)
{
    // A text of 300 characters is cut to 254, with the terminator at index 254.
    const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), 254);
    std::memcpy(buffer, text.c_str(), length);
    buffer[length] = '\0';
    return buffer;
}

// The component when it exists and is of that kind.
VariableComponent* Component(SCValue* value, intptr_t component, int kind)
{
    // The range is checked at full intptr_t width, before the index is narrowed to int. A failure
    // is silent: getters return their "absent" result and setters do nothing.
    if (!value || component < 0 || component >= Value(value)->GetCount())
        return nullptr;
    VariableComponent& found = Value(value)->GetComponent(int(component));
    return found.kind == kind ? &found : nullptr;
}

// An array item to read: a negative index is the caller's error; one past the end is just absent.
template <typename T>
const T* Item(const vec<T>& items, intptr_t item)
{
    if (item < 0) {
        ReportBug("vec", 139);
        return nullptr;
    }
    // An item inside the array that has never been set counts as absent too.
    return item < items.GetCount() && !items.IsNull(int(item)) ? &items.GetAt(int(item)) : nullptr;
}

// An existing item to write; outside the array is the caller's error.
template <typename T>
void SetItem(vec<T>& items, intptr_t item, const T& value)
{
    // Writing never makes an array longer: with 3 items, 0 to 2 can be set, and 3 is reported and
    // dropped.
    if (item < 0 || item >= items.GetCount()) {
        ReportBug("vec", 139);
        return;
    }
    items.Set(int(item), value);
}

// OutputToWindow looks a window up by name, so a plug-in writes to it with the name and not with
// the handle returned here.
PlugInWindow CreateTextWindow(PlugInHost, const char* name, const char* title, const char* closeCommand,
                              const char* inputCommand)
{
    auto* window = new CTextWindow(Text(name), Text(title), Text(closeCommand), Text(inputCommand));
    return window->m_hWnd;
}

void OutputToWindow(PlugInHost, const char* name, const char* text)
{
    // The cast also turns away a window of another class. Without a switch bar, a match or a pane,
    // the text is dropped silently.
    auto* window = g_switchBar ? dynamic_cast<CTextWindow*>(g_switchBar->FindTextWindow(Text(name))) : nullptr;
    if (window && window->GetPane()) {
        ob<COutputWnd> sink(window->GetPane());
        sink.Write(CellText(Text(text)));
    }
}

PlugInWindow CreateGraphicsWindow(PlugInHost host, const char* title, intptr_t width, intptr_t height,
                                  PlugInBitmap* out)
{
    return CGraphicsWindow::Open(PlugIn(host), Text(title), width, height, out);
}

// The result tells only whether the request was queued, not whether anything has been drawn.
intptr_t RefreshGraphicsWindow(PlugInHost, PlugInWindow window)
{
    // Drawing threads call this: a posted request never waits for the GUI thread.
    return ::PostMessage(Window(window), CGraphicsWindow::UM_Refresh, 0, 0);
}

PlugInWindow CreateFixedWindow(PlugInHost host, const char* title, intptr_t width, intptr_t height,
                               intptr_t resizable)
{
    // Any nonzero value means resizable. A size that Open refuses comes back to the plug-in as a
    // null handle.
    return CRealWindow::Open(PlugIn(host), Text(title), width, height, resizable != 0);
}

void SignalWindowActivity(PlugInHost, PlugInWindow window)
{
    // The handle comes from the plug-in and its window may have closed meanwhile, so it is tested
    // before being looked up. A dead handle and a window that is not a CPlumWnd both end in the
    // bug report.
    CWnd* found = ::IsWindow(Window(window)) ? CWnd::FromHandle(Window(window)) : nullptr;
    if (auto* plum = dynamic_cast<CPlumWnd*>(found))
        plum->FlashActivity();
    else
        ReportBug("SCPlugInHost", 85);
}

void SetPlugInWindowTitle(PlugInHost, PlugInWindow window, const char* title)
{
    // A window that is already gone is passed over without a report, unlike in
    // SignalWindowActivity.
    if (!::IsWindow(Window(window)))
        return;
    ::SetWindowText(Window(window), Text(title));
    // Repainted after the text is set, so that it draws with the new title.
    if (g_switchBar)
        g_switchBar->Invalidate();
}

void RunCommandLine(PlugInHost, const char* line)
{
    if (!g_commandProcessor)
        return;
    // Output goes to whichever pane is current at this moment, not to a window of the plug-in.
    ob<COutputWnd> sink(g_state.currentOutput);
    g_commandProcessor->ProcessLine(Text(line), "", "", &sink);
}

SCValue* GetSystemVariable(PlugInHost, const char* name)
{
    if (!g_systemVariables || !name)
        return nullptr;
    const int n = g_systemVariables->FindIndex(name);
    CVariable* value = nullptr;
    int access = 0;
    // Index 0 means that no variable has that name.
    if (n == 0 || !g_systemVariables->GetVariable(n, &value, &access))
        return nullptr;
    // This value is not in g_created. A plug-in may read it through the getters, but if it returns
    // it from Command, TakeCreated refuses it and it is not deleted.
    return reinterpret_cast<SCValue*>(value);
}

const char* GetStringValue(PlugInHost, SCValue* value, intptr_t component)
{
    // Shared by every call and every plug-in: the next GetStringValue overwrites the text, so a
    // caller that needs two strings must copy the first before asking for the second.
    static char buffer[256];
    const VariableComponent* found = Component(value, component, kindString);
    // Null means there is no such string component; a component holding an empty string gives "".
    return found ? Copy(buffer, found->str) : nullptr;
}

intptr_t GetIntegerValue(PlugInHost, SCValue* value, intptr_t component)
{
    const VariableComponent* found = Component(value, component, kindInteger);
    // A stored -1 looks the same as a missing component.
    return found ? found->num : -1;
}

const char* GetFunctionValue(PlugInHost, SCValue* value, intptr_t component)
{
    static char buffer[256];
    const VariableComponent* found = Component(value, component, kindFunction);
    return found ? Copy(buffer, found->func) : nullptr;
}

// A component has one kind, so at most one of these tests succeeds. An empty array gives 0, while
// -1 means the component is missing or is no array.
intptr_t GetArrayLength(PlugInHost, SCValue* value, intptr_t component)
{
    if (const VariableComponent* strings = Component(value, component, kindStringArray))
        return strings->strs.GetCount();
    if (const VariableComponent* numbers = Component(value, component, kindIntegerArray))
        return numbers->nums.GetCount();
    if (const VariableComponent* functions = Component(value, component, kindFunctionArray))
        return functions->funcs.GetCount();
    return -1;
}

const char* GetStringArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item)
{
    static char buffer[256];
    const VariableComponent* found = Component(value, component, kindStringArray);
    // A wrong component and an absent item both give null, but a negative item is also reported as
    // a bug.
    const CString* text = found ? Item(found->strs, item) : nullptr;
    return text ? Copy(buffer, *text) : nullptr;
}

intptr_t GetIntegerArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item)
{
    const VariableComponent* found = Component(value, component, kindIntegerArray);
    const int* number = found ? Item(found->nums, item) : nullptr;
    // Absent items read as 0 here, whereas GetIntegerValue uses -1.
    return number ? *number : 0;
}

const char* GetFunctionArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item)
{
    static char buffer[256];
    const VariableComponent* found = Component(value, component, kindFunctionArray);
    const CString* text = found ? Item(found->funcs, item) : nullptr;
    return text ? Copy(buffer, *text) : nullptr;
}

// The new value belongs to the host's set until the plug-in returns it from Command, which copies
// and deletes it. The plug-in fills it through the setters in the meantime.
SCValue* CreateVariable(PlugInHost, const char* type)
{
    auto* value = new CVariable;
    try {
        value->SetType(Text(type));
    } catch (const CString&) {
        // A bad letter keeps the components before it.
    }
    // Taken only for the insertion; until then no other thread can know the new pointer.
    std::lock_guard<std::mutex> guard(g_createdLock);
    g_created.insert(value);
    return reinterpret_cast<SCValue*>(value);
}

void SetStringValue(PlugInHost, SCValue* value, intptr_t component, const char* text)
{
    // A null text stores an empty string.
    if (VariableComponent* found = Component(value, component, kindString))
        found->str = Text(text);
}

void SetIntegerValue(PlugInHost, SCValue* value, intptr_t component, intptr_t number)
{
    // The component holds an int, so a 64-bit build keeps only the low 32 bits of the number.
    if (VariableComponent* found = Component(value, component, kindInteger))
        found->num = int(number);
}

void SetFunctionValue(PlugInHost, SCValue* value, intptr_t component, const char* text)
{
    if (VariableComponent* found = Component(value, component, kindFunction))
        found->func = Text(text);
}

void SetStringArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item, const char* text)
{
    if (VariableComponent* found = Component(value, component, kindStringArray))
        SetItem(found->strs, item, Text(text));
}

void SetIntegerArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item, intptr_t number)
{
    // SetItem takes its value by the array's own item type, hence the cast to int.
    if (VariableComponent* found = Component(value, component, kindIntegerArray))
        SetItem(found->nums, item, int(number));
}

void SetFunctionArrayItem(PlugInHost, SCValue* value, intptr_t component, intptr_t item, const char* text)
{
    if (VariableComponent* found = Component(value, component, kindFunctionArray))
        SetItem(found->funcs, item, Text(text));
}

}  // namespace

namespace SCPlugInHost {

// Called from the CSCPlugIn constructor, when the CPlugIn base is complete but the name and
// commands are not yet read. Only the base's context is used here.
void Fill(SCHostRecord& record, CSCPlugIn* plugIn)
{
    // Filled by position, so the order must follow the fields of SCHostRecord. The compiler won't
    // catch every swap: GetStringValue and GetFunctionValue have the same signature, and so do
    // their setters.
    record = SCHostRecord{PW_INTERFACE_GENERATION,
                          PW_INTERFACE_REVISION,
                          plugIn->GetHostContext(),
                          CreateTextWindow,
                          OutputToWindow,
                          CreateGraphicsWindow,
                          RefreshGraphicsWindow,
                          CPlugIn::HostGetProfileInt,
                          CPlugIn::HostWriteProfileInt,
                          CPlugIn::HostGetProfileString,
                          CPlugIn::HostWriteProfileString,
                          CreateFixedWindow,
                          SignalWindowActivity,
                          SetPlugInWindowTitle,
                          RunCommandLine,
                          GetSystemVariable,
                          GetStringValue,
                          GetIntegerValue,
                          GetFunctionValue,
                          GetArrayLength,
                          GetStringArrayItem,
                          GetIntegerArrayItem,
                          GetFunctionArrayItem,
                          CreateVariable,
                          SetStringValue,
                          SetIntegerValue,
                          SetFunctionValue,
                          SetStringArrayItem,
                          SetIntegerArrayItem,
                          SetFunctionArrayItem,
                          0};
}

CVariable* TakeCreated(SCValue* value)
{
    // Held over both lookup and removal, so two threads cannot take the same value.
    std::lock_guard<std::mutex> guard(g_createdLock);
    auto found = g_created.find(Value(value));
    if (found == g_created.end()) {
        ReportBug("SCPlugInHost", __LINE__);
        return nullptr;
    }
    // Once removed, the same pointer is refused if it comes back again, which prevents a second
    // delete.
    g_created.erase(found);
    return Value(value);
}

}  // namespace SCPlugInHost
