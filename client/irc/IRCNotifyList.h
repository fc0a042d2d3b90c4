// IRCNotifyList: the tree of IRC message type codes, one node per code, each
// holding the requests that subscribe to it. A message is delivered to every
// matching request on the path from the root to its node.
#pragma once

#include "base/String.h"
#include "irc/IRCNotifyDelivery.h"
#include "irc/IRCNotifyRequest.h"

#include <memory>
#include <vector>

class CIRCMessage;
class CTreeCtrl;
struct HTREEITEM__;

class IRCNotifyList {
public:
    // Which filter fields the script event pickers offer for a node's kind.
    struct Attributes {
        int channel = 0;
        int sender = 0;
        int type = 0;
        int numeric = 0;
    };

    IRCNotifyList() = default;
    IRCNotifyList(const IRCNotifyList&) = delete;
    IRCNotifyList& operator=(const IRCNotifyList&) = delete;

    // Appends a child: child i (from 0) of a node with code P at level L gets
    // the code P | (i + 1) << (8 * L).
    IRCNotifyList* AddChild(const CString& name, const Attributes& attributes);

    // Copies the request into the node of its code, after every request of
    // higher or equal priority; gives it the next id (also written to request).
    // 0 when the code names no node.
    int AddRequest(IRCNotifyRequest& request);
    // TRUE when a request had that id.
    BOOL RemoveRequest(int id);
    // Removes every request of the window, anywhere below this node.
    void RemoveWindow(HWND window);

    // A new cursor; the caller hands it to DeliverNext.
    IRCNotifyDelivery* CollectTargets(const CIRCMessage& message) const;

    // Sends UM_IrcNotify (wParam the message, lParam the cursor) to the next
    // live target and returns its handler's result; windows that have gone
    // are skipped. After the last target the delivery ends. A handler passes
    // the message on with DeliverNext or keeps it with EndDelivery.
    static LRESULT DeliverNext(IRCNotifyDelivery* cursor, CIRCMessage* message);
    // Deletes the message and the cursor (either may be null).
    static void EndDelivery(IRCNotifyDelivery* cursor, CIRCMessage* message);

    // The node a code leads to; a byte selecting a child that does not exist
    // is a bug report and gives null.
    const IRCNotifyList* FindNode(DWORD code) const;
    // The name of the node a code ends at; empty (after a report) for a bad code.
    CString NameOf(DWORD code) const;

    // Whether the code is exactly that of a node below this one (or this one), without the
    // bug report that a bad code gives elsewhere: codes from files and the user are checked so.
    bool IsCode(DWORD code) const;

    // Puts each child, with its children below it, as the last item under parent, with the
    // child's code as the item's data: the event pickers' tree.
    void FillTree(CTreeCtrl& tree, HTREEITEM__* parent) const;

    DWORD GetCode() const { return m_code; }
    int GetLevel() const { return m_level; }
    int GetChildCount() const { return int(m_children.size()); }
    const IRCNotifyList* GetChild(int i) const { return m_children[std::size_t(i)].get(); }
    const CString& GetChildName(int i) const { return m_childNames[std::size_t(i)]; }
    const Attributes& GetAttributes() const { return m_attributes; }
    int GetRequestCount() const { return int(m_requests.size()); }
    const IRCNotifyRequest& GetRequest(int i) const { return m_requests[std::size_t(i)]; }

private:
    // What collecting reads of a request first: its place in m_requests and the
    // length of its channel filter (-1 for none).
    struct Key {
        int index;
        int channelLength;
    };
    struct NumericKeys {
        int numeric;
        std::vector<Key> keys;
    };

    IRCNotifyList* Node(DWORD code);
    // Rebuilds the keys from m_requests after every change of them.
    void Reindex();
    void Collect(const CIRCMessage& message, const CString* channel, std::vector<IRCNotifyDelivery::Entry>& out) const;

    DWORD m_code = 0;
    int m_level = 0;
    std::vector<std::unique_ptr<IRCNotifyList>> m_children;
    std::vector<CString> m_childNames;
    std::vector<IRCNotifyRequest> m_requests;
    // The requests without a reply-number filter, and those with one by number
    // (sorted), each in the order of m_requests.
    std::vector<Key> m_general;
    std::vector<NumericKeys> m_byNumeric;
    Attributes m_attributes;
    // Ids are counted by the root only.
    int m_lastId = 0;
};
