/*
 * Shows a channel's bans by sending a mode query and collecting the server's replies until the end
 * numeric or the time-out. The two numeric requests are made once, before the query, and EndOfList
 * drops them and enables Add and Clear on a page that may edit. Later changes go out as /mode
 * commands through Run, after which the handlers check that the window still exists before they
 * touch a control. The server's answer to a change isn't read, so added and deleted rows are
 * marked as not verified.
 */
#include "dialogs/ChanInfoBans.h"

#include "base/Resource.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "dialogs/StringRequestDlg.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "windows/OutputBuffer.h"

namespace {

constexpr int kPriority = 32000;
constexpr int kBanReply = 367;
constexpr int kEndOfBans = 368;
constexpr int kMasksPerLine = 3;

using P = CChanInfoBans;
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 80, 9, "Mask", SS_LEFT},
    {"STATIC", 0xFFFF, 92, 6, 80, 9, "Set by", SS_LEFT},
    {"LISTBOX", P::kList, 6, 16, 242, 126, "",
     WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | LBS_USETABSTOPS | LBS_DISABLENOSCROLL},
    {"BUTTON", P::kAdd, 6, 148, 60, 14, "Add...", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
    {"BUTTON", P::kDelete, 72, 148, 60, 14, "Delete", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
    {"BUTTON", P::kClear, 188, 148, 60, 14, "Clear list", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 172, "Bans", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CChanInfoBans::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

const char* const kBadMask =
    "The mask you specified is incorrect. Masks must contain three parts; a nickname, a username, and a host. The "
    "format is nickname!username@host. You can use * wildcards anywhere in the mask.";

// Rows are a mask, a tab and a remark or setter, so "*!*@host\tnick" gives "*!*@host"; a row
// without a tab is all mask.
CString MaskOf(const CString& entry)
{
    const int tab = entry.Find('\t');
    return tab < 0 ? entry : entry.Left(tab);
}

}  // namespace

BEGIN_MESSAGE_MAP(CChanInfoBans, CPropertyPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kAdd, OnAdd)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_BN_CLICKED(kClear, OnClearList)
    ON_LBN_SELCHANGE(kList, UpdateDeleteButton)
END_MESSAGE_MAP()

CChanInfoBans::CChanInfoBans(const CString& channel, bool mayEdit)
    : CPropertyPage(kTemplate), m_channel(channel), m_mayEdit(mayEdit)
{
}

CChanInfoBans::~CChanInfoBans() = default;

BOOL CChanInfoBans::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    // Both requests are in place before the query goes out, so no reply can come ahead of them.
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kBanReply);
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kEndOfBans);
    m_list.SetTabStops(85);
    // A "b" with no sign and no mask asks the server for the ban list and changes nothing.
    Run("/mode " + m_channel + " b");
    SetTimer(kAnswerTimer, kAnswerMs);
    return TRUE;
}

void CChanInfoBans::OnDestroy()
{
    DropSubscriptions();
    CPropertyPage::OnDestroy();
}

// Called when the list ends, and again from OnDestroy for a page closed while it is still waiting.
void CChanInfoBans::DropSubscriptions()
{
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

void CChanInfoBans::Run(const CString& line)
{
    if (!g_commandProcessor)
        return;
    ob<COutputWnd> sink(g_state.currentOutput);
    // The whole line goes through ProtectPercents here, so callers pass channel names and masks as
    // they are.
    g_commandProcessor->ProcessLine(ProtectPercents(line), CString(), CString(), &sink);
}

// Reached from the end numeric or from the timer. Clear is enabled only if there are rows to
// clear; without the right to edit, both buttons stay disabled as the template made them.
void CChanInfoBans::EndOfList()
{
    KillTimer(kAnswerTimer);
    DropSubscriptions();
    if (m_mayEdit) {
        GetDlgItem(kAdd)->EnableWindow(TRUE);
        if (m_list.GetCount() > 0)
            GetDlgItem(kClear)->EnableWindow(TRUE);
    }
}

void CChanInfoBans::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    // A server that never ends the list: the page stops waiting and works with what came.
    if (id == kAnswerTimer)
        EndOfList();
}

LRESULT CChanInfoBans::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    auto* reply = dynamic_cast<C_imServerNumeric*>(message);
    if (!reply) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    // Another channel's list (a /mode typed meanwhile) is the main window's.
    if (reply->m_replyParams[0].CompareNoCase(m_channel) != 0)
        return IRCNotifyList::DeliverNext(cursor, message);
    if (reply->m_numeric == kBanReply) {
        // A short reply has empty parameters: a ban without a mask has nothing to show.
        const CString& mask = reply->m_replyParams[1];
        // Parameter 1 is the mask and 2 the one who set it, which become the two columns. Once
        // kMaxBans rows are shown, further bans are still taken from delivery but not listed.
        if (!mask.IsEmpty() && m_list.GetCount() < kMaxBans)
            m_list.AddString(mask + "\t" + reply->m_replyParams[2]);
    } else if (reply->m_numeric == kEndOfBans) {
        EndOfList();
    } else {
        ReportBug(__FILE__, __LINE__);
    }
    // Replies for this channel stop here, so they don't also go to the receivers further on.
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

// Depends on the selection and not on the end of the list, so a row that has arrived can be
// deleted while others are still coming.
void CChanInfoBans::UpdateDeleteButton()
{
    GetDlgItem(kDelete)->EnableWindow(m_mayEdit && m_list.GetCurSel() >= 0);
}

void CChanInfoBans::OnAdd()
{
    CStringRequestDlg ask("Add mask to ban list",
                          "Enter a mask to ban. (It's easier to ban people with the right-click menu on their names.)", this);
    // The page can be destroyed while the modal box runs its message loop, so the window is tested
    // before anything else is used.
    if (ask.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    if (!IsValidMask(ask.m_answer)) {
        MessageBox(kBadMask, "Bad mask", MB_OK | MB_ICONSTOP);
        return;
    }
    Run("/mode " + m_channel + " +b " + ask.m_answer);
    if (!::IsWindow(m_hWnd))
        return;
    // The list is sorted, so the new row's place is known only from the index returned here.
    const int at = m_list.AddString(ask.m_answer + "\t(addition not verified)");
    m_list.SetCurSel(at);
    UpdateDeleteButton();
}

void CChanInfoBans::OnDelete()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0)
        return;
    CString entry;
    m_list.GetText(selected, entry);
    if (entry.Find("(deletion not verified)") >= 0 &&
        MessageBox("You've asked to delete a mask that was already deleted. You only need to do this if you have reason "
                   "to believe that it didn't work last time you tried.\n\nTo make it clear, the \"deletion not "
                   "verified\" message doesn't mean that the delete didn't work - it just means that Kestrin didn't "
                   "*check* the delete worked.\n\nIf you need to be certain whether the delete worked, close the "
                   "Channel Info box, then open it again.\n\n\nDo you still want to delete the mask again?",
                   "Re-deletion of mask", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString mask = MaskOf(entry);
    Run("/mode " + m_channel + " -b " + mask);
    if (!::IsWindow(m_hWnd))
        return;
    // InsertString ignores the sort order, which keeps the row where the user saw it. With row 4
    // selected, the new text goes in at 4 and pushes the old row to 5, which is then deleted.
    m_list.InsertString(selected, mask + "\t(deletion not verified)");
    m_list.DeleteString(selected + 1);
    m_list.SetCurSel(selected);
    UpdateDeleteButton();
}

// Packs the masks three to a line, with one "b" for each mask: seven masks give "-bbb", "-bbb" and
// "-b" with 3, 3 and 1 masks. No masks give no lines.
std::vector<CString> CChanInfoBans::ClearLines(const CString& channel, const std::vector<CString>& masks)
{
    std::vector<CString> lines;
    for (size_t first = 0; first < masks.size(); first += kMasksPerLine) {
        const size_t count = std::min(masks.size() - first, size_t(kMasksPerLine));
        CString line = "/mode " + channel + " -" + CString('b', int(count));
        for (size_t i = first; i < first + count; ++i)
            line += " " + masks[i];
        lines.push_back(line);
    }
    return lines;
}

// The masks are copied out and the lines built before the first is sent, so sending doesn't depend
// on the list control. If the page goes away part-way, the remaining lines are not sent.
void CChanInfoBans::OnClearList()
{
    std::vector<CString> masks;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString entry;
        m_list.GetText(i, entry);
        masks.push_back(MaskOf(entry));
    }
    for (const CString& line : ClearLines(m_channel, masks)) {
        Run(line);
        if (!::IsWindow(m_hWnd))
            return;
    }
    m_list.ResetContent();
    // Emptying the list also removes the selection, so Delete has to be disabled again.
    UpdateDeleteButton();
    MessageBox("Kestrin has attempted to remove all the bans.\n\nThis may not necessarily have been successful if there "
               "was some problem, so if this is important, you should check that it succeeded.",
               "All bans cleared", MB_OK | MB_ICONINFORMATION);
}
