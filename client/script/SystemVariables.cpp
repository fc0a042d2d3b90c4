/*
 * Keeps the built-in script variables in parallel lists of names, access levels and values, with a
 * hash index from name to position. The constructor fills them in a fixed order, which the
 * position constants below depend on. Reads by position go through GetVariable(), which brings a
 * computed entry up to date first; reads and writes by name touch just the stored value. Positions
 * are 1-based, so that 0 can mean unknown, while SetString() and SetInteger() take the 0-based
 * place.
 */
#include "script/SystemVariables.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"

SystemVariables* g_systemVariables = nullptr;

namespace {

// Positions of the computed entries (1-based).
enum {
    // These numbers follow the order of the Add calls in the constructor: sSysParam1 to
    // sSysParam14 take 18 to 31, which puts sNorC at 43 and sSysLocalAddress at 45. An entry added
    // ahead of them shifts the rest, and Refresh() would then write into the wrong variable.
    varServer = 1, varNick, varUsername, varHostname, varConnected, varServices, varTimeInt, varTime, varDate,
    varNorC = 43, varLocalAddress = 45,
};

}  // namespace

SystemVariables::SystemVariables()
{
    AddString("sSysServer", accessReadOnly, "");
    AddString("sSysNick", accessReadOnly, "");
    AddString("sSysUsername", accessReadOnly, "");
    AddString("sSysHostname", accessReadOnly, "");
    AddInteger("iSysConnected", accessReadOnly, 0);
    AddInteger("iSysServices", accessReadOnly, 0);
    AddInteger("iSysTime", accessReadOnly, 0);
    AddString("sSysTime", accessReadOnly, "");
    AddString("sSysDate", accessReadOnly, "");
    AddInteger("iSysHandled", accessReadOnly, 0);
    AddString("sSysRawMessage", accessReadOnly, "");
    AddString("sSysSenderNick", accessReadOnly, "");
    AddString("sSysSenderUsername", accessReadOnly, "");
    AddString("sSysSenderHostname", accessReadOnly, "");
    AddString("sSysChannel", accessReadOnly, "");
    AddString("sSysText", accessAny, "");
    AddInteger("iSysNumeric", accessReadOnly, 0);
    for (int k = 1; k <= 14; ++k) {
        CString name;
        name.Format("sSysParam%i", k);
        AddString(name, accessReadOnly, "");
    }
    AddString("sSysType", accessReadOnly, "");
    AddString("sSysTargetNick", accessReadOnly, "");
    AddString("sSysFlags", accessReadOnly, "");
    AddInteger("iSysReason", accessReadOnly, 0);
    AddString("sSysDCCIP", accessReadOnly, "");
    AddInteger("iSysDCCPort", accessReadOnly, 0);
    AddString("sSysDCCFilename", accessReadOnly, "");
    AddInteger("iSysDCCFilesize", accessReadOnly, 0);
    AddString("sSysKiller", accessReadOnly, "");
    AddString("sC", accessReadOnly, "");
    AddString("sN", accessReadOnly, "");
    AddString("sNorC", accessReadOnly, "");
    AddString("sSysSendingServer", accessReadOnly, "");
    AddString("sSysLocalAddress", accessReadOnly, "");
    AddInteger("iSysDCCPosition", accessReadOnly, 0);
}

void SystemVariables::AddString(const CString& name, int access, const CString& text)
{
    CVariable value;
    value.AddString(text);
    // Worked out before the name is added, so the first entry gets 0 + 1 = 1. emplace() keeps the
    // earlier position for a name already there, though the entry itself is still appended.
    m_index.emplace(name.view(), m_names.GetCount() + 1);
    m_names.Add(name);
    m_access.Add(access);
    m_values.Add(value);
}

void SystemVariables::AddInteger(const CString& name, int access, int value)
{
    CVariable v;
    v.AddInteger(value);
    m_index.emplace(name.view(), m_names.GetCount() + 1);
    m_names.Add(name);
    m_access.Add(access);
    m_values.Add(v);
}

int SystemVariables::FindIndex(const CString& name) const
{
    const auto found = m_index.find(name.view());
    return found == m_index.end() ? 0 : found->second;
}

CString SystemVariables::GetName(int n) const
{
    return n >= 1 && n <= m_names.GetCount() ? m_names.GetAt(n - 1) : CString();
}

// value points at the table's own entry, not a copy, so what the caller writes through it stays.
// The access level is just handed back; keeping to it is up to the caller. Both outputs are left
// alone when n is out of range.
bool SystemVariables::GetVariable(int n, CVariable** value, int* access)
{
    if (n < 1 || n > m_values.GetCount())
        return false;
    Refresh(n);
    *value = &m_values.GetAt(n - 1);
    *access = m_access.GetAt(n - 1);
    return true;
}

void SystemVariables::Refresh(int n)
{
    switch (n) {
    case varServer: SetString(n - 1, g_state.serverName); break;
    case varNick: SetString(n - 1, g_state.currentNick); break;
    case varUsername: SetString(n - 1, g_state.userName); break;
    // The record keeps no host name of our own; its spare string stands in for it.
    case varHostname: SetString(n - 1, g_state.spare); break;
    case varConnected: SetInteger(n - 1, g_state.connected ? 1 : 0); break;
    case varServices: SetInteger(n - 1, g_state.servicesUp ? 1 : 0); break;
    case varTimeInt: SetInteger(n - 1, static_cast<int>(GetWallTime())); break;
    case varTime: SetString(n - 1, CTime::GetCurrentTime().Format("%H:%M:%S")); break;
    case varDate: SetString(n - 1, CTime::GetCurrentTime().Format("%a, %b %d %y")); break;
    case varNorC: {
        // With sC "#a" and sN "bob" the result is "#a"; with sC empty it is "bob". Refresh()
        // computes neither of the two, so their stored text is enough.
        CString channel = GetStringByName("sC");
        SetString(n - 1, channel.IsEmpty() ? GetStringByName("sN") : channel);
        break;
    }
    case varLocalAddress: SetString(n - 1, g_state.localAddress); break;
    default: break;
    }
}

void SystemVariables::SetString(int i, const CString& text)
{
    CVariable& value = m_values.GetAt(i);
    if (value.GetCount() > 0)
        value.GetComponent(0).str = text;
}

void SystemVariables::SetInteger(int i, int value)
{
    CVariable& v = m_values.GetAt(i);
    if (v.GetCount() > 0)
        v.GetComponent(0).num = value;
}

int SystemVariables::Known(const CString& name) const
{
    int n = FindIndex(name);
    if (n == 0)
        ReportBug("SystemVariables", __LINE__);
    return n;
}

void SystemVariables::SetStringByName(const CString& name, const CString& text)
{
    if (int n = Known(name))
        SetString(n - 1, text);
}

void SystemVariables::SetIntegerByName(const CString& name, int value)
{
    if (int n = Known(name))
        SetInteger(n - 1, value);
}

// Makes no call to Refresh(), so a computed entry such as sSysTime gives the text last stored in
// it, not the time now. An unknown name gives "" after the bug report.
CString SystemVariables::GetStringByName(const CString& name) const
{
    int n = Known(name);
    return n ? m_values.GetAt(n - 1).GetComponent(0).str : CString();
}
