/*
 * Drives a ChanServ list page as a small state machine: a request subscribes to the bot's notices,
 * enters a wait state and then sends its line. Notices come through OnIrcNotify to TakeNotice,
 * which reads them by state and fills the list, ends the wait or passes them on. Adding a nick
 * takes two rounds, NickServ and then ChanServ, with m_pending carrying the name between them.
 * EndWait drops the subscriptions and returns to idle, the one state in which the buttons work.
 */
#include "dialogs/ChanInfoAccessList.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/ServicesHost.h"
#include "core/Utilities.h"
#include "dialogs/StringRequestDlg.h"
#include "irc/IRCAddress.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ServicesReplies.h"
#include "irc/imPrivateNotice.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"

namespace {

constexpr int kPriority = 20000;
// Tab stops are in dialog units from the list's left edge: the list starts at 6, and 6 + 85 = 91
// brings the second column next to its heading at 92.
constexpr int kNickStop = 85;
constexpr int kMaskStop = 150;
// LBS_SORT puts a new row at its sorted place, so a row's index doesn't tell which key it belongs
// to; the item data does. LBS_USETABSTOPS turns the tab inside a row into a column gap.
constexpr DWORD kListStyle =
    WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | LBS_DISABLENOSCROLL;
// Buttons start disabled and stay so until the first wait ends on a page that may edit.
constexpr DWORD kButtonStyle = WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON;

using P = CChanInfoAccessList;
const DialogItemTemplate kNickItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 80, 9, "Nick or mask", SS_LEFT},
    {"STATIC", 0xFFFF, 92, 6, 100, 9, "Last seen address", SS_LEFT},
    {"LISTBOX", P::kNickList, 6, 16, 242, 126, "", kListStyle},
    {"BUTTON", P::kAdd, 6, 148, 60, 14, "Add...", kButtonStyle},
    {"BUTTON", P::kDelete, 72, 148, 60, 14, "Delete", kButtonStyle},
};
const DialogItemTemplate kMaskItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 80, 9, "Mask", SS_LEFT},
    {"LISTBOX", P::kMaskList, 6, 16, 242, 126, "", kListStyle},
    {"BUTTON", P::kAdd, 6, 148, 60, 14, "Add...", kButtonStyle},
    {"BUTTON", P::kDelete, 72, 148, 60, 14, "Delete", kButtonStyle},
};

const DialogTemplate kAopDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 172, "AOPs", "MS Sans Serif", 8, kNickItems};
const DialogTemplate kSopDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 172, "SOPs", "MS Sans Serif", 8, kNickItems};
const DialogTemplate kAkickDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 172, "AKICKs", "MS Sans Serif", 8, kMaskItems};

const ResourceEntry kResources[] = {DialogResource(P::kAopTemplate, kAopDialog),
                                    DialogResource(P::kSopTemplate, kSopDialog),
                                    DialogResource(P::kAkickTemplate, kAkickDialog)};
const ResourceRegistration kRegistration(kResources);

UINT TemplateOf(P::Kind kind)
{
    return kind == P::Kind::aop ? P::kAopTemplate : kind == P::Kind::sop ? P::kSopTemplate : P::kAkickTemplate;
}

using ServicesReplies::Has;

bool StartsWith(const CString& text, const char* part)
{
    return text.view().starts_with(part);
}

const char* const kBadMask =
    "The mask you specified is incorrect. Masks must contain three parts; a nickname, a username, and a host. The "
    "format is nickname!username@host. You can use * wildcards anywhere in the mask.";

}  // namespace

// Both list ids are mapped because one class serves both layouts; a page holds only the one that
// ListId gives.
BEGIN_MESSAGE_MAP(CChanInfoAccessList, CPropertyPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_LBN_SELCHANGE(kNickList, UpdateDeleteButton)
    ON_LBN_SELCHANGE(kMaskList, UpdateDeleteButton)
END_MESSAGE_MAP()

CChanInfoAccessList::CChanInfoAccessList(Kind kind, const CString& channel, bool mayEdit)
    : CPropertyPage(TemplateOf(kind)), m_kind(kind), m_channel(channel), m_mayEdit(mayEdit)
{
}

CChanInfoAccessList::~CChanInfoAccessList() = default;

CString CChanInfoAccessList::Word() const
{
    return m_kind == Kind::aop ? "AOP" : m_kind == Kind::sop ? "SOP" : "AKICK";
}

BOOL CChanInfoAccessList::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The tab stops go to the control itself, so m_list must be attached to it first.
    m_list.SubclassDlgItem(ListId(), this);
    const int stop = m_kind == Kind::akick ? kMaskStop : kNickStop;
    m_list.SetTabStops(1, &stop);
    return TRUE;
}

BOOL CChanInfoAccessList::OnSetActive()
{
    // Rows and keys are cleared together because each row's item data is a position in m_keys.
    // m_columns is reset too, as each new listing has to show its layout again.
    m_list.ResetContent();
    m_keys.clear();
    m_columns = false;
    DropSubscriptions();
    // Subscription and state come before the send, so the first reply finds the page listening and
    // in the listing state.
    Subscribe("ChanServ");
    Wait(State::listing);
    SendIRCLine("PRIVMSG ChanServ :" + Word() + " " + m_channel + " LIST");
    return CPropertyPage::OnSetActive();
}

// Does not use EndWait, which would make the page idle. In the inactive state TakeNotice takes
// nothing, OnAdd gives up after its dialog, and a timer message already queued has no effect.
BOOL CChanInfoAccessList::OnKillActive()
{
    DropSubscriptions();
    KillTimer(kAnswerTimer);
    KillTimer(kQuietTimer);
    m_state = State::inactive;
    return CPropertyPage::OnKillActive();
}

void CChanInfoAccessList::OnDestroy()
{
    // The requests refer to this page by its pointer, so they are withdrawn before the window
    // goes.
    DropSubscriptions();
    m_state = State::inactive;
    CPropertyPage::OnDestroy();
}

// Callers start with no request outstanding: OnSetActive drops them first, and the others start
// from idle, which EndWait reaches by dropping them.
void CChanInfoAccessList::Subscribe(const char* bot)
{
    IRCAddress mask;
    mask.Parse(ServicesSenderMask(bot));
    IRCNotifyRequest::Add(C_imPrivateNotice::Type, this, IRCNotifyRequest::matchSender, kPriority, &mask, nullptr,
                          nullptr, 0);
}

void CChanInfoAccessList::DropSubscriptions()
{
    // Sent and not posted, so the removal is handled before this returns and can't undo a
    // Subscribe that follows.
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

// The quiet timer is only killed here; it starts when a first line of the answer has been taken.
// Until then the answer timer alone bounds the wait.
void CChanInfoAccessList::Wait(State state)
{
    m_state = state;
    KillTimer(kQuietTimer);
    SetTimer(kAnswerTimer, kAnswerMs);
    if (CWnd* add = GetDlgItem(kAdd))
        add->EnableWindow(FALSE);
    UpdateDeleteButton();
}

void CChanInfoAccessList::EndWait()
{
    KillTimer(kAnswerTimer);
    KillTimer(kQuietTimer);
    DropSubscriptions();
    // Must be set before UpdateDeleteButton, which enables Delete only in the idle state.
    m_state = State::idle;
    if (CWnd* add = GetDlgItem(kAdd))
        add->EnableWindow(m_mayEdit);
    UpdateDeleteButton();
}

void CChanInfoAccessList::UpdateDeleteButton()
{
    if (CWnd* button = GetDlgItem(kDelete))
        button->EnableWindow(m_mayEdit && m_state == State::idle && m_list.GetCurSel() >= 0);
}

void CChanInfoAccessList::OnTimer(UINT_PTR id)
{
    // Windows timers repeat until killed, and both of these are meant to fire once.
    KillTimer(id);
    if (id != kAnswerTimer && id != kQuietTimer)
        return;
    // A nick check that NickServ answered without an end line ends at its quiet spell.
    if (m_state == State::checking && id == kQuietTimer) {
        EndCheck();
        return;
    }
    // A nick check that runs into the answer timer also ends here and not in EndCheck, so silence
    // from NickServ doesn't bring up the "unregistered" box.
    if (m_state != State::inactive && m_state != State::idle)
        EndWait();
}

void CChanInfoAccessList::AddEntry(const CString& key, const CString& rest, bool select)
{
    // At the limit the entry is just not shown; nothing is sent to ChanServ about it.
    if (m_list.GetCount() >= kMaxEntries)
        return;
    // Nick rows always get the tab, even with nothing after it; an AKICK row gets one only when
    // there is more to show than the mask.
    const CString text = m_kind == Kind::akick && rest.IsEmpty() ? key : key + "\t" + rest;
    const int at = m_kind == Kind::akick ? m_list.AddString(text) : m_list.AddTabbedString(text);
    if (at < 0)
        return;
    m_keys.push_back(key);
    // The item data is the key's position counted from 1, so 0 can mean "no key": the third entry
    // gets 3 and is found at m_keys[2].
    m_list.SetItemData(at, DWORD_PTR(m_keys.size()));
    if (select) {
        m_list.SetCurSel(at);
        UpdateDeleteButton();
    }
}

void CChanInfoAccessList::OnAdd()
{
    const bool nicks = m_kind != Kind::akick;
    CStringRequestDlg ask(nicks ? (m_kind == Kind::aop ? "Add person to AOP list" : "Add person to SOP list")
                                : "Add mask to AKICK list",
                          nicks ? "Enter a registered nickname. (You can't add masks using this dialog; doing so isn't "
                                  "advised in any case.)"
                                : "Enter a mask to AKICK. (You can't enter a nickname here.)",
                          this);
    // DoModal runs its own message loop, so meanwhile the page may have been destroyed, hidden or
    // set to listing again; adding goes on only if it is still idle.
    if (ask.DoModal() != IDOK || !::IsWindow(m_hWnd) || m_state != State::idle)
        return;
    CString answer = ask.m_answer;
    answer.TrimLeft(" ");
    answer.TrimRight(" ");
    if (answer.IsEmpty())
        return;
    if (!nicks && !IsValidMask(answer)) {
        MessageBox(kBadMask, "Bad mask", MB_OK | MB_ICONSTOP);
        return;
    }
    // Kept for the later steps: EndCheck puts it in the ADD line and TakeNotice adds it to the
    // list once ChanServ confirms.
    m_pending = answer;
    if (nicks) {
        // NickServ first: ChanServ is asked only for a nick that is registered.
        m_registered = false;
        Subscribe("NickServ");
        Wait(State::checking);
        SendIRCLine("PRIVMSG NickServ :INFO " + m_pending);
        return;
    }
    Subscribe("ChanServ");
    Wait(State::adding);
    SendIRCLine("PRIVMSG ChanServ :AKICK " + m_channel + " ADD " + m_pending);
}

void CChanInfoAccessList::OnDelete()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0 || m_state != State::idle)
        return;
    const std::size_t key = std::size_t(m_list.GetItemData(selected));
    // Rejects 0 and positions past the end before the key is used as an index.
    if (key == 0 || key > m_keys.size())
        return;
    // Taken from m_keys because the row's text may also hold the second column.
    m_pending = m_keys[key - 1];
    Subscribe("ChanServ");
    Wait(State::deleting);
    SendIRCLine("PRIVMSG ChanServ :" + Word() + " " + m_channel + " DEL " + m_pending);
}

void CChanInfoAccessList::EndCheck()
{
    const bool registered = m_registered;
    // Comes before the next request so that the NickServ subscription is gone and the page is
    // idle. m_pending and m_registered are left as they were, and if the box is shown the page is
    // already usable behind it.
    EndWait();
    if (registered) {
        Subscribe("ChanServ");
        Wait(State::adding);
        SendIRCLine("PRIVMSG ChanServ :" + Word() + " " + m_channel + " ADD " + m_pending);
        return;
    }
    MessageBox("The nickname you gave wasn't registered. Ask the person to register their nickname, then try again to "
               "add them to the list.",
               "Nickname unregistered", MB_OK | MB_ICONSTOP);
}

// Each path makes exactly one of two calls: DeliverNext hands the notice on to the next receiver,
// EndDelivery stops it here.
LRESULT CChanInfoAccessList::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    if (message->m_type != C_imPrivateNotice::Type) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    // A sender such as "nick!user@host" is cut at the "!" to "nick"; one without a "!" is used
    // whole.
    const int bang = message->m_sender.Find('!');
    const CString nick = bang < 0 ? message->m_sender : message->m_sender.Left(bang);
    if (!TakeNotice(nick, message->m_text))
        return IRCNotifyList::DeliverNext(cursor, message);
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

bool CChanInfoAccessList::TakeNotice(const CString& senderNick, const CString& received)
{
    CString text = ServicesReplies::Plain(received);
    text.TrimLeft(" \t");
    // NickServ counts only during a nick check. Any other sender is read as ChanServ, which relies
    // on the sender mask given in Subscribe.
    if (senderNick == "NickServ")
        return m_state == State::checking && TakeNickServ(text);
    switch (m_state) {
    case State::listing:
        return TakeListLine(text);
    case State::adding:
        if (Has(text, "Added ") || Has(text, "added to")) {
            // The row is added and selected before EndWait, whose button update then finds both a
            // selection and the idle state and enables Delete.
            AddEntry(m_pending, "", true);
            EndWait();
            return true;
        }
        break;
    case State::deleting:
        if (Has(text, "Removed ") || Has(text, "deleted from")) {
            // The entry whose key is the deleted text, not one that only begins with it.
            for (int i = 0; i < m_list.GetCount(); ++i) {
                const std::size_t key = std::size_t(m_list.GetItemData(i));
                if (key > 0 && key <= m_keys.size() && m_keys[key - 1].CompareNoCase(m_pending) == 0) {
                    // m_keys keeps the deleted key, since removing it would shift the positions
                    // stored in the other rows. The loop stops here because the indexes after i
                    // have changed.
                    m_list.DeleteString(i);
                    break;
                }
            }
            EndWait();
            return true;
        }
        break;
    default:
        // Reached when idle, inactive or checking a nick: ChanServ's words then belong to the main
        // window and no wait is touched.
        return false;
    }
    // ChanServ's refusal ends the wait; the user reads its words in the main window.
    EndWait();
    return false;
}

bool CChanInfoAccessList::TakeListLine(const CString& text)
{
    // End texts are tested before headings because they can overlap: "End of AOP list for #chan"
    // also contains " list for " and would otherwise be taken as a heading, leaving the wait to
    // the quiet timer.
    if (Has(text, "match(es) found") || (StartsWith(text, "End of ") && Has(text, "list")) ||
        Has(text, "list is empty") || StartsWith(text, "No matching entries")) {
        EndWait();
        return true;
    }
    bool taken = false;
    CString key, rest;
    if (Has(text, "search results for") || Has(text, " list for ")) {
        taken = true;
    } else if (StartsWith(text, "Number")) {
        m_columns = true;
        taken = true;
    } else if (ServicesReplies::ListEntry(text, key, rest)) {
        taken = true;
        if (m_kind == Kind::akick || m_columns) {
            AddEntry(key, rest, false);
        } else if (rest.IsEmpty()) {
            // The older layout: a bare nick is one whose registration has gone.
            AddEntry(key, key.Find('!') < 0 ? "Nick expired! (delete this)" : "", false);
        } else {
            // Takes the address out of the brackets: "(user@host)" has "(" at 0, which leaves
            // "user@host)", and the ")" at 9 cuts that to "user@host". Without a ")" the column
            // stays empty.
            const int open = rest.Find('(');
            CString address = open < 0 ? rest : rest.Mid(open + 1);
            const int close = address.Find(')');
            AddEntry(key, close < 0 ? CString() : address.Left(close), false);
        }
    }
    // Setting a timer that is already running restarts it, so the quiet spell counts from the last
    // line taken. Lines passed on don't extend it.
    if (taken)
        SetTimer(kQuietTimer, kQuietMs);
    return taken;
}

bool CChanInfoAccessList::TakeNickServ(const CString& text)
{
    if (Has(text, "End of Info")) {
        // NickServ ends INFO only for a nick it has (else it says "not registered").
        m_registered = true;
        EndCheck();
        return true;
    }
    if (Has(text, "not registered") || Has(text, "isn't registered")) {
        m_registered = false;
        EndCheck();
        return true;
    }
    CString key, value;
    bool taken = false;
    if (ServicesReplies::InfoField(text, key, value)) {
        // Either wording is proof enough by itself, so a reply that stops without an end line
        // still leads to the ADD when the quiet timer fires.
        if (key == "Registered" || key == "Time registered")
            m_registered = true;
        taken = true;
    } else if (text.Left(m_pending.GetLength() + 4).CompareNoCase(m_pending + " is ") == 0) {
        // The opening line, such as "Kes is ...": 3 letters plus the 4 of " is " make the 7
        // characters compared. Case is ignored because the user may have typed the nick
        // differently. It proves nothing about registration, so the flag stays as it is.
        taken = true;
    }
    if (taken)
        SetTimer(kQuietTimer, kQuietMs);
    return taken;
}
