// Label: script
// Module files, as anyone may pass them round: every input either loads or is
// refused with a message, and what loads saves, loads back and saves to the
// same bytes; each of its functions runs until it ends or its evaluation
// budget runs out, as the Pause key would end it. Nothing may crash, hang,
// allocate for sizes the file cannot hold or open a box.
#include "display/headless/HeadlessDisplay.h"
#include "script/EvalResult.h"
#include "script/Interpreter.h"
#include "script/ScriptContext.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "support/MemoryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from a module file: %s\n", box.text.c_str());
            std::abort();
        });
    }
    g_systemVariables = new SystemVariables;
    // Values stay small, so that every step of the budget is cheap.
    Interpreter::SetLimitsForTests(1000, 65536);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptModule module;
    MemoryFile in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        module.Read(in);
    } catch (const CString& message) {
        if (message.IsEmpty())
            std::abort();
        return 0;
    }
    MemoryFile saved;
    module.Write(saved);
    ScriptModule again;
    MemoryFile savedIn(saved.Bytes());
    try {
        again.Read(savedIn);
    } catch (const CString& message) {
        std::fprintf(stderr, "a saved module does not load: %s\n", message.c_str());
        std::abort();
    }
    MemoryFile resaved;
    again.Write(resaved);
    if (resaved.Bytes() != saved.Bytes() || again.GetId() != module.GetId() ||
        again.GetFunctionCount() != module.GetFunctionCount())
        std::abort();
    for (int i = 0; i < again.GetFunctionCount(); ++i) {
        ScriptFunction* function = again.GetFunction(i);
        if (!function->GetBody())
            continue;
        ScriptContext context(int(again.GetId()), again.GetModuleVariables(), function->GetName(),
                              function->GetLocalVariables());
        Interpreter interpreter(context, nullptr);
        Interpreter::SetEvaluationBudget(20000);
        try {
            CVariable arguments;
            arguments.SetType(EvalResult::SignatureToType(interpreter.ParameterSignature(*function->GetBody())));
            EvalResult parameters;
            parameters.SetValue(arguments);
            interpreter.Run(*function->GetBody(), parameters);
        } catch (const CString&) {
        } catch (const ScriptChainAborted&) {
        }
        Interpreter::SetEvaluationBudget(-1);
    }
    return 0;
}
