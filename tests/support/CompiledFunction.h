// Adds a function to a script module and compiles its source into it, as the editor does.
#pragma once

#include "script/ParseTree.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The function joins the module before its source is compiled, so a failed compile leaves it there
// with no tree set by this call; the failure carries the function's name and the grammar's
// message.
inline ::testing::AssertionResult AddCompiledFunction(ScriptGrammar& grammar, ScriptModule& module, const char* name,
                                                      const char* source, const std::vector<const char*>& locals = {})
{
    ScriptFunction* f = module.AddFunction(name);
    for (const char* local : locals)
        f->AddLocalVariable(local);
    // The context is built from the function's local variables, so the locals have to be added
    // before this point.
    ScriptContext context(int(module.GetId()), module.GetModuleVariables(), name, f->GetLocalVariables());
    CString message;
    int position = 0;
    std::unique_ptr<ParseTree> tree;
    if (!grammar.Compile(source, &context, message, position, tree))
        return ::testing::AssertionFailure() << name << ": " << message.c_str();
    f->SetCompiled(std::move(tree));
    return ::testing::AssertionSuccess();
}
