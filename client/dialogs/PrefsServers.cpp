/*
 * Keeps three server slots in the shared preferences and fills them either from typing or from a
 * list read out of a file. Activating the page refills the list, while the six edits exchange
 * their text directly with m_Server and m_Port. The list rows are the page's only copy of the
 * known servers, so a copy takes host and port back out of the selected row's text. Slot numbers
 * are worked out from control ids, so the ids have to stay consecutive.
 */
#include "dialogs/PrefsServers.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/AddServerDlg.h"
#include "dialogs/ServerList.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr UINT kTemplate = 139;
constexpr int kHelp = 1002;

// The ids carry meaning: 1011 to 1016 alternate host and port for slots one to three, and 1187 to
// 1189 are the copy buttons in slot order. The handlers subtract the first id of a run to find the
// slot. The copy buttons start disabled because no row is selected yet.
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 8, 8, 150, 9, "Available servers", SS_LEFT},
    {"LISTBOX", 1190, 8, 18, 150, 150, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_USETABSTOPS},
    {"BUTTON", 1191, 8, 172, 110, 14, "Add server to list...", WS_TABSTOP},
    {"STATIC", 0xFFFF, 184, 8, 110, 9, "Main server", SS_LEFT},
    {"STATIC", 0xFFFF, 298, 8, 38, 9, "Port", SS_LEFT},
    {"BUTTON", 1187, 162, 18, 18, 12, ">>", WS_TABSTOP | WS_DISABLED},
    {"EDIT", 1011, 184, 18, 110, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", 1012, 298, 18, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 184, 38, 110, 9, "Second server", SS_LEFT},
    {"BUTTON", 1188, 162, 48, 18, 12, ">>", WS_TABSTOP | WS_DISABLED},
    {"EDIT", 1013, 184, 48, 110, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", 1014, 298, 48, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 184, 68, 110, 9, "Third server", SS_LEFT},
    {"BUTTON", 1189, 162, 78, 18, 12, ">>", WS_TABSTOP | WS_DISABLED},
    {"EDIT", 1015, 184, 78, 110, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"EDIT", 1016, 298, 78, 38, 12, "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL},
    {"STATIC", 0xFFFF, 184, 100, 152, 44,
     "Kestrin tries these servers in order when it connects. Pick a known server on the left and press \">>\" "
     "beside a slot to put it there.",
     SS_LEFT | SS_NOPREFIX},
    {"BUTTON", kHelp, 322, 186, 14, 13, "IDD_PAGE_PREFS_SERVERS", WS_TABSTOP | BS_OWNERDRAW},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 344, 204, "Servers", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

const char kCaption[] = "Server list file error";

}  // namespace

BEGIN_MESSAGE_MAP(CPrefsServers, CPropertyPage)
    ON_CONTROL_RANGE(EN_CHANGE, CPrefsServers::kServer1, CPrefsServers::kPort3, OnEditChange)
    ON_LBN_SELCHANGE(CPrefsServers::kList, OnSelChange)
    ON_CONTROL_RANGE(BN_CLICKED, CPrefsServers::kCopy1, CPrefsServers::kCopy3, OnCopy)
    ON_BN_CLICKED(CPrefsServers::kAdd, OnAdd)
END_MESSAGE_MAP()

CPrefsServers::CPrefsServers() : CPropertyPage(kTemplate) {}

CString CPrefsServers::ListPath()
{
    return g_programFolder + "Servers.List";
}

void CPrefsServers::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kHelp, m_help);
    DDX_Control(dx, kList, m_list);
    CUserPrefs* prefs = g_state.userPrefs;
    if (!prefs)
        return;
    // Slot i has its host at kServer1 + 2 * i and its port one id higher, so slot 2 uses 1015 and
    // 1016.
    for (int i = 0; i < 3; ++i) {
        DDX_Text(dx, kServer1 + 2 * i, prefs->m_Server[i]);
        // Through a copy: a port the check refuses leaves the stored one as it was.
        UINT port = prefs->m_Port[i];
        DDX_Text(dx, kServer1 + 2 * i + 1, port);
        DDV_MinMaxUInt(dx, port, 0, 65535);
        prefs->m_Port[i] = port;
    }
}

BOOL CPrefsServers::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // The page can be activated many times, and without this each visit would add the rows again.
    m_list.ResetContent();
    // Only the name, before the tab, is shown.
    const int stops[] = {1000};
    // The list is 150 units wide, so a stop at 1000 pushes the text after the tab out of view. It
    // stays in the row for SelectedPort to read.
    m_list.SetTabStops(1, stops);
    std::vector<ServerList::Entry> entries;
    const BOOL read = ServerList::Read(ListPath(), entries);
    // Rows go in before the result is looked at, so entries delivered by a failed read are still
    // listed.
    for (const ServerList::Entry& entry : entries)
        m_list.AddString(ServerList::Row(entry));
    if (!read) {
        MessageBox("There was a problem reading the Servers.List file. This file is required to display a server "
                   "list; until it becomes available, a server list will not be shown.\n\n" + ListPath(),
                   kCaption, MB_OK | MB_ICONWARNING);
    }
    // Emptying the list dropped its selection, so the copy buttons have to be disabled again.
    UpdateButtons();
    return TRUE;
}

void CPrefsServers::OnEditChange(UINT id)
{
    // Typed text counts at once; a port counts once it is a number (leaving the page checks it).
    CUserPrefs* prefs = g_state.userPrefs;
    if (!prefs || !m_hWnd)
        return;
    // Even offsets are hosts and odd ones ports: id 1014 has offset 3, which gives slot 1 and its
    // port.
    const int slot = int(id - kServer1) / 2;
    CString text;
    GetDlgItemText(int(id), text);
    if ((id - kServer1) % 2 == 0) {
        prefs->m_Server[slot] = text;
        return;
    }
    text.TrimLeft();
    text.TrimRight();
    // ParsePort's 0 also stands for text it cannot use, so a zero is stored only when the text is
    // exactly "0". Otherwise the earlier port stays.
    if (const UINT port = ServerList::ParsePort(text); port != 0 || text == "0")
        prefs->m_Port[slot] = port;
}

// Takes a row apart as name, tab, host, colon, port: "Home", a tab and "alpha:6667" give host
// "alpha" and port 6667. In a row without a tab, Find gives -1 and the search starts at the first
// character. The host may be filled in even when the port comes out as 0, so callers must test the
// port first.
UINT CPrefsServers::SelectedPort(CString* host)
{
    const int row = m_list.GetCurSel();
    if (row < 0)
        return 0;
    CString text;
    m_list.GetText(row, text);
    const CString after = text.Mid(text.Find('\t') + 1);
    const int colon = after.Find(':');
    if (colon < 0)
        return 0;
    if (host)
        *host = after.Left(colon);
    return ServerList::ParsePort(after.Mid(colon + 1));
}

void CPrefsServers::UpdateButtons()
{
    const BOOL usable = SelectedPort() != 0;
    for (int id = kCopy1; id <= kCopy3; ++id)
        GetDlgItem(id)->EnableWindow(usable);
}

void CPrefsServers::OnSelChange()
{
    UpdateButtons();
}

void CPrefsServers::OnCopy(UINT id)
{
    CUserPrefs* prefs = g_state.userPrefs;
    // Reads all six edits back first, because UpdateData(FALSE) below rewrites them from the
    // preferences. A refused port stops the copy before anything is changed by it.
    if (!prefs || !UpdateData(TRUE))
        return;
    CString host;
    if (const UINT port = SelectedPort(&host); port != 0) {
        prefs->m_Server[id - kCopy1] = host;
        prefs->m_Port[id - kCopy1] = port;
    }
    UpdateData(FALSE);
}

void CPrefsServers::OnAdd()
{
    CAddServerDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    const ServerList::Entry entry{dialog.m_description, dialog.m_server, UINT(dialog.m_port)};
    // The row is added only once the file has been written, so a failed write leaves the list as
    // it was. The list box is unsorted, so the new row goes to the end and the selection keeps its
    // place.
    if (!ServerList::Append(ListPath(), entry)) {
        MessageBox("There was a problem writing the Servers.List file. Your changes will not take effect.\n\n"
                       + ListPath(),
                   kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    m_list.AddString(ServerList::Row(entry));
}
