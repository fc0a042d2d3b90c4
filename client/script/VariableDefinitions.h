// VariableDefinitions: a table of named, typed script variables, each with an
// access right and a numeric id. Compiled code keeps the id, so removing one
// variable leaves the ids of the others valid.
#pragma once

#include "base/String.h"
#include "script/Variable.h"

#include <memory>
#include <vector>

class CFile;
class CListBox;

class VariableDefinitions {
public:
    VariableDefinitions() = default;
    VariableDefinitions(const VariableDefinitions& other) { *this = other; }
    VariableDefinitions& operator=(const VariableDefinitions& other);
    ~VariableDefinitions();

    // The value takes the type of the name's leading letters; a bad type
    // throws its message as a CString and adds nothing. Access starts at 1.
    void Add(const CString& name, int id);
    // Unknown names are bug reports and change nothing. While a script runs, the value stays
    // where it is until none does: the script may be writing to it.
    void Remove(const CString& name);
    void SetAccess(const CString& name, int access);

    int GetCount() const { return int(m_entries.size()); }
    const CString& GetName(int index) const { return m_entries[size_t(index)]->name; }
    int GetAccess(int index) const { return m_entries[size_t(index)]->access; }
    int GetId(int index) const { return m_entries[size_t(index)]->id; }

    // Exactly that name (case-sensitive), or -1.
    int FindName(const CString& name) const;
    int FindId(int id) const;
    // 0 when the name is unknown.
    int GetIdByName(const CString& name) const;
    // The largest id in the table, 0 when it is empty: a counter must hand out ids above it.
    int HighestId() const;
    // The stored value (the caller may write through it) and its access;
    // marks the table changed. False when no variable has the id.
    bool GetById(int id, CVariable** value, int* access);

    void FillList(CListBox& list, bool showAccess) const;

    // The file form inside a module file. Values are stored for every
    // variable in format 1.0, and in 1.1 only for names ending in "P".
    // Damage throws the module loader's message as a CString and leaves the
    // table as it was.
    void Read(CFile& file, bool version10);
    void Write(CFile& file);

    bool IsChanged() const { return m_changed != 0; }
    void ClearChanged() { m_changed = 0; }
    // What GetById does to the table besides finding the value.
    void MarkChanged() { m_changed = 1; }

    // Goes up whenever any table gains, loses or replaces a variable, changes an access or goes
    // away: a value pointer and access found by GetById stay good while this is unchanged.
    static unsigned long long Generation() { return s_generation; }

private:
    struct Entry {
        CVariable value;
        CString name;
        int access = 1;
        int id = 0;
    };

    // Entries removed while a script ran, freed by a removal once none runs.
    static std::vector<std::unique_ptr<Entry>>& Retired();

    static unsigned long long s_generation;

    // Owned one by one, so that pointers from GetById survive later Adds.
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_changed = 1;
};
