// The table of built-in script variables: the connection, the clock and the
// IRC event being handled. Event variables are written by the IRC message
// kinds just before scripts run; a few entries are computed when read.
#pragma once

#include "base/String.h"
#include "core/vec.h"
#include "script/Variable.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

enum VariableAccess {
    accessReadOnly = 0,
    accessModule = 1,
    accessAny = 2,
};

class SystemVariables {
public:
    SystemVariables();

    void AddString(const CString& name, int access, const CString& text);
    void AddInteger(const CString& name, int access, int value);

    // 1-based position of exactly that name (case-sensitive), 0 when unknown.
    int FindIndex(const CString& name) const;
    // n is 1-based; "" when there is no entry n.
    CString GetName(int n) const;
    // n is 1-based. Refreshes a computed entry first; false when there is no entry n.
    bool GetVariable(int n, CVariable** value, int* access);

    // i is 0-based.
    void SetString(int i, const CString& text);
    void SetInteger(int i, int value);

    // Unknown names are a bug report and change nothing.
    void SetStringByName(const CString& name, const CString& text);
    void SetIntegerByName(const CString& name, int value);
    CString GetStringByName(const CString& name) const;

private:
    int Known(const CString& name) const;
    void Refresh(int n);

    // Every message handed to a script exports a dozen variables by name.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    vec<CString> m_names;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> m_index;
    vec<int> m_access;
    vec<CVariable> m_values;
};

// The one table, made at start-up; null before it (nothing is exported then).
extern SystemVariables* g_systemVariables;
