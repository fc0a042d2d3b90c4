// Running compiled script functions. Aims: a counting loop faster than Perl runs
// the same loop (Perl and Python run beside ours, and the ratios are shown);
// string appends and array writes at 3 million a second
// and linear (1,000,000 within 12 times 100,000); a small function run for
// every line of recorded traffic (bench/data/irc_traffic.txt) with the line's
// system variables set before and read back after, 500,000 lines a second;
// and the same function as a user's /On reaction to channel messages, each
// recorded channel message received by the network window and delivered
// through the notification tree and the script event window, at the same aim;
// reading elements at a computed index as fast for 100,000 elements as for
// 4,000; the string commands linear in their text at their worst.
// Compiling a long function: ScriptCompile_bench.
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/PrivateMessages.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/imNormalPM.h"
#include "script/ScriptEventWnd.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WinApp.h"
#include "windows/OutputBuffer.h"

#include "RecordedTraffic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the lines a function writes: any line is an error, and a run that
// stopped early would otherwise be measured as a fast one.
struct ErrorLines : COutputBuffer {
    int count = 0;
    void Write(CellText) override { ++count; }
};

// One installed module holding the functions under test.
struct Scripts {
    SystemVariables system;
    ScriptGrammar grammar;
    ModuleControl modules;
    ScriptModule* module = modules.CreateModule("Bench.KestrinModule");
    ErrorLines errors;

    Scripts() { g_systemVariables = &system; }
    ~Scripts() { g_systemVariables = nullptr; }

    ScriptFunction* Define(const char* name, const char* source, const std::vector<const char*>& locals)
    {
        ScriptFunction* f = module->AddFunction(name);
        for (const char* local : locals)
            f->AddLocalVariable(local);
        ScriptContext context(int(module->GetId()), module->GetModuleVariables(), name, f->GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        if (!grammar.Compile(source, &context, message, position, tree)) {
            std::fprintf(stderr, "%s: %s at %d\n", name, message.c_str(), position);
            std::exit(1);
        }
        f->SetCompiled(std::move(tree));
        return f;
    }

    // Calls f with one integer and returns what it returned.
    CVariable Run(ScriptFunction* f, int n)
    {
        CVariable arguments;
        arguments.AddInteger(n);
        CVariable result;
        f->Call(&arguments, CString(), CString(), &errors, &result);
        return result;
    }

    // A run that wrote an error or did not do all its work is no measurement.
    bool Check(benchmark::State& state, int done, int expected)
    {
        if (errors.count == 0 && done == expected)
            return true;
        state.SkipWithError("the script failed or stopped early");
        return false;
    }
};

// The same loop in another language's interpreter, which times the loop itself (so that its
// start-up does not count): its steps a second, or 0 when it is not installed or failed.
struct PeerLoop {
    const char* perl;    // the body of "while ($a < $n) { ... }", $a counting
    const char* python;  // the body of "while a < n:", a counting, one line
};

double PeerRate(const char* program, const std::string& code, int n)
{
    const std::string command = std::string(program) + " -" + (std::string(program) == "perl" ? "e" : "c") + " '" +
                                code + "' " + std::to_string(n) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return 0;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    return read && status == 0 ? std::strtod(line, nullptr) : 0;
}

// Runs the function on n as a benchmark, then the same loop in Perl and in Python, and shows how
// many times as fast ours was ("x perl" above 1: faster than Perl).
void BesidePeers(benchmark::State& state, Scripts& scripts, ScriptFunction* f, int n,
                 const std::function<int(const CVariable&)>& done, const PeerLoop& peers)
{
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const CVariable result = scripts.Run(f, n);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!scripts.Check(state, done(result), n))
            return;
    }
    state.SetItemsProcessed(state.iterations() * n);
    const double ours = double(state.iterations()) * n / seconds;
    const double perl = PeerRate("perl",
                                 std::string("use Time::HiRes qw(time); my $n = shift; my $s = \"\"; my @v; my $a = 0; "
                                             "my $t = time; while ($a < $n) { ") +
                                     peers.perl + " } printf(\"%.0f\\n\", $n / (time - $t));",
                                 n);
    const double python = PeerRate("python3",
                                   std::string("import sys, time\nn = int(sys.argv[1])\ns = \"\"\nv = []\na = 0\n"
                                               "t = time.perf_counter()\nwhile a < n:\n    ") +
                                       peers.python + "\nprint(n / (time.perf_counter() - t))",
                                   n);
    state.counters["M/s"] = ours / 1e6;
    if (perl > 0) {
        state.counters["perl M/s"] = perl / 1e6;
        state.counters["x perl"] = ours / perl;
    }
    if (python > 0) {
        state.counters["python3 M/s"] = python / 1e6;
        state.counters["x python3"] = ours / python;
    }
}

void BM_CountingLoop(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define("Count", "Count<iN> { iA = 0; while (iA < iN) iA++; return iA; }", {"iN", "iA"});
    BesidePeers(state, scripts, f, 10000000, [](const CVariable& v) { return v.GetInteger(); }, {"$a++;", "a += 1"});
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_StringAppend(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Append", "Append<iN> { sA = \"\"; iA = 0; while (iA < iN) { sA += \"x\"; iA++; } return sA; }",
        {"iN", "iA", "sA"});
    BesidePeers(state, scripts, f, int(state.range(0)), [](const CVariable& v) { return v.GetString().GetLength(); },
                {"$s .= \"x\"; $a++;", "s += \"x\"; a += 1"});
}
BENCHMARK(BM_StringAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ArrayWrites(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Fill", "Fill<iN> { clear aiA; iA = 0; while (iA < iN) { aiA[iA] = iA; iA++; } return #aiA; }",
        {"iN", "iA", "aiA"});
    BesidePeers(state, scripts, f, int(state.range(0)), [](const CVariable& v) { return v.GetInteger(); },
                {"$v[$a] = $a; $a++;", "v.append(a); a += 1"});
}
BENCHMARK(BM_ArrayWrites)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Reading elements at a computed index: the element alone is read, so the loop is as fast as
// with a plain one however long the array.
void BM_ComputedIndexReads(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define("Sum",
                                       "Sum<iN> { clear aiA; aiA[iN] = 1; iA = 0; iB = 0; "
                                       "while (iA < iN) { iB += aiA[iA + 1]; iA++; } return iB + 1; }",
                                       {"iN", "iA", "iB", "aiA"});
    const int n = int(state.range(0));
    for (auto _ : state) {
        if (!scripts.Check(state, scripts.Run(f, n).GetInteger(), 2))
            break;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ComputedIndexReads)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The string commands on what makes a plain search slowest: a text of one letter and a pattern
// of that letter with another at its end, found nowhere. A 64 KB text with an 8 KB pattern, and
// a text at the most a script may make; each stays linear in the text.
void BM_StringCommandsAtTheirWorst(benchmark::State& state)
{
    CommandProcessor processor;
    auto* group = new CommandGroup;
    AddBuiltInCommands(*group);
    processor.InsertGroup(group, 0);
    const std::string text(std::size_t(state.range(0)), 'a');
    const std::string pattern = std::string(8 * 1024, 'a') + "b";
    struct Call {
        const char* word;
        std::vector<std::string> args;
    };
    const Call calls[] = {
        {"StrMatch", {text, "*" + pattern + "*"}},
        {"StrFind", {text, pattern}},
        {"StrSplit", {pattern, text}},
        {"StrReplace", {text, pattern, "x"}},
    };
    ErrorLines errors;
    for (auto _ : state) {
        for (const Call& call : calls) {
            CVariable arguments[2];
            for (const std::string& a : call.args)
                arguments[0].AddString(CString(a.c_str()));
            arguments[1].SetText("");
            CVariable result;
            processor.Dispatch(call.word, arguments, "", "", &errors, &result);
            if (result.GetCount() != 1)
                state.SkipWithError("a command gave no answer");
        }
    }
    if (errors.count != 0)
        state.SkipWithError("a command wrote an error");
    state.SetBytesProcessed(state.iterations() * 4 * state.range(0));
}
BENCHMARK(BM_StringCommandsAtTheirWorst)->Arg(64 * 1024)->Arg(16 * 1024 * 1024)->Unit(benchmark::kMillisecond);

// What a reaction does with each line: read the exported variables, decide and
// change the text that the message reads back.
void BM_FunctionPerLine(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define("OnLine",
                                       "OnLine<> { if (sSysSenderNick == \"alice\") iSeen++; "
                                       "sSysText = sSysChannel + \" \" + sSysText; }",
                                       {"iSeen"});
    const std::vector<CString> lines = LoadTraffic();
    long long handled = 0;
    for (auto _ : state) {
        for (const CString& line : lines) {
            CIRCMessage base;
            base.m_raw = line;
            std::unique_ptr<CIRCMessage> message(base.Classify());
            if (!message)
                continue;
            message->SetScriptVariables();
            CVariable arguments;
            CVariable result;
            f->Call(&arguments, CString(), CString(), &scripts.errors, &result);
            message->GetScriptVariables();
            ++handled;
        }
        if (scripts.errors.count != 0) {
            state.SkipWithError("the script wrote an error");
            break;
        }
    }
    state.SetItemsProcessed(handled);
}
BENCHMARK(BM_FunctionPerLine)->Unit(benchmark::kMillisecond);

// Below the reaction on the channel messages: counts those that reached it with the text the
// reaction made, so that a reaction that failed, stopped the delivery or lost its text shows.
class Reached : public CWnd {
public:
    explicit Reached(CNetworkControl& control)
    {
        CreateEx(0, nullptr, "reached", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
        control.AddRequest(new IRCNotifyRequest(ChannelMessage, m_hWnd, 0, -100));
    }

    static constexpr DWORD ChannelMessage = 0x20101;
    long long changed = 0;
    long long unchanged = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        const auto* normal = dynamic_cast<const C_imNormalPM*>(m);
        if (normal && normal->m_messageText.Left(2) == "> ")
            ++changed;
        else
            ++unchanged;
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }
};

// The client as it runs: a frame, the network control, the command processor with the built-in
// commands after the modules' functions, and the script event window made at start-up.
struct ReactingClient {
    CWinApp app{"Kestrin"};
    Scripts scripts;
    CNetworkControl control;
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    Reached reached{control};

    ReactingClient()
    {
        frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600});
        app.m_pMainWnd = frame;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor = new CommandProcessor;
        g_commandProcessor->InsertGroup(group, 0);
        (new CScriptEventWnd)->Create();
    }
    ~ReactingClient()
    {
        frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
    }

    // What the user types, its output counted as errors.
    void Type(const char* line) { g_commandProcessor->ProcessLine(line, "", "", &scripts.errors); }

    void Receive(const CString& line)
    {
        control.GetNetworkWnd()->SendMessage(UM_ReceivedLine, reinterpret_cast<WPARAM>(new CString(line)), 0);
    }
};

// The recorded lines that are messages to a channel.
std::vector<CString> ChannelMessages()
{
    std::vector<CString> out;
    for (const CString& line : LoadTraffic()) {
        CIRCMessage base;
        base.m_raw = line;
        std::unique_ptr<CIRCMessage> message(base.Classify());
        if (message && DWORD(message->m_type) == Reached::ChannelMessage)
            out.push_back(line);
    }
    return out;
}

void BM_ReactionPerLine(benchmark::State& state)
{
    ReactingClient client;
    client.scripts.Define("OnLine",
                          "OnLine<> { if (sSysText == \"!help\") iAsked++; "
                          "sSysText = \"> \" + sSysText; return <1, 0>; }",
                          {"iAsked"});
    client.Type("/On OnLine channelmessage 100 ////");
    if (!ScriptEventWindow || ScriptEventWindow->GetReactionCount() != 1) {
        state.SkipWithError("the /On reaction was not registered");
        return;
    }
    const std::vector<CString> lines = ChannelMessages();
    long long sent = 0;
    for (auto _ : state) {
        for (const CString& line : lines)
            client.Receive(line);
        sent += static_cast<long long>(lines.size());
    }
    if (client.scripts.errors.count != 0 || client.reached.changed != sent || client.reached.unchanged != 0)
        state.SkipWithError("a line was not run through the reaction or the reaction failed");
    state.SetItemsProcessed(sent);
    state.counters["lines/s"] = benchmark::Counter(double(sent), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReactionPerLine)->Unit(benchmark::kMillisecond);

}  // namespace
