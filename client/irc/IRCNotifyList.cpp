#include "irc/IRCNotifyList.h"

#include "ui/TreeCtrl.h"

#include "irc/IRCMessage.h"
#include "core/PrivateMessages.h"
#include "irc/imServerNumeric.h"
#include "core/ReportBug.h"
#include "ui/MessageLoop.h"
#include "ui/WindowApi.h"

#include <algorithm>

namespace {

// The byte of a code that selects the child of a node at this level; 0 ends the path.
int ChildByte(DWORD code, int level)
{
    return level < 4 ? int((code >> (8 * level)) & 0xFF) : 0;
}

// Cursors of ended deliveries, kept with their room for entries: every server
// line needs one, and the heap would otherwise see two allocations a line.
// Per thread, so no lock; a cursor may still end on another thread than the
// one that made it.
class CursorPool {
public:
    ~CursorPool()
    {
        t_poolGone = true;
        for (IRCNotifyDelivery* c : m_spare)
            delete c;
    }

    IRCNotifyDelivery* Take()
    {
        if (m_spare.empty())
            return Fresh();
        IRCNotifyDelivery* cursor = m_spare.back();
        m_spare.pop_back();
        return cursor;
    }

    void Give(IRCNotifyDelivery* cursor)
    {
        // A few spares cover deliveries nested inside handlers; a cursor grown
        // for an unusual line is not kept.
        if (m_spare.size() >= 8 || cursor->m_entries.capacity() > 256) {
            delete cursor;
            return;
        }
        cursor->m_position = 0;
        cursor->m_entries.clear();
        m_spare.push_back(cursor);
    }

    static IRCNotifyDelivery* Fresh()
    {
        auto* cursor = new IRCNotifyDelivery;
        cursor->m_entries.reserve(16);
        return cursor;
    }

    // Set once the thread's pool has gone at thread exit: deliveries made or
    // ended after that use the heap alone.
    static thread_local bool t_poolGone;

private:
    std::vector<IRCNotifyDelivery*> m_spare;
};

thread_local bool CursorPool::t_poolGone = false;
thread_local CursorPool t_cursors;

IRCNotifyDelivery* NewCursor()
{
    return CursorPool::t_poolGone ? CursorPool::Fresh() : t_cursors.Take();
}

void FreeCursor(IRCNotifyDelivery* cursor)
{
    if (CursorPool::t_poolGone)
        delete cursor;
    else
        t_cursors.Give(cursor);
}

}  // namespace

IRCNotifyList* IRCNotifyList::AddChild(const CString& name, const Attributes& attributes)
{
    auto child = std::make_unique<IRCNotifyList>();
    child->m_level = m_level + 1;
    child->m_code = m_code | DWORD(m_children.size() + 1) << (8 * m_level);
    child->m_attributes = attributes;
    m_children.push_back(std::move(child));
    m_childNames.push_back(name);
    return m_children.back().get();
}

const IRCNotifyList* IRCNotifyList::FindNode(DWORD code) const
{
    const IRCNotifyList* node = this;
    for (int b; (b = ChildByte(code, node->m_level)) != 0;) {
        if (b > node->GetChildCount()) {
            ReportBug("IRCNotifyList", 389);
            return nullptr;
        }
        node = node->m_children[std::size_t(b - 1)].get();
    }
    return node;
}

bool IRCNotifyList::IsCode(DWORD code) const
{
    const IRCNotifyList* node = this;
    for (int b; (b = ChildByte(code, node->m_level)) != 0;) {
        if (b > node->GetChildCount())
            return false;
        node = node->m_children[std::size_t(b - 1)].get();
    }
    // Bytes past the zero that ends the path would be ignored: such a code is not a kind's.
    return node->m_code == code;
}

void IRCNotifyList::FillTree(CTreeCtrl& tree, HTREEITEM parent) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        const IRCNotifyList* child = GetChild(i);
        HTREEITEM item = tree.InsertItem(GetChildName(i), parent, TVI_LAST);
        tree.SetItemData(item, DWORD_PTR(child->m_code));
        child->FillTree(tree, item);
    }
}

IRCNotifyList* IRCNotifyList::Node(DWORD code)
{
    return const_cast<IRCNotifyList*>(static_cast<const IRCNotifyList*>(this)->FindNode(code));
}

CString IRCNotifyList::NameOf(DWORD code) const
{
    const IRCNotifyList* node = this;
    for (;;) {
        const int b = ChildByte(code, node->m_level);
        if (b == 0 || b > node->GetChildCount()) {
            ReportBug("IRCNotifyList", 397);
            return CString();
        }
        if (ChildByte(code, node->m_level + 1) == 0)
            return node->m_childNames[std::size_t(b - 1)];
        node = node->m_children[std::size_t(b - 1)].get();
    }
}

int IRCNotifyList::AddRequest(IRCNotifyRequest& request)
{
    IRCNotifyList* node = Node(request.m_type);
    if (node == nullptr)
        return 0;
    request.m_id = ++m_lastId;
    auto at = std::find_if(node->m_requests.begin(), node->m_requests.end(),
                           [&](const IRCNotifyRequest& r) { return r.m_priority < request.m_priority; });
    node->m_requests.insert(at, request);
    node->Reindex();
    return request.m_id;
}

BOOL IRCNotifyList::RemoveRequest(int id)
{
    auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const IRCNotifyRequest& r) { return r.m_id == id; });
    if (it != m_requests.end()) {
        m_requests.erase(it);
        Reindex();
        return TRUE;
    }
    for (auto& child : m_children) {
        if (child->RemoveRequest(id))
            return TRUE;
    }
    return FALSE;
}

void IRCNotifyList::RemoveWindow(HWND window)
{
    if (std::erase_if(m_requests, [&](const IRCNotifyRequest& r) { return r.m_target == window; }) > 0)
        Reindex();
    for (auto& child : m_children)
        child->RemoveWindow(window);
}

void IRCNotifyList::Collect(const CIRCMessage& message, const CString* channel,
                            std::vector<IRCNotifyDelivery::Entry>& out) const
{
    // Each request goes after every entry of higher or equal priority already
    // there. Deeper nodes come first, so at equal priority a more specific
    // subscription is served before a more general one, and within a node the
    // order of arrival holds.
    // Nodes of busy kinds hold a request per channel and reply: only the requests
    // without a reply filter and those for this reply are visited, in their order,
    // and the channel's length turns most of the rest away before the full test.
    const bool isNumeric = (message.m_type & 0xFF) == C_imServerNumeric::Type;
    const int numeric = isNumeric ? static_cast<const C_imServerNumeric&>(message).m_numeric : 0;
    const int channelLength = channel ? channel->GetLength() : -1;
    const Key* a = m_general.data();
    const Key* const aEnd = a + m_general.size();
    const Key* b = nullptr;
    const Key* bEnd = nullptr;
    if (isNumeric) {
        auto it = std::lower_bound(m_byNumeric.begin(), m_byNumeric.end(), numeric,
                                   [](const NumericKeys& n, int value) { return n.numeric < value; });
        if (it != m_byNumeric.end() && it->numeric == numeric) {
            b = it->keys.data();
            bEnd = b + it->keys.size();
        }
    }
    while (a != aEnd || b != bEnd) {
        const Key& k = (b == bEnd || (a != aEnd && a->index < b->index)) ? *a++ : *b++;
        if (k.channelLength >= 0 && k.channelLength != channelLength)
            continue;
        const IRCNotifyRequest& r = m_requests[std::size_t(k.index)];
        if (!r.Matches(message, channel))
            continue;
        auto at = std::find_if(out.begin(), out.end(),
                               [&](const IRCNotifyDelivery::Entry& e) { return e.priority < r.m_priority; });
        out.insert(at, IRCNotifyDelivery::Entry{r.m_target, r.m_priority, r.m_id});
    }
}

void IRCNotifyList::Reindex()
{
    m_general.clear();
    m_byNumeric.clear();
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        const IRCNotifyRequest& r = m_requests[i];
        const Key key{int(i), (r.m_flags & IRCNotifyRequest::matchChannel) ? r.m_channel.GetLength() : -1};
        if (!(r.m_flags & IRCNotifyRequest::matchNumeric)) {
            m_general.push_back(key);
            continue;
        }
        auto it = std::lower_bound(m_byNumeric.begin(), m_byNumeric.end(), r.m_numeric,
                                   [](const NumericKeys& n, int value) { return n.numeric < value; });
        if (it == m_byNumeric.end() || it->numeric != r.m_numeric)
            it = m_byNumeric.insert(it, NumericKeys{r.m_numeric, {}});
        it->keys.push_back(key);
    }
}

IRCNotifyDelivery* IRCNotifyList::CollectTargets(const CIRCMessage& message) const
{
    const IRCNotifyList* path[5];
    int depth = 0;
    const DWORD code = DWORD(message.m_type);
    for (const IRCNotifyList* node = this; node != nullptr && depth < 5;) {
        path[depth++] = node;
        const int b = ChildByte(code, node->m_level);
        if (b == 0)
            break;
        // A code beyond the tree: deliver to what the path reached so far.
        node = b <= node->GetChildCount() ? node->m_children[std::size_t(b - 1)].get() : nullptr;
    }
    IRCNotifyDelivery* cursor = NewCursor();
    const CString* channel = IRCNotifyRequest::MessageChannel(message);
    while (depth > 0)
        path[--depth]->Collect(message, channel, cursor->m_entries);
    return cursor;
}

LRESULT IRCNotifyList::DeliverNext(IRCNotifyDelivery* cursor, CIRCMessage* message)
{
    while (cursor->m_position < int(cursor->m_entries.size())) {
        const IRCNotifyDelivery::Entry& entry = cursor->m_entries[std::size_t(cursor->m_position++)];
        // A window closed by an earlier handler of this delivery is skipped.
        LRESULT result;
        if (SendMessageIfAlive(entry.target, UM_IrcNotify, reinterpret_cast<WPARAM>(message),
                               reinterpret_cast<LPARAM>(cursor), &result))
            return result;
    }
    EndDelivery(cursor, message);
    return 0;
}

void IRCNotifyList::EndDelivery(IRCNotifyDelivery* cursor, CIRCMessage* message)
{
    delete message;
    if (cursor != nullptr)
        FreeCursor(cursor);
}
