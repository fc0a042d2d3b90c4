/*
 * Keeps a bundle of scripts in memory and moves it to and from a file and the user's live
 * settings. Read fills a temporary module and hands it to Adopt once all of it has been accepted;
 * Write puts out the same fields in the same order, so the two must change together. Activate
 * copies the saved reactions and menu items into the preferences, marked with the module's id, and
 * the two Capture methods use that id to collect them again. Functions are owned through pointers,
 * and one removed while a script runs is set aside instead of destroyed.
 */
#include "script/ScriptModule.h"

#include "base/File.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "script/Reaction.h"
#include "script/ReactionList.h"
#include "script/UserMenu.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "windows/RawBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";
const char* const kEndOfFile = "Unexpected end of file when loading a module.";

// The header with its NUL; the second is read too, and keeps only the values
// of persistent ("P") variables.
constexpr int kHeaderSize = 26;
// 25 characters and the NUL make 26. Both arrays have the full size, so Read can compare all the
// bytes at once.
const char kHeader10[kHeaderSize] = "Plumwick/ScriptModule:1.0";
const char kHeader11[kHeaderSize] = "Plumwick/ScriptModule:1.1";

// The least a function takes in a file: two empty strings, the counter, the
// compiled flag, an empty locals table and no body.
constexpr ULONGLONG kMinFunctionBytes = 6 * 4;
// A menu item: two empty strings and two integers.
constexpr ULONGLONG kMinMenuItemBytes = 4 * 4;
constexpr int kUserMenus = 4;
// The grammar rule of a function definition, the root of every compiled body.
constexpr int kFunctionRule = 0;

// Functions taken out of a module while a script was running; freed once no
// script runs, so that a call in progress never loses the function it is in.
std::vector<std::unique_ptr<ScriptFunction>>& RetiredFunctions()
{
    // One list serves all modules. It is made on first use and emptied by RemoveFunction.
    static std::vector<std::unique_ptr<ScriptFunction>> retired;
    return retired;
}

CString ReadTextField(CFile& file)
{
    // The extra byte stays zero, so the text is terminated even when the file fills all 100 bytes.
    char buffer[ScriptModule::kTextField + 1] = {};
    if (file.Read(buffer, ScriptModule::kTextField) != UINT(ScriptModule::kTextField))
        throw CString(kEndOfFile);
    return CString(buffer);
}

void WriteTextField(CFile& file, const CString& text)
{
    // At most 99 bytes are copied into a zeroed buffer, so the field ends in a zero and holds no
    // stray memory. A name of 120 characters is cut to its first 99.
    char buffer[ScriptModule::kTextField] = {};
    const int length = std::min(text.GetLength(), ScriptModule::kTextField - 1);
    std::memcpy(buffer, text.c_str(), size_t(length));
    file.Write(buffer, ScriptModule::kTextField);
}

std::vector<int> ReadIntList(CFile& file)
{
    // The second argument is the least number of bytes an element takes in the file, here 4 for
    // one integer.
    std::vector<int> list(size_t(ReadPackedCount(file, 4)));
    for (int& value : list)
        value = ReadPackedInt(file);
    return list;
}

void WriteIntList(CFile& file, const std::vector<int>& list)
{
    WritePackedInt(file, int(list.size()));
    for (int value : list)
        WritePackedInt(file, value);
}

UserMenu* GetUserMenu(int which)
{
    return g_state.userPrefs ? g_state.userPrefs->GetUserMenu(which) : nullptr;
}

ReactionList* GetReactionList()
{
    return g_state.userPrefs ? g_state.userPrefs->GetReactions() : nullptr;
}

}  // namespace

ScriptModule::ScriptModule() : m_id(NewId()), m_name("User") {}

// Defaulted here rather than in the header, where RawBitmap is only declared: unique_ptr needs the
// full type to delete the icon.
ScriptModule::~ScriptModule() = default;

// Takes only the low byte of each rand call, because rand need not give more than 15 bits, and
// joins four of them. With a = 0, b = 0, c = 1 and d = 2 the id is 258. The loop draws again for
// 0, 1 and 2. The ids of other modules are not consulted.
unsigned int ScriptModule::NewId()
{
    for (;;) {
        unsigned int a = unsigned(std::rand()) & 0xFF;
        unsigned int b = unsigned(std::rand()) & 0xFF;
        unsigned int c = unsigned(std::rand()) & 0xFF;
        unsigned int d = unsigned(std::rand()) & 0xFF;
        unsigned int id = (a << 16) | (b << 24) | (c << 8) | d;
        if (id > 2)
            return id;
    }
}

void ScriptModule::SetName(const CString& text)
{
    m_name = text;
    m_changed = 1;
}

void ScriptModule::SetAuthor(const CString& text)
{
    m_author = text;
    m_changed = 1;
}

void ScriptModule::SetCopyright(const CString& text)
{
    m_copyright = text;
    m_changed = 1;
}

void ScriptModule::SetIcon(std::unique_ptr<RawBitmap> icon)
{
    m_icon = std::move(icon);
    m_changed = 1;
}

int ScriptModule::FindFunction(const CString& name) const
{
    for (size_t i = 0; i < m_functions.size(); ++i) {
        if (m_functions[i]->GetName() == name)
            return int(i);
    }
    return -1;
}

ScriptFunction* ScriptModule::GetFunction(int index)
{
    if (index < 0)
        return nullptr;
    if (index >= GetFunctionCount()) {
        // The function list's own report, as for any list read past its end.
        ReportBug("vec.h", 139);
        return nullptr;
    }
    return m_functions[size_t(index)].get();
}

ScriptFunction* ScriptModule::AddFunction(const CString& name)
{
    // Does not look for an equal name; FindFunction and CallFunctionByName take the first match.
    m_functions.push_back(std::make_unique<ScriptFunction>(this, name));
    m_changed = 1;
    return m_functions.back().get();
}

void ScriptModule::RemoveFunction(int index)
{
    if (index < 0 || index >= GetFunctionCount()) {
        ReportBug("ScriptModule", __LINE__);
        return;
    }
    // While a script runs, the function moves to the retired list and erase only drops the empty
    // pointer. Otherwise erase destroys it, and the functions retired earlier go too, so they stay
    // until the next removal with no script running.
    auto& retired = RetiredFunctions();
    if (ScriptFunction::NestingDepth() > 0)
        retired.push_back(std::move(m_functions[size_t(index)]));
    else
        retired.clear();
    m_functions.erase(m_functions.begin() + index);
    m_changed = 1;
}

bool ScriptModule::CallFunctionByName(const CString& name, CVariable* arguments, const CString& channel,
                                      const CString& nick, COutputBuffer* output, CVariable* result)
{
    for (const auto& function : m_functions) {
        if (function->GetName().CompareNoCase(name) == 0) {
            // Returning straight after the call means the loop does not touch m_functions again,
            // so the script may add or remove functions. True says that a function was found, not
            // how it ended.
            function->Call(arguments, channel, nick, output, result);
            return true;
        }
    }
    return false;
}

int ScriptModule::NextVariableId()
{
    // With a counter of 5 and highest ids of 8 and 3 the result is 9, and the next call gives 10
    // even if 9 was never put into a table. The counter is not written to the file; after Read,
    // numbering continues from the ids in the tables.
    m_variableCounter =
        std::max({m_variableCounter, m_moduleVariables.HighestId(), m_globalVariables.HighestId()}) + 1;
    return m_variableCounter;
}

void ScriptModule::Activate()
{
    if (ReactionList* list = GetReactionList(); list && !m_reactions.empty()) {
        // Reactions are added without a search for equal ones, so each call adds the whole list
        // again. The owner is set after Parse, so this module's id holds whatever the text
        // contained. Subscribe comes once, after the last.
        for (const CString& saved : m_reactions) {
            Reaction* reaction = list->Add(-1);
            reaction->Parse(saved);
            reaction->m_owner = m_id;
        }
        list->Subscribe();
    }
    for (const MenuItem& saved : m_menuItems) {
        UserMenu* menu = GetUserMenu(saved.which);
        if (!menu)
            continue;
        // Separators have no caption to be known by: each is an item of its own, never one of
        // the user's taken over (which uninstalling would then remove).
        int index = saved.name.IsEmpty() ? menu->GetCount() : 0;
        // A caption that is not found leaves index at the count, and AppendItem then makes that
        // index valid. A separator starts at the count: in a menu of 5 items it skips the search
        // and becomes item 5.
        while (index < menu->GetCount() && menu->Name(index) != saved.name)
            ++index;
        if (index == menu->GetCount())
            menu->AppendItem();
        menu->Name(index) = saved.name;
        menu->Function(index) = saved.function;
        menu->Confirm(index) = saved.confirm;
        menu->Owner(index) = int(m_id);
    }
}

void ScriptModule::CaptureMenus()
{
    m_menuItems.clear();
    for (int which = 0; which < kUserMenus; ++which) {
        UserMenu* menu = GetUserMenu(which);
        // Items are taken menu by menu from top to bottom, the order in which Activate appends
        // them.
        for (int i = 0; menu && i < menu->GetCount(); ++i) {
            if (menu->Owner(i) == int(m_id))
                m_menuItems.push_back({menu->Name(i), menu->Function(i), menu->Confirm(i), which});
        }
    }
    m_changed = 1;
}

void ScriptModule::CaptureReactions()
{
    ReactionList* list = GetReactionList();
    // Leaves before the saved reactions are cleared, so they survive when there are no
    // preferences.
    if (!list)
        return;
    m_reactions.clear();
    for (int i = 0; i < list->GetCount(); ++i) {
        const Reaction* reaction = list->At(i);
        if (reaction->m_owner == m_id)
            m_reactions.push_back(reaction->Serialise());
    }
    m_changed = 1;
}

void ScriptModule::FillComboBox(CComboBox& combo) const
{
    combo.ResetContent();
    for (const auto& function : m_functions)
        combo.AddString(function->GetName());
}

void ScriptModule::FillListBox(CListBox& list) const
{
    list.ResetContent();
    for (const auto& function : m_functions)
        list.AddString(function->GetName());
}

BOOL ScriptModule::IsChanged() const
{
    // The tables and functions keep flags of their own, so m_changed alone does not give the
    // answer.
    if (m_changed || m_moduleVariables.IsChanged() || m_globalVariables.IsChanged())
        return TRUE;
    for (const auto& function : m_functions) {
        if (function->IsChanged())
            return TRUE;
    }
    return FALSE;
}

void ScriptModule::Read(CFile& file)
{
    char header[kHeaderSize];
    if (file.Read(header, kHeaderSize) != UINT(kHeaderSize))
        throw CString(kEndOfFile);
    const bool version10 = std::memcmp(header, kHeader10, kHeaderSize) == 0;
    if (!version10 && std::memcmp(header, kHeader11, kHeaderSize) != 0)
        throw CString(kCorrupt);

    // A throw anywhere below destroys only this temporary. Its random id and the name "User" are
    // overwritten by the file's values.
    ScriptModule loaded;
    loaded.m_id = unsigned(ReadPackedInt(file));
    if (loaded.m_id <= 2)
        throw CString(kCorrupt);
    loaded.m_name = ReadTextField(file);
    loaded.m_author = ReadTextField(file);
    loaded.m_copyright = ReadTextField(file);
    if (ReadPackedInt(file) != 0) {
        loaded.m_icon = std::make_unique<RawBitmap>();
        loaded.m_icon->Load(file);
    }
    loaded.m_moduleVariables.Read(file, version10);
    loaded.m_globalVariables.Read(file, version10);
    loaded.m_fixed = ReadPackedInt(file);

    loaded.m_reactions.resize(size_t(ReadPackedCount(file, 4)));
    for (CString& reaction : loaded.m_reactions)
        ReadPackedString(file, reaction);

    loaded.m_menuItems.resize(size_t(ReadPackedCount(file, kMinMenuItemBytes)));
    for (MenuItem& item : loaded.m_menuItems) {
        ReadPackedString(file, item.name);
        ReadPackedString(file, item.function);
        item.confirm = ReadPackedInt(file);
        item.which = ReadPackedInt(file);
        // Activate passes this number to GetUserMenu, so it has to be 0 to 3.
        if (item.which < 0 || item.which >= kUserMenus)
            throw CString(kCorrupt);
    }

    loaded.m_extraListA = ReadIntList(file);
    loaded.m_extraListB = ReadIntList(file);

    const int functions = ReadPackedCount(file, kMinFunctionBytes);
    for (int i = 0; i < functions; ++i) {
        auto function = std::make_unique<ScriptFunction>();
        // Gets this module rather than the temporary, which is gone once Read returns.
        function->Read(file, this, version10);
        // A body is a whole function (the rule of a definition), or nothing could run it.
        if (function->GetBody() && function->GetBody()->rule != kFunctionRule)
            throw CString(kCorrupt);
        loaded.m_functions.push_back(std::move(function));
    }

    // A new module starts as changed. Clearing the flag also makes Adopt clear those of the tables
    // it copies.
    loaded.m_changed = 0;
    Adopt(loaded);
}

// Copies the texts and tables and moves the icon and the lists. Assigning m_functions destroys the
// functions held before, so pointers obtained from GetFunction are no longer valid afterwards. The
// new ones are pointed at this module, since the other is about to go.
void ScriptModule::Adopt(ScriptModule& other)
{
    m_id = other.m_id;
    m_name = other.m_name;
    m_author = other.m_author;
    m_copyright = other.m_copyright;
    m_icon = std::move(other.m_icon);
    m_moduleVariables = other.m_moduleVariables;
    m_globalVariables = other.m_globalVariables;
    m_functions = std::move(other.m_functions);
    for (const auto& function : m_functions)
        function->SetModule(this);
    m_reactions = std::move(other.m_reactions);
    m_menuItems = std::move(other.m_menuItems);
    m_extraListA = std::move(other.m_extraListA);
    m_extraListB = std::move(other.m_extraListB);
    m_fixed = other.m_fixed;
    m_changed = other.m_changed;
    m_variableCounter = other.m_variableCounter;
    // Copied tables count as changed; these are exactly what was read.
    if (!m_changed) {
        m_moduleVariables.ClearChanged();
        m_globalVariables.ClearChanged();
    }
}

void ScriptModule::Write(CFile& file)
{
    file.Write(kHeader10, kHeaderSize);
    WritePackedInt(file, int(m_id));
    WriteTextField(file, m_name);
    WriteTextField(file, m_author);
    WriteTextField(file, m_copyright);
    // The picture is optional: a 1 or 0 tells Read whether its data follows.
    WritePackedInt(file, m_icon ? 1 : 0);
    if (m_icon)
        m_icon->Save(file);
    m_moduleVariables.Write(file);
    m_globalVariables.Write(file);
    WritePackedInt(file, m_fixed);

    WritePackedInt(file, int(m_reactions.size()));
    for (const CString& reaction : m_reactions)
        WritePackedString(file, reaction);

    WritePackedInt(file, int(m_menuItems.size()));
    for (const MenuItem& item : m_menuItems) {
        WritePackedString(file, item.name);
        WritePackedString(file, item.function);
        WritePackedInt(file, item.confirm);
        WritePackedInt(file, item.which);
    }

    WriteIntList(file, m_extraListA);
    WriteIntList(file, m_extraListB);

    WritePackedInt(file, GetFunctionCount());
    for (const auto& function : m_functions) {
        function->Write(file);
        function->ClearChanged();
    }
    // Cleared last, so an exception on the way leaves m_changed as it was.
    m_changed = 0;
}
