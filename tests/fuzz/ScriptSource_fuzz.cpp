// Label: script
// Script source, as anyone can type or paste it into the editor, through the
// tokeniser and the compiler; every tree it makes must save, load back equal
// and stay within the loader's depth limit, and then run for a limited number
// of steps, ended as the Pause key ends a script. Nothing may crash, hang or
// open a box, and no input may take long to compile.
#include "display/headless/HeadlessDisplay.h"
#include "script/EvalResult.h"
#include "script/Interpreter.h"
#include "script/ScriptContext.h"
#include "script/ScriptGrammar.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"
#include "script/VariableDefinitions.h"
#include "support/MemoryFile.h"

#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

ScriptGrammar* g_grammar = nullptr;
VariableDefinitions* g_locals = nullptr;
VariableDefinitions* g_module = nullptr;
VariableDefinitions* g_freshLocals = nullptr;
VariableDefinitions* g_freshModule = nullptr;

bool FuzzCommands(const CString& word)
{
    return word == "Echo" || word == "StrLen" || word == "Run";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from script source: %s\n", box.text.c_str());
            std::abort();
        });
    }
    g_systemVariables = new SystemVariables;
    g_grammar = new ScriptGrammar;
    g_locals = new VariableDefinitions;
    g_locals->Add("iA", 1);
    g_locals->Add("sB", 2);
    g_locals->Add("asList", 3);
    g_locals->Add("fPick", 4);
    g_module = new VariableDefinitions;
    g_module->Add("iCount", 5);
    g_isCommandWord = FuzzCommands;
    g_freshLocals = new VariableDefinitions(*g_locals);
    g_freshModule = new VariableDefinitions(*g_module);
    // Values stay small, so that every step of the budget is cheap.
    Interpreter::SetLimitsForTests(1000, 65536);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString source(std::string_view(reinterpret_cast<const char*>(data), size));
    ScriptContext context(77, g_module, "Hello", g_locals);
    CString message;
    int position = -1;
    std::unique_ptr<ParseTree> tree;
    // Processor time, so that a loaded machine does not count against the compiler.
    const std::clock_t start = std::clock();
    const int ok = g_grammar->Compile(source, &context, message, position, tree);
    // Under a second in the program; this build runs with sanitizers and
    // coverage, several times slower.
    if (std::clock() - start > 5 * CLOCKS_PER_SEC) {
        std::fprintf(stderr, "compiling took too long\n");
        std::abort();
    }
    if (!ok) {
        if (tree || message.IsEmpty() || position < 0 || position > source.GetLength())
            std::abort();
        return 0;
    }
    if (!tree || !message.IsEmpty())
        std::abort();
    MemoryFile saved;
    tree->Save(saved);
    MemoryFile in(saved.Bytes());
    ParseTree loaded;
    try {
        loaded.Load(in);
    } catch (const CString& error) {
        std::fprintf(stderr, "a compiled tree does not load: %s\n", error.c_str());
        std::abort();
    }
    MemoryFile again;
    loaded.Save(again);
    if (again.Bytes() != saved.Bytes())
        std::abort();
    // Whatever it does, it stops within the budget with a script error or a value.
    *g_locals = *g_freshLocals;
    *g_module = *g_freshModule;
    Interpreter interpreter(context, nullptr);
    Interpreter::SetEvaluationBudget(20000);
    try {
        CVariable arguments;
        arguments.SetType(EvalResult::SignatureToType(interpreter.ParameterSignature(loaded)));
        EvalResult parameters;
        parameters.SetValue(arguments);
        interpreter.Run(loaded, parameters);
    } catch (const CString&) {
    } catch (const ScriptChainAborted&) {
    }
    Interpreter::SetEvaluationBudget(-1);
    return 0;
}
