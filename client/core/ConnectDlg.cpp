/*
 * Runs the dialog that brings the client onto an IRC server. OnConnect goes either to one given or
 * typed server, or through the configured slots by way of ConnectNextSlot. ConnectTo hands a host
 * to the network window, and the server's messages come back to OnIrcNotify: numeric 4 completes
 * the connection and ends the dialog, an error leads to TryNextServer. m_connecting says whether
 * an attempt is under way, and a failure that arrives while it is 0 starts no further one.
 */
#include "core/ConnectDlg.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/SilenceList.h"
#include "core/Timer.h"
#include "core/UpdateCheck.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "irc/imConnect.h"
#include "irc/imError.h"
#include "irc/imServerNumeric.h"
#include "dialogs/StringRequestDlg.h"
#include "schemes/SoundSystem.h"
#include "ui/Button.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/Static.h"
#include "ui/WinApp.h"
#include "windows/OneShotDialog.h"

namespace {

constexpr UINT kTemplate = 161;
constexpr int kServer = 1122;
constexpr int kProgress = 1124;
constexpr int kPassword = 1113;
constexpr int kConnect = 3;
constexpr int kHelp = 9;
constexpr UINT kPasswordTip = 61238;
// Bounds g_tried, the configured servers and the combo box entries alike.
constexpr int kSlots = 3;

const DialogItemTemplate kItems[] = {
    {"STATIC", UINT(-1), 7, 9, 30, 8, "Server:", SS_LEFT},
    {"COMBOBOX", kServer, 40, 7, 150, 60, "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL},
    {"BUTTON", kPassword, 198, 8, 50, 10, "Password", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"LISTBOX", kProgress, 7, 26, 241, 84, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
    {"BUTTON", kConnect, 86, 116, 50, 14, "Connect", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    {"BUTTON", IDCANCEL, 142, 116, 50, 14, "Cancel", WS_TABSTOP},
    {"BUTTON", kHelp, 198, 116, 50, 14, "Help", WS_TABSTOP},
};

const DialogTemplate kDialog{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 255, 137, "Connect",
                             "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

// Which configured servers this round of attempts has tried; kept between dialogs.
int g_tried[kSlots] = {0, 0, 0};

// Without preferences each slot reads as empty, which the callers treat as no server.
CString SlotServer(int slot)
{
    return g_state.userPrefs ? g_state.userPrefs->m_Server[slot] : CString();
}

UINT SlotPort(int slot)
{
    // A port outside 1 to 65535, such as the 0 used without preferences, is replaced by
    // DefaultPort.
    const UINT port = g_state.userPrefs ? g_state.userPrefs->m_Port[slot] : 0;
    return port >= 1 && port <= 65535 ? port : CConnectDlg::DefaultPort;
}

// The number that follows "dal" in a version such as "dal4.6.7", else 0.
int ServicesVersion(const CString& version)
{
    if (version.Left(3) != "dal")
        return 0;
    int value = 0;
    // Stops at the first character that is no digit, so "dal4.6.7" gives 4. The bound on value
    // ends the loop at 999999 at the latest, long before an int overflows.
    for (int i = 3; i < version.GetLength() && version[i] >= '0' && version[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (version[i] - '0');
    return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CConnectDlg, CDialog)
    ON_WM_DESTROY()
    ON_BN_CLICKED(kConnect, OnConnect)
    ON_BN_CLICKED(kPassword, OnPasswordClicked)
    ON_BN_CLICKED(kHelp, OnHelp)
    ON_CBN_EDITCHANGE(kServer, OnServerEdited)
    ON_CBN_SELCHANGE(kServer, OnServerChosen)
    ON_LBN_SELCHANGE(kProgress, OnProgressSelChange)
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CConnectDlg::CConnectDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// A port other than 0 marks the server as given: OnInitDialog then starts connecting unasked, and
// OnConnect leaves the configured slots out.
CConnectDlg::CConnectDlg(const CString& server, UINT port, CWnd* parent)
    : CDialog(kTemplate, parent), m_givenServer(server), m_givenPort(port)
{
}

BOOL CConnectDlg::WasTried(int slot)
{
    // A slot out of range counts as not tried.
    return slot >= 0 && slot < kSlots && g_tried[slot];
}

void CConnectDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kServer, m_serverBox);
    DDX_Control(dx, kProgress, m_progressList);
    DDX_Check(dx, kPassword, m_password);
}

BOOL CConnectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_connectProgress = this;
    // The two request ids are kept because OnIrcNotify tells its messages apart by them.
    m_numericRequest = IRCNotifyRequest::Add(C_imServerNumeric::Type, this, 0, ServicesSubscriptionPriority, nullptr,
                                             nullptr, nullptr, 0);
    m_errorRequest = IRCNotifyRequest::Add(C_imError::Type, this, 0, ServicesSubscriptionPriority, nullptr, nullptr,
                                           nullptr, 0);
    // Empty slots are no servers: they are neither offered nor tried.
    int entries = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (SlotServer(slot).IsEmpty())
            continue;
        m_serverBox.AddString(SlotServer(slot));
        // Entries are packed but slots are not: with slots 0 and 2 filled, entry 1 stands for slot
        // 2. This holds because the combo box is not sorted.
        m_slotOfEntry[entries++] = slot;
    }
    if (entries > 0) {
        m_serverBox.SetCurSel(0);
        m_chosenSlot = m_slotOfEntry[0];
    }
    if (m_givenPort != 0) {
        CString text;
        text.Format("%s:%u", m_givenServer, m_givenPort);
        m_serverBox.SetWindowText(text);
        // Posted, so that the set-up here is finished before OnConnect runs.
        PostMessage(WM_COMMAND, kConnect);
    }
    GotoDlgCtrl(GetDlgItem(kConnect));
    // FALSE keeps the dialog manager from moving the focus that was just set.
    return FALSE;
}

// Takes "host:7000" or "host 7000" apart; a colon is looked for first. Port 0 tells the caller
// that none was given or that the number was out of range.
void CConnectDlg::SplitServer(const CString& text, CString& host, UINT& port)
{
    int mark = text.Find(':');
    if (mark < 0)
        mark = text.Find(' ');
    if (mark < 0) {
        host = text;
        port = 0;
        return;
    }
    host = text.Left(mark);
    const int number = ParseInt(text.Mid(mark + 1));
    port = number >= 1 && number <= 65535 ? UINT(number) : 0;
}

void CConnectDlg::ConnectTo(const CString& host, UINT port)
{
    // The host travels as a new CString to which this side keeps no pointer, so it belongs to the
    // receiver of UM_Connect. Nothing is allocated when the window is gone.
    if (IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_Connect, port, reinterpret_cast<LPARAM>(new CString(host)));
}

void CConnectDlg::OnConnect()
{
    UpdateData(TRUE);
    // Set before ConnectTo, because TryNextServer ignores a failure that comes while this is 0.
    m_connecting = 1;
    if (m_givenPort != 0 || m_edited) {
        // A server of the user's own: the configured ones are not cycled through.
        for (int& tried : g_tried)
            tried = 1;
        CString host = m_givenServer;
        UINT port = m_givenPort;
        if (m_edited) {
            CString typed;
            m_serverBox.GetWindowText(typed);
            UINT typedPort = 0;
            SplitServer(typed, host, typedPort);
            // A typed port wins over the given one; if there is neither, DefaultPort is used
            // below.
            if (typedPort != 0)
                port = typedPort;
        } else {
            m_serverBox.SetWindowText(host);
        }
        ConnectTo(host, port != 0 ? port : DefaultPort);
    } else {
        for (int& tried : g_tried)
            tried = 0;
        // A fresh round: every filled slot may be tried again, beginning with the one chosen in
        // the list.
        ConnectNextSlot(m_chosenSlot);
    }
    MaybeStartUpdateCheck();
}

// Tries the first filled, untried slot from first onwards, wrapping round: a start at 2 looks at
// 2, 0, 1. Each call starts at most one attempt; the next comes from TryNextServer.
void CConnectDlg::ConnectNextSlot(int first)
{
    for (int i = 0; i < kSlots; ++i) {
        const int slot = (first + i) % kSlots;
        if (g_tried[slot] || SlotServer(slot).IsEmpty())
            continue;
        // Marked before the attempt, so a failure that comes back during ConnectTo cannot pick the
        // same slot again.
        g_tried[slot] = 1;
        m_serverBox.SetWindowText(SlotServer(slot));
        ConnectTo(SlotServer(slot), SlotPort(slot));
        return;
    }
    AddProgress("No more servers to try.");
    m_connecting = 0;
}

void CConnectDlg::AddProgress(const CString& text)
{
    if (!m_progressList.GetSafeHwnd())
        return;
    const int index = m_progressList.AddString(text);
    // Selecting the newest line keeps it in view.
    m_progressList.SetCurSel(index);
}

void CConnectDlg::TryNextServer(const CString& text)
{
    AddProgress(text);
    // A failure that comes after the user gave up starts nothing new.
    if (!m_connecting)
        return;
    ConnectNextSlot(0);
}

// Ends the round, unlike TryNextServer: with m_connecting at 0 no other slot is tried.
void CConnectDlg::EndAttempt(const CString& text)
{
    AddProgress(text);
    m_connecting = 0;
}

BOOL CConnectDlg::AskServerPassword(CString& password)
{
    // This is the check box as last read by UpdateData, which both OnConnect and OnPasswordClicked
    // call.
    if (!m_password)
        return FALSE;
    CStringRequestDlg request("Server password", "Enter the password for this IRC server.", this);
    if (request.DoModal() != IDOK)
        return FALSE;
    // The caller's string is changed only when the user confirms.
    password = request.m_answer;
    return TRUE;
}

// Handles both subscriptions of this dialog. Whatever the branch, the message is passed on with
// DeliverNext at the end, so the subscribers after this one still get it.
LRESULT CConnectDlg::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    const int id = cursor->CurrentId();
    if (id == m_numericRequest) {
        const auto* numeric = static_cast<const C_imServerNumeric*>(message);
        // Numerics 1 to 3 are only shown; 4 is taken as the sign that the server has accepted the
        // connection.
        if (numeric->m_numeric >= 1 && numeric->m_numeric <= 3) {
            AddProgress(numeric->m_text);
        } else if (numeric->m_numeric == 4) {
            AddProgress("Connection successful.");
            g_state.serverName = numeric->m_sender;
            if (g_networkControl)
                g_networkControl->m_servicesVersion = ServicesVersion(numeric->m_replyParams[1]);
            // The connected state and the emptied silence list must be in place before C_imConnect
            // goes out below, as its subscribers may look at them.
            g_state.connected = 1;
            g_silenceList.Clear();
            m_connecting = 0;
            // Sent, not posted: every subscriber knows of the connection before the
            // registration's next line is handled.
            if (IsWindow(g_state.networkWnd))
                ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(1)), 0);
            if (g_soundSystem)
                g_soundSystem->Play("Connect");
            EndDialog(0);
        }
    } else if (id == m_errorRequest) {
        // The failed socket is closed first, since TryNextServer may open the next connection at
        // once.
        if (g_networkControl && m_connecting)
            g_networkControl->GetNetworkWnd()->CloseSocket();
        TryNextServer(static_cast<const C_imError*>(message)->m_errorText);
    } else {
        ReportBug("ConnectDlg", 251);
    }
    return IRCNotifyList::DeliverNext(cursor, message);
}

void CConnectDlg::OnServerEdited()
{
    m_edited = 1;
}

void CConnectDlg::OnServerChosen()
{
    const int entry = m_serverBox.GetCurSel();
    // GetCurSel gives -1 when nothing is selected; the check keeps such a value out of
    // m_slotOfEntry.
    if (entry >= 0 && entry < kSlots)
        m_chosenSlot = m_slotOfEntry[entry];
    // A server picked from the list replaces whatever was typed.
    m_edited = 0;
}

void CConnectDlg::OnProgressSelChange()
{
    const int last = m_progressList.GetCount() - 1;
    // The list serves as a log, so a click on an older line is turned back to the last one.
    if (m_progressList.GetCurSel() != last)
        m_progressList.SetCurSel(last);
}

void CConnectDlg::OnPasswordClicked()
{
    // Brings m_password up to date with the click; the tip is shown only when the box has been
    // ticked.
    UpdateData(TRUE);
    if (m_password)
        COneShotDialog(kPasswordTip, this).DoModal();
}

void CConnectDlg::OnHelp()
{
    // The help context is the dialog's template number above 0x20000: 161 gives 0x200A1.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x20000 + kTemplate);
}

void CConnectDlg::OnCancel()
{
    if (m_connecting) {
        // Cleared before the socket is closed, so an error caused by closing does not start on the
        // next server.
        m_connecting = 0;
        if (g_networkControl)
            g_networkControl->GetNetworkWnd()->CloseSocket();
    }
    CDialog::OnCancel();
}

void CConnectDlg::OnDestroy()
{
    if (g_timer)
        g_timer->RemoveWindowTimer(m_hWnd, Timer::Milliseconds);
    // Sent, not posted, so it is handled while the dialog still exists; the subscriptions made in
    // OnInitDialog name this object.
    if (IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    // Another dialog may have put itself there meanwhile, and its pointer must stay.
    if (g_connectProgress == this)
        g_connectProgress = nullptr;
    CDialog::OnDestroy();
}
