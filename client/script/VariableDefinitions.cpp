/*
 * Keeps a table of script variables, found by name or by id through a linear search. Each entry
 * lives in its own heap block, so a value pointer handed to running code survives growth of the
 * table. Two signals go with the data: a per-table changed flag, which loading and saving clear,
 * and a generation number shared by all tables, which tells holders of such pointers to look them
 * up again. Loading builds a complete new list and checks stored values before it replaces the old
 * one.
 */
#include "script/VariableDefinitions.h"

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "script/Interpreter.h"
#include "script/ScriptFunction.h"
#include "script/SystemVariables.h"
#include "ui/ListBox.h"

#include <algorithm>

namespace {

const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";

template <typename... Args>
[[noreturn]] void Corrupt(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    throw text;
}

// A stored value is what its name says it is, and no more than a script could have made: the
// scripts that read it take both for granted.
void CheckStoredValue(const CString& name, const CVariable& value)
{
    // SetType is the one place that knows how a name maps to a type, so the expected type is built
    // with it: a name such as "siPairP" must come with exactly a string and an integer. A name
    // with a bad type letter throws from here.
    CVariable expected;
    expected.SetType(name);
    if (value.GetTypeString() != expected.GetTypeString())
        Corrupt("Loading module file failed because it is corrupt (the variable %s holds a value of type \"%s\").",
                name, value.GetTypeString());
    const auto tooLong = [](const CString& text) { return text.GetLength() > Interpreter::kMaxString; };
    const auto anyTooLong = [&tooLong](const vec<CString>& items) {
        for (int i = 0; i < items.GetCount(); ++i) {
            if (!items.IsNull(i) && tooLong(items.GetAt(i)))
                return true;
        }
        return false;
    };
    for (int i = 0; i < value.GetCount(); ++i) {
        const VariableComponent& c = value.GetComponent(i);
        // Every field is tested whatever the kind, which works because Read fills just the one
        // that fits and leaves the others empty. Lengths equal to the limits still pass.
        const bool tooBig = tooLong(c.str) || tooLong(c.func) || c.strs.GetCount() > Interpreter::kMaxElements ||
                            c.nums.GetCount() > Interpreter::kMaxElements ||
                            c.funcs.GetCount() > Interpreter::kMaxElements || anyTooLong(c.strs) ||
                            anyTooLong(c.funcs);
        if (tooBig)
            Corrupt("Loading module file failed because it is corrupt (the variable %s holds more than a script "
                    "may make: arrays of %d elements and strings of %d characters at most).",
                    name, Interpreter::kMaxElements, Interpreter::kMaxString);
    }
}

}  // namespace

unsigned long long VariableDefinitions::s_generation = 1;

VariableDefinitions::~VariableDefinitions()
{
    // Another table may be made where this one was.
    ++s_generation;
}

// One list serves all tables, and an entry in it no longer belongs to the table it came from.
std::vector<std::unique_ptr<VariableDefinitions::Entry>>& VariableDefinitions::Retired()
{
    static std::vector<std::unique_ptr<Entry>> retired;
    return retired;
}

VariableDefinitions& VariableDefinitions::operator=(const VariableDefinitions& other)
{
    if (this != &other) {
        // The copy is finished before m_entries is touched, so a failed allocation leaves this
        // table as it was. The entries are cloned, not shared: pointers into the other table keep
        // referring to that table, and pointers into the replaced entries die here.
        std::vector<std::unique_ptr<Entry>> copy;
        copy.reserve(other.m_entries.size());
        for (const auto& e : other.m_entries)
            copy.push_back(std::make_unique<Entry>(*e));
        m_entries = std::move(copy);
        m_changed = 1;
        ++s_generation;
    }
    return *this;
}

void VariableDefinitions::Add(const CString& name, int id)
{
    auto entry = std::make_unique<Entry>();
    // SetType comes before the push because it may throw, and then the table must stay unchanged.
    // Neither name nor id is checked for duplicates; a lookup would find the earlier entry.
    entry->value.SetType(name);
    entry->name = name;
    entry->id = id;
    m_entries.push_back(std::move(entry));
    m_changed = 1;
    ++s_generation;
}

void VariableDefinitions::Remove(const CString& name)
{
    int i = FindName(name);
    if (i < 0) {
        ReportBug("VariableDefinitions", 42);
        return;
    }
    auto& retired = Retired();
    // Moving the unique_ptr does not move the Entry, so a pointer the script holds stays good; the
    // null slot left behind goes with the erase below. With no script running, the whole retired
    // list is freed, and the erase destroys this entry at once.
    if (ScriptFunction::NestingDepth() > 0)
        retired.push_back(std::move(m_entries[size_t(i)]));
    else
        retired.clear();
    m_entries.erase(m_entries.begin() + i);
    m_changed = 1;
    ++s_generation;
}

void VariableDefinitions::SetAccess(const CString& name, int access)
{
    int i = FindName(name);
    if (i < 0) {
        ReportBug("VariableDefinitions", 86);
        return;
    }
    m_entries[size_t(i)]->access = access;
    m_changed = 1;
    ++s_generation;
}

int VariableDefinitions::FindName(const CString& name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->name == name)
            return int(i);
    return -1;
}

int VariableDefinitions::FindId(int id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->id == id)
            return int(i);
    return -1;
}

// Starts from 0, so negative ids do not count. With ids 3, 7 and 5 the result is 7, and the next
// one to hand out is 8.
int VariableDefinitions::HighestId() const
{
    int highest = 0;
    for (const auto& entry : m_entries)
        highest = std::max(highest, entry->id);
    return highest;
}

// Since 0 means unknown, it cannot serve as the id of a real variable.
int VariableDefinitions::GetIdByName(const CString& name) const
{
    int i = FindName(name);
    return i < 0 ? 0 : m_entries[size_t(i)]->id;
}

bool VariableDefinitions::GetById(int id, CVariable** value, int* access)
{
    int i = FindId(id);
    if (i < 0)
        return false;
    // The flag is set before anyone writes, because a later write through the pointer goes unseen
    // here; a lookup that only reads marks the table too. On failure the two outputs keep their
    // old contents.
    m_changed = 1;
    Entry& e = *m_entries[size_t(i)];
    *value = &e.value;
    *access = e.access;
    return true;
}

void VariableDefinitions::FillList(CListBox& list, bool showAccess) const
{
    static const char* const kAccessNames[] = {" [Read]", " [ModW]", " [AnyW]"};
    list.ResetContent();
    for (const auto& e : m_entries) {
        CString line = e->name;
        // The range test guards the array index; an access outside it shows the name alone.
        if (showAccess && e->access >= accessReadOnly && e->access <= accessAny)
            line += kAccessNames[e->access];
        list.AddString(line);
    }
}

void VariableDefinitions::Read(CFile& file, bool version10)
{
    // An entry takes at least its id, access and name length.
    int count = ReadPackedCount(file, 12);
    std::vector<std::unique_ptr<Entry>> entries;
    entries.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto e = std::make_unique<Entry>();
        e->id = ReadPackedInt(file);
        e->access = ReadPackedInt(file);
        // The writer only makes these; anything else would pass as writable.
        if (e->access < accessReadOnly || e->access > accessAny)
            throw CString(kCorrupt);
        ReadPackedString(file, e->name);
        // In format 1.1 "iCountP" is followed by a stored value, while "iCount" has none and
        // starts as an integer 0. The empty test keeps the index of the last character from
        // becoming -1.
        if (version10 || (!e->name.IsEmpty() && e->name[e->name.GetLength() - 1] == 'P')) {
            e->value.Read(file);
            CheckStoredValue(e->name, e->value);
        } else {
            e->value.SetType(e->name);
        }
        entries.push_back(std::move(e));
    }
    // Nothing above touches the table, so a throw anywhere in the loop loses just the local list.
    m_entries = std::move(entries);
    m_changed = 0;
    ++s_generation;
}

// Stores the value of every variable whatever its name, the layout Read expects when version10 is
// true. The changed flag is cleared last, so a write that throws leaves it set.
void VariableDefinitions::Write(CFile& file)
{
    WritePackedInt(file, GetCount());
    for (const auto& e : m_entries) {
        WritePackedInt(file, e->id);
        WritePackedInt(file, e->access);
        WritePackedString(file, e->name);
        e->value.Write(file);
    }
    m_changed = 0;
}
