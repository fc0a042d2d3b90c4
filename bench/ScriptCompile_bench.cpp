// Compiling a 2,000-statement script function, as the editor does when the
// user presses Compile; the aim is under 0.1 s, with or without a syntax
// error at the function's end (the parser must not retry each statement's
// readings once the end fails).
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/Tokeniser.h"
#include "script/VariableDefinitions.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

bool BenchCommands(const CString& word)
{
    return word == "Echo" || word == "StrLen";
}

// A mix of what scripts hold: assignments with operators and function calls,
// loops, conditions, lists and IRC command lines.
CString Function(bool errorAtEnd)
{
    std::string s = "Hello<iA, sB> {\n";
    const char* const statements[] = {
        "iA = iA + 1 * iC - 2;\n",
        "sB = Echo sB + \"x\";\n",
        "if (iA == 3) iC++; else { iC--; }\n",
        "while (iA < 10) iA += StrLen sB;\n",
        "asList[iA] = <\"a\", sB>;\n",
        "/msg #kestrin %sB%\n",
        "iC = asList<0>;\n",
        "for (iA = 0; iA < 5; iA++;) Echo iA;\n",
    };
    for (int i = 0; i < 2000; ++i)
        s += statements[i % 8];
    s += errorAtEnd ? "iA = ;\n}" : "}";
    return CString(s.c_str());
}

void Compile(benchmark::State& state, bool errorAtEnd)
{
    ScriptGrammar grammar;
    VariableDefinitions locals;
    locals.Add("iA", 1);
    locals.Add("sB", 2);
    locals.Add("iC", 3);
    locals.Add("asList", 4);
    g_isCommandWord = BenchCommands;
    ScriptContext context(77, nullptr, "Hello", &locals);
    const CString source = Function(errorAtEnd);
    for (auto _ : state) {
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        int ok = grammar.Compile(source, &context, message, position, tree);
        if (ok == errorAtEnd) {
            state.SkipWithError(message.c_str());
            break;
        }
        benchmark::DoNotOptimize(tree);
    }
    g_isCommandWord = nullptr;
}

void BM_Compile2000Statements(benchmark::State& state) { Compile(state, false); }
void BM_Compile2000StatementsErrorAtEnd(benchmark::State& state) { Compile(state, true); }

// The small inputs slowest to refuse that fuzzing has found; the aim for any
// input is under a second.
void BM_CompileWorstSmallInput(benchmark::State& state)
{
    static const char* const kInputs[] = {
        "Hello<>{ iA = !<!(iA/ << <(<< <3 *<!(iA <<3 *<!(iA<< <3 *( <3+*",
        "Hello<>{ iA = !<!(iA/ << <(iA/ <<!<!(iA/ << <(iA/ << <3 *<!(iA <+=+*",
    };
    ScriptGrammar grammar;
    VariableDefinitions locals;
    locals.Add("iA", 1);
    ScriptContext context(77, nullptr, "Hello", &locals);
    const CString source = kInputs[state.range(0)];
    for (auto _ : state) {
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        benchmark::DoNotOptimize(grammar.Compile(source, &context, message, position, tree));
    }
}

BENCHMARK(BM_CompileWorstSmallInput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile2000Statements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile2000StatementsErrorAtEnd)->Unit(benchmark::kMillisecond);

}  // namespace
