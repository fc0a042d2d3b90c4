/*
 * Keeps the reactions in memory in the order they are tried, and mirrors them in the registry. The
 * constructor only loads them; nothing is delivered until Subscribe has been given a window, which
 * is remembered for later calls. Deliver then offers each message down the list until one reaction
 * takes it. Changes to the list reach the registry only through Save. Since the list owns its
 * reactions, erasing one also withdraws its subscription.
 */
#include "script/ReactionList.h"

#include "core/ReportBug.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/MessageTree.h"
#include "script/ModuleControl.h"
#include "script/Reaction.h"
#include "script/ScriptModule.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Reactions";

// Padded to eight digits: 7 gives "00000007".
CString ValueName(int index)
{
    CString name;
    name.Format("%08i", index);
    return name;
}

}  // namespace

ReactionList::ReactionList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The stored count is forced into range: -5 becomes 0 and 200000 becomes 100000.
    const int count = std::clamp(int(app->GetProfileInt(kSection, "Count", 0)), 0, MaxCount);
    bool lost = false;
    for (int i = 0; i < count; ++i) {
        const CString text = app->GetProfileString(kSection, ValueName(i), "");
        if (text.IsEmpty()) {
            // One damaged entry must not cost the ones after it at the next save.
            lost = true;
            continue;
        }
        auto reaction = std::make_unique<Reaction>();
        reaction->Parse(text);
        m_reactions.push_back(std::move(reaction));
    }
    if (lost)
        AfxMessageBox("There was a problem loading reactions settings from the registry - some of the reactions "
                      "that were set up appear to have been lost.",
                      MB_OK | MB_ICONEXCLAMATION);
}

ReactionList::~ReactionList()
{
    // Each reaction withdraws its own subscription as it goes.
    m_reactions.clear();
}

void ReactionList::Save() const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Emptied first, so that a shorter list leaves no old entries behind.
    app->WriteProfileString(kSection, nullptr, nullptr);
    // Entries are numbered afresh from 0, so gaps skipped at loading are closed.
    app->WriteProfileInt(kSection, "Count", GetCount());
    for (int i = 0; i < GetCount(); ++i)
        app->WriteProfileString(kSection, ValueName(i), m_reactions[size_t(i)]->Serialise());
}

// With no window given now or before, the reactions simply end up unsubscribed. Calling this again
// is harmless to the count of requests, since each old one is withdrawn first.
void ReactionList::Subscribe(HWND window)
{
    if (window)
        m_target = window;
    for (auto& reaction : m_reactions) {
        reaction->Unsubscribe();
        if (m_target)
            reaction->Subscribe(m_target);
    }
}

void ReactionList::Detach(HWND window)
{
    // A window that is no longer the target must not clear the ids that belong to its successor.
    if (window != m_target)
        return;
    m_target = nullptr;
    // Only the ids are dropped, without a removal message, because the requests went with the
    // window. Left in place, they would be sent for removal at the next Subscribe or on
    // destruction.
    for (auto& reaction : m_reactions)
        reaction->m_requestId = 0;
}

void ReactionList::Deliver(CIRCMessage* message, IRCNotifyDelivery* cursor)
{
    for (auto& reaction : m_reactions) {
        // Firing may change the list: return at once.
        if (reaction->Fire(message, cursor))
            return;
    }
    IRCNotifyList::DeliverNext(cursor, message);
}

Reaction* ReactionList::At(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("ReactionList", 1);
        return nullptr;
    }
    // The list keeps ownership. The pointer survives insertions, as the reactions live on the
    // heap, but not the removal of its reaction.
    return m_reactions[size_t(index)].get();
}

// With three entries, 1 inserts before the second, while 3, 4 and -1 all append. The new reaction
// is not yet subscribed or saved.
Reaction* ReactionList::Add(int index)
{
    auto reaction = std::make_unique<Reaction>();
    reaction->m_owner = ModuleControl::CurrentUserModuleId();
    Reaction* added = reaction.get();
    if (index < 0 || index > GetCount())
        m_reactions.push_back(std::move(reaction));
    else
        m_reactions.insert(m_reactions.begin() + index, std::move(reaction));
    return added;
}

void ReactionList::Remove(int index)
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("ReactionList", 2);
        return;
    }
    m_reactions.erase(m_reactions.begin() + index);
}

void ReactionList::RemoveModuleReactions(unsigned int moduleId)
{
    // Runs backwards so that erasing shifts only entries already examined: with matches at 1 and 2
    // of four, 2 goes first and 1 is still in its place.
    for (size_t i = m_reactions.size(); i-- > 0;) {
        if (m_reactions[i]->m_owner == moduleId)
            m_reactions.erase(m_reactions.begin() + std::ptrdiff_t(i));
    }
}

// The index is not checked, so it must lie within the list. The blanks between filter parts are
// written even when a part is unused: channel "#a" with numeric 401 gives "#a", three blanks,
// "401".
CString ReactionList::Row(int index) const
{
    const Reaction& r = *m_reactions[size_t(index)];
    CString owner = "<invalid>";
    if (ModuleControl* modules = ModuleControl::Current()) {
        if (ScriptModule* module = modules->FindById(r.m_owner))
            owner = module->GetName();
    }
    CString row = r.m_active ? "Yes\t" : "No\t";
    row += owner + "\t" + r.m_action + "\t" + MessageTypeName(r.m_eventCode) + "\t";
    if (r.m_flags & IRCNotifyRequest::matchChannel)
        row += r.m_channel;
    row += " ";
    if (r.m_flags & IRCNotifyRequest::matchSender)
        row += r.m_mask;
    row += " ";
    if (r.m_flags & IRCNotifyRequest::matchText)
        row += r.m_text;
    row += " ";
    if (r.m_flags & IRCNotifyRequest::matchNumeric) {
        CString numeric;
        numeric.Format("%d", r.m_numeric);
        row += numeric;
    }
    return row;
}

void ReactionList::FillListBox(CListBox& list) const
{
    // The selection is kept by position, not by reaction, and -1 (none) is restored as none.
    const int selection = list.GetCurSel();
    list.ResetContent();
    for (int i = 0; i < GetCount(); ++i)
        list.AddString(Row(i));
    list.SetCurSel(selection);
}
