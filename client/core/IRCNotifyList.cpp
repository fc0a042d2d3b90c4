#include "core/IRCNotifyList.h"

#include "core/IRCMessage.h"
#include "core/PrivateMessages.h"
#include "core/imServerNumeric.h"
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
    return request.m_id;
}

BOOL IRCNotifyList::RemoveRequest(int id)
{
    auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const IRCNotifyRequest& r) { return r.m_id == id; });
    if (it != m_requests.end()) {
        m_requests.erase(it);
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
    std::erase_if(m_requests, [&](const IRCNotifyRequest& r) { return r.m_target == window; });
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
    // Nodes of busy kinds hold a request per channel and reply: the numeric and the
    // channel's length turn most of them away before the full test.
    const bool isNumeric = (message.m_type & 0xFF) == C_imServerNumeric::Type;
    const int numeric = isNumeric ? static_cast<const C_imServerNumeric&>(message).m_numeric : 0;
    const int channelLength = channel ? channel->GetLength() : -1;
    for (const IRCNotifyRequest& r : m_requests) {
        if ((r.m_flags & IRCNotifyRequest::matchNumeric) && (!isNumeric || r.m_numeric != numeric))
            continue;
        if ((r.m_flags & IRCNotifyRequest::matchChannel) && r.m_channel.GetLength() != channelLength)
            continue;
        if (!r.Matches(message, channel))
            continue;
        auto at = std::find_if(out.begin(), out.end(),
                               [&](const IRCNotifyDelivery::Entry& e) { return e.priority < r.m_priority; });
        out.insert(at, IRCNotifyDelivery::Entry{r.m_target, r.m_priority, r.m_id});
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
    auto* cursor = new IRCNotifyDelivery;
    cursor->m_entries.reserve(16);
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
        if (IsWindow(entry.target))
            return SendMessage(entry.target, UM_IrcNotify, reinterpret_cast<WPARAM>(message),
                               reinterpret_cast<LPARAM>(cursor));
    }
    EndDelivery(cursor, message);
    return 0;
}

void IRCNotifyList::EndDelivery(IRCNotifyDelivery* cursor, CIRCMessage* message)
{
    delete message;
    delete cursor;
}
