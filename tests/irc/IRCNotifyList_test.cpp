// The notification tree: codes and names, delivery order, filters, the
// handled flag, and windows that go away in the middle of a delivery.
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/MessageTree.h"
#include "core/PrivateMessages.h"
#include "irc/imCTCPMessage.h"
#include "irc/imChannelMessage.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imServerNumeric.h"
#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"
#include "ui/TreeCtrl.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns a message the caller owns, or null when no kind claims the line. Tests that deliver it
// call release(), because the delivery frees the message itself.
std::unique_ptr<CIRCMessage> Classify(const char* raw)
{
    CIRCMessage base;
    base.m_raw = raw;
    return std::unique_ptr<CIRCMessage>(base.Classify());
}

// A kind that counts its deletions, to show every delivered message is freed once.
int g_deleted = 0;
// It is given its type directly and has no raw line, which is enough for a delivery to requests
// without filters.
class CountedMessage : public CIRCMessage {
public:
    explicit CountedMessage(int type) { m_type = type; }
    // The delivery deletes through a CIRCMessage pointer, and the count is right because the base
    // destructor is virtual.
    ~CountedMessage() override { ++g_deleted; }
};

struct Served {
    std::string window;
    int id;
    // The flag as it was on arrival, before this window's handler could change it.
    int handled;
    // Lets whole logs be compared with an expected list.
    bool operator==(const Served&) const = default;
};

// A subscribing window. By default it records the delivery and passes the
// message on; a test may give it other behaviour. It deletes itself when its
// window is destroyed, like the client's MDI children.
class Subscriber : public CWnd {
public:
    // The window exists as soon as the object does, so its handle can be put into a request
    // straight away. The log belongs to the test and must outlive the window.
    Subscriber(std::string name, std::vector<Served>* log) : m_name(std::move(name)), m_log(log)
    {
        CreateEx(0, nullptr, m_name.c_str(), WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
    }

    // A handler set here takes over the duty of the default: it must either pass the message on
    // with DeliverNext or finish with EndDelivery, since those two free the message and the
    // cursor.
    std::function<LRESULT(CIRCMessage*, IRCNotifyDelivery*)> onNotify;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
        // Logged before the handler runs, for three reasons. Passing on serves the later windows
        // inside this call, so logging afterwards would reverse the order; the message may be
        // freed by then; and the handler may have destroyed this window together with its object.
        m_log->push_back({m_name, cursor->CurrentId(), m->m_handled});
        // Nothing of this object may be used after the handler returns, because a handler that
        // closes its own window has deleted it.
        if (onNotify)
            return onNotify(m, cursor);
        return IRCNotifyList::DeliverNext(cursor, m);
    }
    // Requires that a Subscriber is made with new. A pointer to one is invalid as soon as its
    // window has been destroyed.
    void PostNcDestroy() override { delete this; }

    std::string m_name;
    std::vector<Served>* m_log;
};

class DeliveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a tree with all kinds and no requests.
        BuildMessageTree(m_tree);
        g_deleted = 0;
    }
    void TearDown() override
    {
        // Handles are kept instead of pointers because a test may have closed a window, and its
        // object is then gone. DestroyWindow merely fails for a handle that is no longer valid.
        for (HWND w : m_windows)
            DestroyWindow(w);
    }

    Subscriber* Window(const char* name)
    {
        auto* w = new Subscriber(name, &m_log);
        // Handles are stored in the order of creation, so m_windows[0] is the first window a test
        // made.
        m_windows.push_back(w->GetSafeHwnd());
        return w;
    }

    int Subscribe(Subscriber* w, DWORD type, int priority, int flags = 0)
    {
        // The constructor takes the flags before the priority, the reverse of this helper's order.
        // The request is a local, so the tree has to keep a copy of its own.
        IRCNotifyRequest r(type, w->GetSafeHwnd(), flags, priority);
        return m_tree.AddRequest(r);
    }

    // Takes ownership of m. CollectTargets picks the requests that apply and DeliverNext serves
    // them; when it returns, both the cursor and the message may be gone, so a caller must not
    // touch m again.
    void Deliver(CIRCMessage* m) { IRCNotifyList::DeliverNext(m_tree.CollectTargets(*m), m); }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const Served& s : m_log)
            names.push_back(s.window);
        return names;
    }

    HeadlessBoxes m_boxes;
    IRCNotifyList m_tree;
    std::vector<HWND> m_windows;
    std::vector<Served> m_log;
};

TEST_F(DeliveryTest, EveryKindHasTheCodeOfItsNode)
{
    // A code is a path of child numbers counted from one, lowest byte first. 0x50201 leads from
    // the root to child 1 (PRIVMSG), its child 2 (CTCPMessage) and that one's child 5 (DCCOffer).
    // Code 0 is the root.
    const struct { DWORD code; const char* name; } kinds[] = {
        {0x1, "PRIVMSG"}, {0x101, "NormalPM"}, {0x10101, "PrivateMessage"}, {0x20101, "ChannelMessage"},
        {0x201, "CTCPMessage"}, {0x10201, "PrivateMe"}, {0x20201, "ChannelMe"}, {0x30201, "PrivateCTCP"},
        {0x40201, "ChannelCTCP"}, {0x50201, "DCCOffer"}, {0x60201, "DCCRequest"}, {0x70201, "DCCChat"},
        {0x80201, "DCCResume"}, {0x90201, "DCCAccept"}, {0x2, "ChannelEvent"}, {0x102, "ChannelJoin"},
        {0x202, "ChannelPart"}, {0x302, "ChannelKick"}, {0x402, "ChannelMode"}, {0x502, "ChannelName"},
        {0x602, "ChannelTopic"}, {0x3, "Notice"}, {0x103, "NormalNotice"}, {0x10103, "PrivateNotice"},
        {0x20103, "ChannelNotice"}, {0x203, "CTCPReply"}, {0x4, "GlobalEvent"}, {0x104, "Nick"}, {0x204, "Quit"},
        {0x304, "NickMode"}, {0x5, "Invite"}, {0x6, "ServerNumeric"}, {0x7, "NetSystem"}, {0x107, "Disconnect"},
        {0x207, "Connect"}, {0x307, "ServicesDown"}, {0x407, "ServicesUp"}, {0x8, "Error"}, {0x9, "ServerNotice"},
        {0xA, "Kill"}, {0xB, "Silence"}, {0xC, "Wallops"},
    };
    // Guards the table itself. A kind added to the tree needs a row here, and the walk through the
    // picker's tree below counts the same 42.
    EXPECT_EQ(std::size(kinds), 42u);
    for (const auto& k : kinds) {
        EXPECT_EQ(m_tree.NameOf(k.code), k.name);
        // Goes the way back: the path found from the code has to lead to a node that reports the
        // same code.
        const IRCNotifyList* node = m_tree.FindNode(k.code);
        ASSERT_NE(node, nullptr) << k.name;
        EXPECT_EQ(node->GetCode(), k.code) << k.name;
    }
    EXPECT_EQ(C_imChannelMessage::Type, 0x20101);
    EXPECT_EQ(m_tree.FindNode(0x201)->GetAttributes().type, 1);
}

TEST_F(DeliveryTest, ThePickersTreeHoldsEveryKindUnderItsParentWithItsCode)
{
    CWnd parent;
    // The tree control is a child window and needs a real parent window to be created in.
    parent.CreateEx(0, nullptr, "picker", WS_POPUP, 0, 0, 300, 300, nullptr, 0);
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 200}, &parent, 1));
    HTREEITEM top = tree.InsertItem("Events");
    m_tree.FillTree(tree, top);
    // Walked depth first, each item's data is its code and its name the tree's.
    std::vector<std::string> walked;
    int count = 0;
    // A std::function instead of a plain lambda, because the body calls itself by name through the
    // reference capture.
    std::function<void(HTREEITEM, DWORD)> walk = [&](HTREEITEM item, DWORD parentCode) {
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
            const DWORD code = DWORD(tree.GetItemData(child));
            ++count;
            EXPECT_EQ(tree.GetItemText(child), m_tree.NameOf(code));
            // A child's code extends its parent's by one byte.
            const int level = m_tree.FindNode(code)->GetLevel();
            // The mask keeps all bytes below the last one. For 0x20101, on level 3, it is 0xFFFF
            // and leaves 0x101, the code of NormalPM. On level 1 it is 0 and leaves the 0 that the
            // walk starts with.
            EXPECT_EQ(code & ((1u << (8 * (level - 1))) - 1), parentCode) << std::hex << code;
            // The first four names are enough to show the order: a node is followed by its
            // children before its next sibling.
            if (walked.size() < 4) walked.push_back(tree.GetItemText(child).str());
            walk(child, code);
        }
    };
    walk(top, 0);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(walked, (std::vector<std::string>{"PRIVMSG", "NormalPM", "PrivateMessage", "ChannelMessage"}));
    // Filled twice under another item, it leaves the first alone.
    HTREEITEM second = tree.InsertItem("Again");
    // FillTree adds the children of the node it is called on, not the node itself. The six channel
    // events thus stand directly below "Again".
    m_tree.FindNode(0x2)->FillTree(tree, second);
    int below = 0;
    for (HTREEITEM c = tree.GetChildItem(second); c; c = tree.GetNextSiblingItem(c)) ++below;
    EXPECT_EQ(below, 6);
    // Destroying the parent takes the tree control with it while both local objects still exist.
    parent.DestroyWindow();
}

TEST_F(DeliveryTest, CodesFromOutsideAreCheckedWithoutABugReport)
{
    // Covers the last child of several nodes, where a wrong bound would show first: 0xC at the
    // top, 0x407 under NetSystem and 0x90201 under CTCPMessage.
    for (DWORD code : {DWORD(0x1), DWORD(0x20101), DWORD(0x90201), DWORD(0xC), DWORD(0x407), DWORD(0x304)})
        EXPECT_TRUE(m_tree.IsCode(code)) << std::hex << code;
    // Beyond the children, past the path's end, or a whole word of nonsense.
    for (DWORD code : {DWORD(0xD), DWORD(0x507), DWORD(0xA0201), DWORD(0x10001), DWORD(0x1000001), DWORD(0xFFFFFFFF),
                       DWORD(0x30101)})
        EXPECT_FALSE(m_tree.IsCode(code)) << std::hex << code;
    // Codes that come from scripts or stored settings may be wrong without a fault in the program,
    // so IsCode answers quietly, unlike FindNode, which opens a box for a bad code.
    EXPECT_TRUE(m_boxes.Shown().empty());
    // Zero leads to the root, which takes requests for all kinds but is not itself the type of a
    // message.
    EXPECT_FALSE(IsMessageType(0));
    EXPECT_EQ(MessageTypeName(0x20101), "ChannelMessage");
    // An unknown code has an empty name, and the check after this shows that asking for it opens
    // no box.
    EXPECT_EQ(MessageTypeName(0x507), "");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// A channel message has type 0x20101, so requests on the root, 0x1, 0x101 and 0x20101 can receive
// it. Priorities 20 and 10 come first. The four requests with 5 then go by depth, channel before
// PRIVMSG before root, and the two on the same node by order of arrival.
TEST_F(DeliveryTest, HighestPriorityFirstAndDeeperBeforeGeneralAtEqualPriority)
{
    Subscriber* rootLow = Window("root5");
    Subscriber* rootHigh = Window("root20");
    Subscriber* privmsg = Window("privmsg5");
    Subscriber* first = Window("channel5-first");
    Subscriber* second = Window("channel5-second");
    Subscriber* channelHigh = Window("channel10");
    Subscriber* other = Window("notice-only");
    Subscribe(rootLow, 0, 5);
    Subscribe(first, C_imChannelMessage::Type, 5);
    Subscribe(rootHigh, 0, 20);
    Subscribe(privmsg, 0x1, 5);
    Subscribe(second, C_imChannelMessage::Type, 5);
    Subscribe(channelHigh, C_imChannelMessage::Type, 10);
    // Has the highest priority of all but sits on the Notice branch, which is not on the message's
    // path. Priority only orders the requests that apply.
    Subscribe(other, 0x3, 100);

    Deliver(Classify(":n!u@h PRIVMSG #x :hi").release());
    EXPECT_EQ(Order(), (std::vector<std::string>{"root20", "channel10", "channel5-first", "channel5-second",
                                                 "privmsg5", "root5"}));
}

TEST_F(DeliveryTest, HandlersSeeTheirRequestIdAndTheHandledFlag)
{
    Subscriber* a = Window("a");
    Subscriber* b = Window("b");
    const int idA = Subscribe(a, 0x102, 20000);
    const int idB = Subscribe(b, 0x102, -10000);
    // Ids are given out in sequence over the whole tree.
    EXPECT_EQ(idB, idA + 1);
    a->onNotify = [](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        // There is one message object for the whole delivery, so what a handler writes into it is
        // seen by the windows after it. That is how b logs 1 where a logged 0.
        m->m_handled = 1;
        return IRCNotifyList::DeliverNext(cursor, m);
    };
    Deliver(Classify(":n!u@h JOIN :#x").release());
    EXPECT_EQ(m_log, (std::vector<Served>{{"a", idA, 0}, {"b", idB, 1}}));
}

TEST_F(DeliveryTest, AHandlerThatKeepsTheMessageEndsTheDelivery)
{
    Subscriber* keeper = Window("keeper");
    Subscriber* later = Window("later");
    Subscribe(keeper, 0, 10);
    Subscribe(later, 0, 1);
    keeper->onNotify = [](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        // Ends the delivery in place of DeliverNext: it frees the cursor and the message, and the
        // window called "later" gets nothing.
        IRCNotifyList::EndDelivery(cursor, m);
        return LRESULT(7);
    };
    auto* m = new CountedMessage(C_imConnect::Type);
    // The value a handler returns comes back through the window call as the result of DeliverNext.
    EXPECT_EQ(IRCNotifyList::DeliverNext(m_tree.CollectTargets(*m), m), 7);
    EXPECT_EQ(Order(), std::vector<std::string>{"keeper"});
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(DeliveryTest, WithoutSubscribersTheMessageIsFreedAtOnce)
{
    auto* m = new CountedMessage(C_imConnect::Type);
    // Even without a single target there is a cursor, not null. It has to be looked at before
    // DeliverNext, which is also what frees the message in this case.
    IRCNotifyDelivery* cursor = m_tree.CollectTargets(*m);
    EXPECT_TRUE(cursor->m_entries.empty());
    IRCNotifyList::DeliverNext(cursor, m);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(DeliveryTest, AWindowClosedDuringTheDeliveryIsSkipped)
{
    Subscriber* closer = Window("closer");
    Subscriber* closed = Window("closed");
    Subscriber* last = Window("last");
    Subscribe(closer, 0, 30);
    Subscribe(closed, 0, 20);
    Subscribe(last, 0, 10);
    // Taken beforehand, because the handler destroys the window and with it the object that closed
    // points to.
    const HWND closedHandle = closed->GetSafeHwnd();
    closer->onNotify = [&](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        // The other window goes (its object deletes itself) without removing
        // its requests first: the running cursor must not reach it.
        DestroyWindow(closedHandle);
        return IRCNotifyList::DeliverNext(cursor, m);
    };
    Deliver(new CountedMessage(C_imConnect::Type));
    EXPECT_EQ(Order(), (std::vector<std::string>{"closer", "last"}));
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(DeliveryTest, AWindowThatClosesItselfAndPassesOn)
{
    Subscriber* leaving = Window("leaving");
    Subscriber* last = Window("last");
    Subscribe(leaving, 0, 30);
    // Connect is a child of 0x7, so this window stands in the delivery twice, at 30 and at 25. The
    // second entry is still ahead when the window closes itself in the first and has to be passed
    // over.
    Subscribe(leaving, 0x7, 25);
    Subscribe(last, 0, 10);
    leaving->onNotify = [this](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        HWND self = m_windows[0];
        // Must come before DestroyWindow. Destroying the window deletes the Subscriber and the
        // handler stored in it, together with the captured this; afterwards only the parameters
        // may be used, as the return below does.
        m_tree.RemoveWindow(self);
        DestroyWindow(self);
        return IRCNotifyList::DeliverNext(cursor, m);
    };
    Deliver(new CountedMessage(C_imConnect::Type));
    EXPECT_EQ(Order(), (std::vector<std::string>{"leaving", "last"}));
    // RemoveWindow took both requests of the closed window and left that of "last".
    EXPECT_EQ(m_tree.GetRequestCount(), 1);
}

// The list of targets is fixed when the delivery starts. Window b is served although its request
// is gone, and the new request at 25 has to wait for the next message, where a stands twice.
TEST_F(DeliveryTest, RequestsChangedDuringADeliveryDoNotChangeIt)
{
    Subscriber* a = Window("a");
    Subscriber* b = Window("b");
    Subscribe(a, 0, 30);
    const int idB = Subscribe(b, 0, 20);
    a->onNotify = [&](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        EXPECT_TRUE(m_tree.RemoveRequest(idB));
        Subscribe(a, 0, 25);
        return IRCNotifyList::DeliverNext(cursor, m);
    };
    Deliver(new CountedMessage(C_imConnect::Type));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "b"}));
    m_log.clear();
    // Without this the second delivery would run the same changes again, and removing idB a second
    // time would fail.
    a->onNotify = nullptr;
    Deliver(new CountedMessage(C_imConnect::Type));
    EXPECT_EQ(Order(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(DeliveryTest, FiltersStayWithTheirRequestsWhenOthersAreRemoved)
{
    Subscriber* gone = Window("gone");
    Subscriber* topic = Window("topic");
    Subscriber* names = Window("names");
    Subscriber* closing = Window("closing");
    auto add = [&](Subscriber* w, int flags, const char* channel, int numeric) {
        IRCNotifyRequest r(C_imServerNumeric::Type, w->GetSafeHwnd(), flags, 10);
        // The values count only when the matching flag is set, so a request with matchNumeric
        // alone ignores the empty channel.
        r.m_channel = channel;
        r.m_numeric = numeric;
        return m_tree.AddRequest(r);
    };
    using R = IRCNotifyRequest;
    add(closing, R::matchNumeric, "", 366);
    const int goneId = add(gone, R::matchNumeric, "", 1);
    add(topic, R::matchNumeric | R::matchChannel, "#ab", 332);
    add(closing, R::matchNumeric, "", 329);
    add(names, R::matchNumeric, "", 353);
    // Takes out the first and the fourth of the five requests at once, and the next line the
    // second. The two survivors have then moved up, and each must still have its own number and
    // channel.
    m_tree.RemoveWindow(closing->GetSafeHwnd());
    ASSERT_TRUE(m_tree.RemoveRequest(goneId));

    // Only two of the five lines may be served: 353 goes to "names", and 332 to "topic" for #ab
    // but not for #cd. The replies 366 and 001 were wanted by removed requests alone.
    for (const char* raw : {":s 353 me = #ab :a b", ":s 332 me #ab :topic", ":s 332 me #cd :topic",
                            ":s 366 me #ab :end", ":s 001 me :welcome"})
        Deliver(Classify(raw).release());
    EXPECT_EQ(Order(), (std::vector<std::string>{"names", "topic"}));
}

TEST_F(DeliveryTest, ReplyFiltersAndOtherRequestsOfANodeKeepTheirOrderOfArrival)
{
    using R = IRCNotifyRequest;
    // Requests with a reply number are mixed with requests without one, all at the same priority.
    // However the node finds those for a given number, it has to merge both sorts by arrival: 353
    // skips only "topic", and 332 skips both "names" windows.
    const struct { const char* name; int flags; int numeric; } requests[] = {
        {"any-1", 0, 0}, {"names-1", R::matchNumeric, 353}, {"topic", R::matchNumeric, 332},
        {"any-2", 0, 0}, {"names-2", R::matchNumeric, 353}, {"any-3", 0, 0},
    };
    for (const auto& q : requests) {
        IRCNotifyRequest r(C_imServerNumeric::Type, Window(q.name)->GetSafeHwnd(), q.flags, 10);
        r.m_numeric = q.numeric;
        m_tree.AddRequest(r);
    }
    Deliver(Classify(":s 353 me = #ab :a b").release());
    EXPECT_EQ(Order(), (std::vector<std::string>{"any-1", "names-1", "any-2", "names-2", "any-3"}));
    m_log.clear();
    Deliver(Classify(":s 332 me #ab :topic").release());
    EXPECT_EQ(Order(), (std::vector<std::string>{"any-1", "topic", "any-2", "any-3"}));
}

TEST_F(DeliveryTest, ADeliveryInsideAHandlerLeavesTheOuterOneWhereItWas)
{
    Subscriber* outer = Window("outer");
    Subscriber* both = Window("both");
    Subscriber* last = Window("last");
    Subscribe(outer, 0x102, 30);
    Subscribe(both, 0, 20);
    Subscribe(last, 0x102, 10);
    bool nested = false;
    outer->onNotify = [&](CIRCMessage* m, IRCNotifyDelivery* cursor) {
        // The inner deliveries run for the first JOIN only, so the second one shows an undisturbed
        // order for comparison.
        if (!nested) {
            nested = true;
            // Two in a row, so that the second may reuse whatever the first gave back while the
            // outer cursor is still in use. A NICK message reaches only "both", which listens on
            // the root.
            Deliver(Classify(":n!u@h NICK :other").release());
            Deliver(Classify(":n!u@h NICK :again").release());
        }
        return IRCNotifyList::DeliverNext(cursor, m);
    };
    Deliver(Classify(":n!u@h JOIN :#x").release());
    Deliver(Classify(":n!u@h JOIN :#y").release());
    // After "outer", the first two entries of "both" belong to the NICK messages. The third and
    // "last" show the outer delivery going on from where it stood.
    EXPECT_EQ(Order(), (std::vector<std::string>{"outer", "both", "both", "both", "last", "outer", "both", "last"}));
}

TEST_F(DeliveryTest, AThreadThatDeliversAndEndsTakesItsCursorsWithIt)
{
    std::vector<Served> workerLog;
    // The tree and the window belong to this thread alone. The window must also be destroyed here,
    // because Windows lets only the creating thread do that.
    std::thread worker([&] {
        IRCNotifyList tree;
        BuildMessageTree(tree);
        auto* w = new Subscriber("worker", &workerLog);
        const HWND hwnd = w->GetSafeHwnd();
        IRCNotifyRequest r(0, hwnd, 0, 1);
        tree.AddRequest(r);
        w->onNotify = [&](CIRCMessage* m, IRCNotifyDelivery* cursor) {
            // A delivery inside a delivery: two cursors in use at once.
            if (m->m_type == C_imConnect::Type) {
                // The inner message has another type, so the handler does not start a further
                // delivery for it and the nesting stops at two.
                auto* inner = new CountedMessage(C_imDisconnect::Type);
                IRCNotifyList::DeliverNext(tree.CollectTargets(*inner), inner);
            }
            return IRCNotifyList::DeliverNext(cursor, m);
        };
        for (int i = 0; i < 3; ++i) {
            auto* m = new CountedMessage(C_imConnect::Type);
            IRCNotifyList::DeliverNext(tree.CollectTargets(*m), m);
        }
        DestroyWindow(hwnd);
    });
    // The log and the counter are ordinary variables without a lock. They may be read here because
    // the thread has ended.
    worker.join();
    // Three rounds with an outer and an inner message each make six deliveries and six deletions.
    EXPECT_EQ(workerLog.size(), 6u);
    EXPECT_EQ(g_deleted, 6);

    // Delivers once more on the main thread, to show that the end of the worker did not take away
    // anything this thread needs.
    Subscriber* here = Window("here");
    Subscribe(here, 0, 1);
    Deliver(new CountedMessage(C_imConnect::Type));
    EXPECT_EQ(Order(), std::vector<std::string>{"here"});
    EXPECT_EQ(g_deleted, 7);
}

TEST_F(DeliveryTest, ACodeBeyondTheTreeIsABug)
{
    // The answer must be set before the call that opens the box. FindNode reports the code, 13
    // where the top level has 12 kinds, and then returns null.
    m_boxes.ExpectBox(IDOK);
    EXPECT_EQ(m_tree.FindNode(0x0D), nullptr);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    // Ties the test to the wording of the report, so a change to that text has to be made here
    // too.
    EXPECT_NE(std::string(m_boxes.Shown()[0].text.c_str()).find("IRCNotifyList 389"), std::string::npos);
}

TEST_F(DeliveryTest, RemovingRequests)
{
    Subscriber* a = Window("a");
    const int id = Subscribe(a, 0x20101, 1);
    EXPECT_FALSE(m_tree.RemoveRequest(id + 100));
    EXPECT_TRUE(m_tree.RemoveRequest(id));
    // An id that has been removed is as unknown as one that was not given out; both return false
    // without a box.
    EXPECT_FALSE(m_tree.RemoveRequest(id));
}

TEST_F(DeliveryTest, NoLimitOnTargets)
{
    Subscriber* a = Window("a");
    // Both nodes are on the path of a channel message, so all thousand requests apply. The default
    // handler passes on from inside its own call, which means the deliveries nest a thousand deep
    // and the stack has to hold them.
    for (int i = 0; i < 1000; ++i)
        Subscribe(a, i % 2 ? 0x1 : 0x20101, i % 7);
    Deliver(Classify(":n!u@h PRIVMSG #x :hi").release());
    EXPECT_EQ(m_log.size(), 1000u);
}

struct FilterCase {
    // Printed when a row fails; several rows share a label.
    const char* what;
    DWORD type;
    // Decides which of the fields below are used. With 0 only the type counts.
    int flags;
    const char* mask;
    const char* channel;
    const char* text;
    int numeric;
    const char* raw;
    bool served;
};

class FilterTable : public DeliveryTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTable, Serves)
{
    const FilterCase& c = GetParam();
    Subscriber* w = Window("w");
    IRCNotifyRequest r(c.type, w->GetSafeHwnd(), c.flags, 0);
    r.m_mask.Parse(c.mask);
    r.m_channel = c.channel;
    r.m_text = c.text;
    r.m_numeric = c.numeric;
    m_tree.AddRequest(r);
    std::unique_ptr<CIRCMessage> m = Classify(c.raw);
    // Checked before release(), since a null message can't be delivered.
    ASSERT_NE(m, nullptr) << c.raw;
    Deliver(m.release());
    EXPECT_EQ(m_log.size(), c.served ? 1u : 0u) << c.what;
}

using R = IRCNotifyRequest;

// A channel is compared without regard to case and looked for in the text and in the first three
// parameters; in the 999 row "#a" is the fourth and is not found. What a text filter is compared
// with depends on the kind: the CTCP type, the message text, the host of a channel event or a
// numeric's first parameter after the nick. A number filter turns away messages that are no
// replies, even with "372" as their text. Where two filters are set, both have to agree.
INSTANTIATE_TEST_SUITE_P(Filters, FilterTable, ::testing::Values(
    FilterCase{"mask", 0, R::matchSender, "*!*@*.example.net", "", "", 0, ":n!u@a.example.net PRIVMSG #x :hi", true},
    FilterCase{"mask other host", 0, R::matchSender, "*!*@*.example.net", "", "", 0, ":n!u@a.example.org PRIVMSG #x :hi", false},
    FilterCase{"mask ChanServ", 0x10103, R::matchSender, "ChanServ!*@*", "", "", 0, ":chanserv!s@services. NOTICE me :hi", true},
    FilterCase{"channel", 0, R::matchChannel, "", "#a", "", 0, ":n!u@h PRIVMSG #A :hi", true},
    FilterCase{"channel of a nick", 0, R::matchChannel, "", "#a", "", 0, ":n!u@h PRIVMSG nick :hi", false},
    FilterCase{"channel in the text", 0, R::matchChannel, "", "#a", "", 0, ":n!u@h JOIN :#a", true},
    FilterCase{"@# compared whole", 0, R::matchChannel, "", "#a", "", 0, ":n!u@h PRIVMSG @#a :ops", false},
    FilterCase{"@# compared whole", 0, R::matchChannel, "", "@#a", "", 0, ":n!u@h PRIVMSG @#a :ops", true},
    FilterCase{"channel in third parameter", 0, R::matchChannel, "", "#a", "", 0, ":srv 353 me = #a :x y", true},
    FilterCase{"channel after a nick", 0, R::matchChannel, "", "#a", "", 0, ":srv 332 me #a :topic", true},
    FilterCase{"channel beyond three", 0, R::matchChannel, "", "#a", "", 0, ":srv 999 me x y #a :t", false},
    FilterCase{"ctcp type", 0x201, R::matchText, "", "", "version", 0, ":n!u@h PRIVMSG me :\x01VERSION\x01", true},
    FilterCase{"ctcp type", 0x201, R::matchText, "", "", "PING", 0, ":n!u@h PRIVMSG me :\x01VERSION\x01", false},
    FilterCase{"message text", 0x1, R::matchText, "", "", "hello", 0, ":n!u@h PRIVMSG #x :Hello", true},
    FilterCase{"host of a join", 0x2, R::matchText, "", "", "h.example", 0, ":n!u@h.example JOIN #x", true},
    FilterCase{"numeric's first parameter", 0x6, R::matchText, "", "", "#x", 0, ":srv 332 me #x :topic", true},
    FilterCase{"no filter text", 0, R::matchText, "", "", "", 0, ":srv NOTICE * :hi", false},
    FilterCase{"numeric", 0x6, R::matchNumeric, "", "", "", 372, ":srv 372 me :- motd", true},
    FilterCase{"other numeric", 0x6, R::matchNumeric, "", "", "", 372, ":srv 375 me :- start", false},
    FilterCase{"numeric on a message", 0, R::matchNumeric, "", "", "", 372, ":n!u@h PRIVMSG #x :372", false},
    FilterCase{"numeric and channel", 0x6, R::matchNumeric | R::matchChannel, "", "#a", "", 353,
               ":srv 353 me = #a :x y", true},
    FilterCase{"numeric and channel", 0x6, R::matchNumeric | R::matchChannel, "", "#b", "", 353,
               ":srv 353 me = #a :x y", false},
    FilterCase{"other kind", 0x3, 0, "", "", "", 0, ":n!u@h PRIVMSG #x :hi", false}));

// A stand-in for the network window: it files what UM_AddNotifyRequest brings.
class FakeNetworkWnd : public CWnd {
public:
    explicit FakeNetworkWnd(IRCNotifyList* tree) : m_tree(tree)
    {
        CreateEx(0, nullptr, "Network Subsystem Linkage", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_AddNotifyRequest)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* request = reinterpret_cast<IRCNotifyRequest*>(wParam);
        int id = m_tree->AddRequest(*request);
        // The sender allocates the request and gives it away with the message, so the receiver
        // frees it. That is possible here because AddRequest has copied it.
        delete request;
        // Becomes the result of the window message and so the id that the Add functions return.
        return id;
    }
    IRCNotifyList* m_tree;
};

TEST_F(DeliveryTest, RegistrationThroughTheNetworkWindow)
{
    Subscriber* w = Window("w");
    // Without a network window nothing is filed and the result is 0. The first real id is 1, so 0
    // is free to mean failure.
    EXPECT_EQ(IRCNotifyRequest::AddByChannel(0x2, w, 1, "#x"), 0);  // no network window yet
    FakeNetworkWnd network(&m_tree);
    // The Add functions find the tree through this handle alone; they are given no pointer to it.
    g_state.networkWnd = network.GetSafeHwnd();
    EXPECT_EQ(IRCNotifyRequest::AddByChannel(0x2, w, 8000, "#x"), 1);
    EXPECT_EQ(IRCNotifyRequest::AddByNumeric(w, 30000, "#x", 353), 2);
    IRCAddress mask;
    mask.Parse("ChanServ!*@*");
    EXPECT_EQ(IRCNotifyRequest::Add(0x10103, w, IRCNotifyRequest::matchSender, 20000, &mask, nullptr, nullptr, 0), 3);
    // The window is a local of this test, so the global handle must not outlast it. The deliveries
    // below go straight to the tree and don't need it.
    g_state.networkWnd = nullptr;

    const IRCNotifyRequest& numeric = m_tree.FindNode(0x6)->GetRequest(0);
    // The caller named no flags: AddByNumeric sets both from the channel and the number it was
    // given.
    EXPECT_EQ(numeric.m_flags, IRCNotifyRequest::matchChannel | IRCNotifyRequest::matchNumeric);
    EXPECT_EQ(numeric.m_numeric, 353);
    Deliver(Classify(":srv 353 me = #x :a b").release());
    Deliver(Classify(":n!u@h JOIN #x").release());
    Deliver(Classify(":ChanServ!s@services NOTICE me :hello").release());
    // The order follows the three messages, not the priorities, since each message has only one
    // request that applies.
    EXPECT_EQ(m_log, (std::vector<Served>{{"w", 2, 0}, {"w", 1, 0}, {"w", 3, 0}}));
}

}  // namespace
