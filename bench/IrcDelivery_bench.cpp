// Lines parsed, classified and delivered per second: a recorded mix of real
// server traffic (bench/data/irc_traffic.txt, made by record_traffic.py from
// ngircd and two clients) through a notification tree with the subscriptions
// of a few dozen windows, as a client in several channels has them.
#include "core/GlobalState.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/MessageTree.h"
#include "core/PrivateMessages.h"
#include "irc/imServerNumeric.h"
#include "ui/Wnd.h"

#include "RecordedTraffic.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A subscriber as the chat windows are: it marks what it shows as handled and
// lets later subscribers see the message.
class Subscriber : public CWnd {
public:
    // The window stays hidden and exists for its handle: the requests made in Setup name their
    // receiver by GetSafeHwnd.
    Subscriber() { CreateEx(0, nullptr, "subscriber", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

    // Delivery arrives as a window message whose wParam carries the CIRCMessage and whose lParam
    // carries the delivery in progress; other messages go to the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        m->m_handled = 1;
        ++served;
        // Delivery is a chain that each handler passes on itself: without this call the
        // subscribers after this one would not be served.
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }

    // Grows over the whole life of the shared Setup and is not reset between runs, so Run works
    // with differences.
    long long served = 0;
};

// The constructor makes 32 windows with 424 requests between them, 360 of which belong to the
// twelve channels. Changing that mix changes the work measured, so results before and after no
// longer compare.
struct Setup {
    IRCNotifyList tree;
    std::vector<std::unique_ptr<Subscriber>> windows;
    std::vector<CString> lines = LoadTraffic();

    Subscriber* NewWindow()
    {
        windows.push_back(std::make_unique<Subscriber>());
        return windows.back().get();
    }

    // A null mask, channel or text leaves that field as constructed. A filled field goes with its
    // match flag: callers pair a mask with matchSender, a channel with matchChannel, a text with
    // matchText and a nonzero numeric with matchNumeric.
    void Add(Subscriber* w, DWORD type, int flags, int priority, const char* mask = nullptr,
             const char* channel = nullptr, const char* text = nullptr, int numeric = 0)
    {
        IRCNotifyRequest r(type, w->GetSafeHwnd(), flags, priority);
        if (mask)
            r.m_mask.Parse(mask);
        if (channel)
            r.m_channel = channel;
        if (text)
            r.m_text = text;
        r.m_numeric = numeric;
        tree.AddRequest(r);
    }

    // The subscriptions the client's windows make, as their designs list them.
    Setup()
    {
        using R = IRCNotifyRequest;
        const int channel = R::matchChannel;
        const int numeric = R::matchNumeric;
        BuildMessageTree(tree);

        // The main frame: its default subscriptions and those of its start-up.
        Subscriber* frame = NewWindow();
        for (DWORD code : {0x102u, 0x10101u, 0x10201u, 0x10103u})
            Add(frame, code, 0, -10000);
        Add(frame, 0x6, numeric, 30000, nullptr, nullptr, nullptr, 353);
        const struct { DWORD code; int flags; int priority; int numeric; } frameRequests[] = {
            {0x107, 0, 20000, 0}, {0x207, 0, 20000, 0}, {0x50201, 0, 10000, 0}, {0x70201, 0, 10000, 0},
            {0x104, 0, 30000, 0}, {0x201, 0, 30000, 0}, {0x6, 0, -10000, 0}, {0x6, numeric, 30000, 303},
            {0x6, numeric, 8000, 375}, {0x9, 0, -10000, 0}, {0x203, 0, -10000, 0}, {0x201, 0, -10000, 0},
            {0x80201, 0, 10000, 0}, {0x90201, 0, 10000, 0}, {0xA, 0, 30000, 0}, {0x5, 0, -10000, 0},
            {0x8, 0, -10000, 0}, {0x304, 0, -10000, 0},
        };
        for (const auto& r : frameRequests)
            Add(frame, r.code, r.flags, r.priority, nullptr, nullptr, nullptr, r.numeric);

        // A channel window and its nick list for each channel: the four of the
        // recording and eight more that the traffic never reaches.
        std::vector<std::string> channels = {"#kestrin", "#test", "&local", "+modeless"};
        for (int i = 0; i < 8; ++i)
            channels.push_back("#quiet" + std::to_string(i));
        // Each name gives 18 requests for the channel window and 12 for its nick list. Those with
        // flags 0, such as 0x104 and 0x207, name no channel, so the quiet channels' windows
        // subscribe to these codes too.
        for (const std::string& name : channels) {
            const char* ch = name.c_str();
            // A line sent only to a channel's operators names its target with the prefix, as in
            // @#test, hence two requests under that name beside those for the plain one.
            const std::string ops = "@" + name;
            Subscriber* w = NewWindow();
            for (DWORD code : {0x20101u, 0x20103u, 0x20201u, 0x102u, 0x202u, 0x302u, 0x402u, 0x602u})
                Add(w, code, channel, 8000, nullptr, ch);
            Add(w, 0x20103, channel, 8000, nullptr, ops.c_str());
            Add(w, 0x20101, channel, 8000, nullptr, ops.c_str());
            for (int reply : {332, 333, 329})
                Add(w, 0x6, channel | numeric, 8000, nullptr, ch, nullptr, reply);
            Add(w, 0x204, 0, 13000);
            Add(w, 0x104, 0, 8000);
            Add(w, 0x40201, channel | R::matchText, 8000, nullptr, ch, "SOUND");
            Add(w, 0x107, 0, 20000);
            Add(w, 0x207, 0, 20000);

            Subscriber* list = NewWindow();
            for (DWORD code : {0x102u, 0x202u, 0x302u, 0x402u, 0x502u})
                Add(list, code, channel, 12000, nullptr, ch);
            for (int reply : {366, 353, 324})
                Add(list, 0x6, channel | numeric, 12000, nullptr, ch, nullptr, reply);
            Add(list, 0x204, 0, 12000);
            Add(list, 0x104, 0, 12000);
            Add(list, 0x107, 0, 20000);
            Add(list, 0x207, 0, 12000);
        }

        // Private-message windows, by the partner's nick.
        for (const char* nick : {"alice", "bob", "carol", "dave"}) {
            Subscriber* w = NewWindow();
            const std::string mask = std::string(nick) + "!*@*";
            for (DWORD code : {0x10101u, 0x10103u, 0x10201u, 0x204u, 0x104u})
                Add(w, code, R::matchSender, 8000, mask.c_str());
            Add(w, 0x30201, R::matchSender | R::matchText, 8000, mask.c_str(), nullptr, "SOUND");
            // No matchSender here, unlike the requests above: all four windows subscribe to 301
            // whoever it concerns.
            Add(w, 0x6, numeric, 8000, nullptr, nullptr, nullptr, 301);
            Add(w, 0x107, 0, 20000);
            Add(w, 0x207, 0, 20000);
        }

        // Services dialogs waiting for their bots, and stored script reactions.
        for (const char* bot : {"ChanServ!*@*", "NickServ!*@*"})
            Add(NewWindow(), 0x10103, R::matchSender, 20000, bot);
        Subscriber* scripts = NewWindow();
        Add(scripts, 0x102, 0, 10000);
        Add(scripts, 0x20101, R::matchText, 10000, nullptr, nullptr, "!help");
        Add(scripts, 0x6, numeric, 10000, nullptr, nullptr, nullptr, 1);
    }
};

// Built on the first call and shared by both benchmarks, as the framework may call a benchmark
// function several times to settle its iteration count. Run calls it ahead of its loop, so reading
// the recording and creating the windows is not timed.
Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

void Run(benchmark::State& state, bool deliver)
{
    Setup& s = TheSetup();
    long long servedBefore = 0;
    for (const auto& w : s.windows)
        servedBefore += w->served;
    std::size_t next = 0;
    for (auto _ : state) {
        CIRCMessage base;
        base.m_raw = s.lines[next];
        // The recording starts over when it runs out: with three lines the index goes 0, 1, 2, 0.
        // At least one line must have been loaded.
        if (++next == s.lines.size())
            next = 0;
        CIRCMessage* m = base.Classify();
        // A line that yields no message still counts as an iteration, so it is part of lines/s and
        // lowers targets/line.
        if (m == nullptr)
            continue;
        // The message is this loop's to delete unless it is delivered: DeliverNext is handed it
        // for good, so m must not be used after either branch.
        if (deliver)
            IRCNotifyList::DeliverNext(s.tree.CollectTargets(*m), m);
        else
            delete m;
    }
    // Starting from the negated old total leaves this run's share: 500 before and 1700 after gives
    // 1200.
    long long served = -servedBefore;
    for (const auto& w : s.windows)
        served += w->served;
    state.SetItemsProcessed(state.iterations());
    state.counters["targets/line"] = double(served) / double(state.iterations());
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ParseClassify(benchmark::State& state) { Run(state, false); }
void BM_ParseClassifyDeliver(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_ParseClassify);
BENCHMARK(BM_ParseClassifyDeliver);
