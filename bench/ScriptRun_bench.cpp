// Running compiled script functions. Aims: a counting loop at 10 million
// iterations a second; string appends and array writes at 3 million a second
// and linear (1,000,000 within 12 times 100,000); a small function run for
// every line of recorded traffic (bench/data/irc_traffic.txt) with the line's
// system variables set before and read back after, 500,000 lines a second.
// Compiling a long function: ScriptCompile_bench.
#include "irc/IRCMessage.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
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

// One installed module holding the functions under test.
struct Scripts {
    SystemVariables system;
    ScriptGrammar grammar;
    ModuleControl modules;
    ScriptModule* module = modules.CreateModule("Bench.KestrinModule");
    COutputBuffer errors;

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

    // Calls f with one integer; f's errors would show as an empty result.
    void Run(ScriptFunction* f, int n)
    {
        CVariable arguments;
        arguments.AddInteger(n);
        CVariable result;
        f->Call(&arguments, CString(), CString(), &errors, &result);
    }
};

void BM_CountingLoop(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define("Count", "Count<iN> { iA = 0; while (iA < iN) iA++; }", {"iN", "iA"});
    const int n = 10000000;
    for (auto _ : state)
        scripts.Run(f, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CountingLoop)->Unit(benchmark::kMillisecond);

void BM_StringAppend(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Append", "Append<iN> { sA = \"\"; iA = 0; while (iA < iN) { sA += \"x\"; iA++; } }", {"iN", "iA", "sA"});
    const int n = int(state.range(0));
    for (auto _ : state)
        scripts.Run(f, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StringAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ArrayWrites(benchmark::State& state)
{
    Scripts scripts;
    ScriptFunction* f = scripts.Define(
        "Fill", "Fill<iN> { clear aiA; iA = 0; while (iA < iN) { aiA[iA] = iA; iA++; } }", {"iN", "iA", "aiA"});
    const int n = int(state.range(0));
    for (auto _ : state)
        scripts.Run(f, n);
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
    }
    state.SetItemsProcessed(handled);
}
BENCHMARK(BM_FunctionPerLine)->Unit(benchmark::kMillisecond);

}  // namespace
