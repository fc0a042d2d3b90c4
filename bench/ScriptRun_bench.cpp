// Running compiled script functions. Aims: a counting loop at 10 million
// iterations a second; string appends and array writes at 3 million a second
// and linear (1,000,000 within 12 times 100,000); a small function run for
// every line of recorded traffic (bench/data/irc_traffic.txt) with the line's
// system variables set before and read back after, 500,000 lines a second;
// and the same function as a user's /On reaction to channel messages, each
// recorded channel message received by the network window and delivered
// through the notification tree and the script event window, at the same aim.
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void BM_CountingLoop(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define("Count", "Count<iN> { iA = 0; while (iA < iN) iA++; return iA; }", {"iN", "iA"});
    const int n = 10000000;
    for (auto _ : state) {
        if (!scripts.Check(state, scripts.Run(f, n).GetInteger(), n))
            break;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_StringAppend(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Append", "Append<iN> { sA = \"\"; iA = 0; while (iA < iN) { sA += \"x\"; iA++; } return sA; }",
        {"iN", "iA", "sA"});
    const int n = int(state.range(0));
    for (auto _ : state) {
        if (!scripts.Check(state, scripts.Run(f, n).GetString().GetLength(), n))
            break;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StringAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ArrayWrites(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Fill", "Fill<iN> { clear aiA; iA = 0; while (iA < iN) { aiA[iA] = iA; iA++; } return #aiA; }",
        {"iN", "iA", "aiA"});
    const int n = int(state.range(0));
    for (auto _ : state) {
        if (!scripts.Check(state, scripts.Run(f, n).GetInteger(), n))
            break;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ArrayWrites)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
