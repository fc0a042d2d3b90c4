/*
 * Holds server names and first lines in two parallel arrays, where one index stands for one
 * server. The constructor fills them from the settings, CheckFirstLine and RemoveServer change
 * them and set m_changed, and Save writes them back and clears it.
 */
#include "windows/MotdList.h"

#include "core/Utilities.h"
#include "ui/WinApp.h"

CMotdList* g_motdList = nullptr;

namespace {

const char* const Section = "MOTDs";

}  // namespace

CMotdList::CMotdList()
{
    CWinApp* app = AfxGetApp();
    const int count = int(app->GetProfileInt(Section, "Count", 0));
    for (int i = 0; i < count; ++i) {
        const CString server = app->GetProfileString(Section, ListEntryName(i, "Server"), "");
        if (server.IsEmpty())
            break;
        m_servers.Add(server);
        m_firstLines.Add(app->GetProfileString(Section, ListEntryName(i, "FirstLine"), ""));
    }
}

CMotdList::~CMotdList()
{
    Save();
}

void CMotdList::Save()
{
    if (!m_changed)
        return;
    CWinApp* app = AfxGetApp();
    // After a removal, the old last entry may remain in the settings, but the lower count keeps
    // the constructor from reading it.
    app->WriteProfileInt(Section, "Count", m_servers.GetCount());
    for (int i = 0; i < m_servers.GetCount(); ++i) {
        app->WriteProfileString(Section, ListEntryName(i, "Server"), m_servers.GetAt(i));
        app->WriteProfileString(Section, ListEntryName(i, "FirstLine"), m_firstLines.GetAt(i));
    }
    m_changed = 0;
}

int CMotdList::Find(const CString& server) const
{
    for (int i = 0; i < m_servers.GetCount(); ++i) {
        // The comparison is exact, so names that differ in case are separate servers.
        if (m_servers.GetAt(i) == server)
            return i;
    }
    return -1;
}

int CMotdList::CheckFirstLine(const CString& server, const CString& firstLine)
{
    // An empty name would end the list when it is read back, losing every entry after it.
    if (server.IsEmpty())
        return 1;
    const int i = Find(server);
    if (i < 0) {
        m_servers.Add(server);
        m_firstLines.Add(firstLine);
    } else if (m_firstLines.GetAt(i) == firstLine) {
        return 0;
    } else {
        m_firstLines.Set(i, firstLine);
    }
    m_changed = 1;
    return 1;
}

void CMotdList::RemoveServer(const CString& server)
{
    const int i = Find(server);
    if (i < 0)
        return;
    // Both arrays must lose the same index, or later servers would be paired with the wrong lines.
    m_servers.Remove(i);
    m_firstLines.Remove(i);
    m_changed = 1;
}
