/*
 * Collects the servers of a LINKS answer and shows them as a tree from which one can be chosen.
 * RequestLinks resets everything and subscribes; OnIrcNotify then stores name and uplink pairs
 * until the end numeric, when BuildTree asks Parents for the shape and fills the control. The
 * vectors m_names, m_uplinks and m_items share one index per server. The dialog lives on the heap
 * and deletes itself in PostNcDestroy once its window has taken it over.
 */
#include "dialogs/LinksDialog.h"

#include "base/Resource.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imServerNumeric.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "windows/GenericDlgWindow.h"
#include "windows/OutputBuffer.h"
#include "windows/SwitchBarWnd.h"

#include <map>
#include <string>

namespace {

constexpr int kPriority = 20000;
constexpr int kLinksReply = 364;
constexpr int kEndOfLinks = 365;

const DialogItemTemplate kItems[] = {
    {"SysTreeView32", CLinksDialog::kTree, 0, 0, 161, 155, "",
     WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS},
    {"BUTTON", CLinksDialog::kChangeServer, 30, 159, 101, 14, "Change to selected server",
     WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON},
};

// A captionless child form: the document window around it has the title.
const DialogTemplate kDialog{WS_CHILD | WS_VISIBLE, 0, 0, 0, 161, 175, "", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CLinksDialog::kTemplate, kDialog)};
const ResourceRegistration kRegistration(kResources);

}  // namespace

CLinksDialog* CLinksDialog::Current = nullptr;

BEGIN_MESSAGE_MAP(CLinksDialog, CDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnSelChanged)
    ON_BN_CLICKED(kChangeServer, OnChangeServer)
END_MESSAGE_MAP()

CLinksDialog::CLinksDialog(CWnd* parent) : CDialog(kTemplate, parent)
{
    Current = this;
}

CLinksDialog::~CLinksDialog()
{
    // A newer dialog may have replaced this one in Current, so only its own entry is cleared.
    if (Current == this)
        Current = nullptr;
}

void CLinksDialog::Show()
{
    // The object can exist without a live window, so both are tested before it is reused.
    if (Current && ::IsWindow(Current->m_hWnd)) {
        Current->RequestLinks();
        if (auto* window = dynamic_cast<CPlumWnd*>(Current->GetParent()); window && g_switchBar)
            g_switchBar->RestoreWindow(window);
        return;
    }
    auto* dialog = new CLinksDialog;
    auto* window = new CGenericDlgWindow;
    // A refused window has deleted itself; the dialog is ours until its window holds it.
    if (!window->Create(dialog, kTemplate, "Server links") || !::IsWindow(dialog->m_hWnd)) {
        // The flag m_ownedByWindow is still false here, so PostNcDestroy has not deleted the
        // dialog and this is its only delete.
        delete dialog;
        return;
    }
    dialog->m_ownedByWindow = true;
    if (g_switchBar)
        g_switchBar->RestoreWindow(window);
    else
        window->ShowWindow(SW_SHOW);
}

BOOL CLinksDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The tree must be attached first, since RequestLinks empties it through m_tree.
    m_tree.SubclassDlgItem(kTree, this);
    RequestLinks();
    return TRUE;
}

void CLinksDialog::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Runs after the window's last message, so nothing may touch the object after this delete.
    if (m_ownedByWindow)
        delete this;
}

void CLinksDialog::OnDestroy()
{
    DropSubscriptions();
    CDialog::OnDestroy();
}

void CLinksDialog::DropSubscriptions()
{
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
}

// Leaves the dialog as if newly opened: no servers, no selection and the button disabled, since a
// name chosen from the old tree no longer has an item.
void CLinksDialog::RequestLinks()
{
    m_tree.DeleteAllItems();
    m_names.clear();
    m_uplinks.clear();
    m_items.clear();
    m_selected.Empty();
    GetDlgItem(kChangeServer)->EnableWindow(FALSE);
    // Old requests go first. With two sets registered, a reply could be delivered twice and its
    // server stored twice.
    DropSubscriptions();
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kLinksReply);
    IRCNotifyRequest::Add(C_imServerNumeric::Type, this, IRCNotifyRequest::matchNumeric, kPriority, nullptr, nullptr,
                          nullptr, kEndOfLinks);
}

LRESULT CLinksDialog::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    auto* reply = dynamic_cast<C_imServerNumeric*>(message);
    if (!reply) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    reply->m_handled = 1;
    if (reply->m_numeric == kLinksReply) {
        // A short reply has empty parameters; a nameless server has nothing to show or select.
        if (!reply->m_replyParams[0].IsEmpty() && m_names.size() < kMaxServers) {
            // Name and uplink are always pushed together, which keeps both vectors the same length
            // and index i meaning the same server in each.
            m_names.push_back(reply->m_replyParams[0]);
            m_uplinks.push_back(reply->m_replyParams[1]);
        }
    } else if (reply->m_numeric == kEndOfLinks) {
        // The list is complete, so later LINKS numerics no longer concern this dialog until
        // RequestLinks subscribes again.
        DropSubscriptions();
        BuildTree();
    }
    return IRCNotifyList::DeliverNext(cursor, message);
}

// Works in two passes: the first looks up each uplink by exact name, the second cuts circles so
// that every chain ends at the root. With names a, b, c, hub and uplinks b, a, hub, hub, the first
// pass gives parents 1, 0, 3, -1. The walk from a goes to b and back to a, so b, the last in the
// chain, moves under the root: 3, and the result is 1, 3, 3, -1.
std::vector<int> CLinksDialog::Parents(const std::vector<CString>& names, const std::vector<CString>& uplinks)
{
    const int count = int(names.size());
    std::vector<int> parents(count, -1);
    if (count == 0)
        return parents;
    const int root = count - 1;
    // The first server of each name, found once: a long list stays quick.
    std::map<std::string, int> first;
    // emplace leaves an existing key alone, so a repeated name keeps its lowest index.
    for (int i = 0; i < count; ++i)
        first.emplace(names[i].str(), i);
    for (int i = 0; i < root; ++i) {
        // A list of uplinks shorter than the names is allowed; servers beyond its end count as
        // having no known uplink.
        const auto found = i < int(uplinks.size()) ? first.find(uplinks[i].str()) : first.end();
        parents[i] = found == first.end() || found->second == i ? root : found->second;
    }
    // A server whose chain of uplinks does not reach the root goes under the root; every server
    // left on a chain that did is settled, so each is walked once.
    enum : char { unknown, walking, settled };
    std::vector<char> state(count, unknown);
    state[root] = settled;
    std::vector<int> chain;
    for (int i = 0; i < root; ++i) {
        chain.clear();
        int at = i;
        // Each step marks one more server as walking, so the loop must end: at the root, at a
        // settled server or at one of its own. The root is settled beforehand, so its -1 is never
        // followed as an index.
        while (state[at] == unknown) {
            state[at] = walking;
            chain.push_back(at);
            at = parents[at];
        }
        // Arriving at a server of this same walk closes a circle: cut it where it closed.
        if (state[at] == walking)
            parents[chain.back()] = root;
        for (int member : chain)
            state[member] = settled;
    }
    return parents;
}

void CLinksDialog::BuildTree()
{
    m_tree.DeleteAllItems();
    const std::vector<int> parents = Parents(m_names, m_uplinks);
    const int count = int(m_names.size());
    m_items.assign(count, nullptr);
    if (count == 0)
        return;
    // Children in the order the servers arrived from the last: each item's parent exists before it.
    std::vector<std::vector<int>> children(count);
    // Starts at count - 2 because the last server is the root and is nobody's child.
    for (int i = count - 2; i >= 0; --i)
        children[parents[i]].push_back(i);
    const int root = count - 1;
    m_items[root] = m_tree.InsertItem(m_names[root], TVI_ROOT, TVI_LAST);
    std::vector<int> pending{root};
    // An explicit stack instead of recursion, so a long chain of servers does not deepen the call
    // stack. An index is pushed only after its item is inserted, so m_items[at] is valid when its
    // children need it.
    while (!pending.empty()) {
        const int at = pending.back();
        pending.pop_back();
        for (int child : children[at]) {
            m_items[child] = m_tree.InsertItem(m_names[child], m_items[at], TVI_LAST);
            pending.push_back(child);
        }
    }
    // Expanded last, because an item without children has nothing to expand. Parents leads every
    // server to the root, so each one has been visited and has its item by now.
    for (HTREEITEM item : m_items)
        m_tree.Expand(item, TVE_EXPAND);
}

void CLinksDialog::OnSelChanged(NMHDR*, LRESULT* result)
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    // The item's state is checked as well as its handle, so the button follows what is really
    // marked as selected.
    if (item && (m_tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)) {
        m_selected = m_tree.GetItemText(item);
        GetDlgItem(kChangeServer)->EnableWindow(!m_selected.IsEmpty());
    } else {
        m_selected.Empty();
        GetDlgItem(kChangeServer)->EnableWindow(FALSE);
    }
    *result = 0;
}

// Runs the choice as a typed command would run, then closes the surrounding window. WM_CLOSE is
// posted, not sent, so that this handler returns before the close is processed.
void CLinksDialog::OnChangeServer()
{
    if (m_selected.IsEmpty() || !g_commandProcessor)
        return;
    ob<COutputWnd> sink(g_state.currentOutput);
    g_commandProcessor->ProcessLine("/server " + ProtectPercents(m_selected), CString(), CString(), &sink);
    // The line may have closed windows; the dialog's own window is looked up again.
    if (::IsWindow(m_hWnd))
        if (CWnd* window = GetParent())
            window->PostMessage(WM_CLOSE);
}
