// ScriptFunction: one named function of a script module - its source, its
// compiled body, its local variables. It is called by name like a command:
// typed, from another script, from a reaction, a timer or a menu item.
#pragma once

#include "base/String.h"
#include "script/ParseTree.h"
#include "script/VariableDefinitions.h"

#include <memory>

class CFile;
class COutputBuffer;
class CVariable;
class ScriptModule;

class ScriptFunction {
public:
    ScriptFunction();
    ScriptFunction(ScriptModule* module, const CString& name);
    ScriptFunction(const ScriptFunction& other) { *this = other; }
    ScriptFunction& operator=(const ScriptFunction& other);
    ScriptFunction(ScriptFunction&&) = default;
    ScriptFunction& operator=(ScriptFunction&&) = default;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; m_changed = 1; }
    const CString& GetSource() const { return m_source; }
    VariableDefinitions* GetLocalVariables() { return &m_locals; }
    ScriptModule* GetModule() const { return m_module; }
    void SetModule(ScriptModule* module) { m_module = module; }
    const ParseTree* GetBody() const { return m_body.get(); }
    int GetVariableCounter() const { return m_variableCounter; }

    // A new local with the next id; a bad type letter throws its message as a CString.
    void AddLocalVariable(const CString& name);
    void SetSource(const CString& text);
    // Takes the freshly compiled body. While a script runs the old body is kept
    // until none does, since it may be the one running.
    void SetCompiled(std::unique_ptr<ParseTree> body);
    BOOL IsCompiled() const { return m_compiled != 0; }
    // The function itself or its locals were edited since the module was last saved.
    BOOL IsChanged() const { return m_changed != 0 || m_locals.IsChanged(); }
    void ClearChanged() { m_changed = 0; }

    // The form inside a module file; a short or damaged file throws the
    // module loader's message as a CString and leaves this function as it was.
    void Read(CFile& file, ScriptModule* module, bool version10);
    void Write(CFile& file);

    // Runs the function. arguments is either the words of a command line (raw
    // text, ended by an empty word) or one typed value holding every argument.
    // Errors are written to output behind the function's name; result changes
    // only when the function returns a value.
    void Call(CVariable* arguments, const CString& channel, const CString& nick, COutputBuffer* output,
              CVariable* result);

    // Calls in progress, nested or not (0 when no script runs). Whatever frees
    // a module or a body waits until this is 0.
    static int NestingDepth();
    // Calls nested deeper than this are refused and stop the whole chain;
    // well within the stack, also under the sanitizers.
    static constexpr int kMaxNesting = 200;
    // Counts one call in progress for as long as it lives, however the call ends.
    class Running {
    public:
        Running();
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    };

private:
    CString m_name;
    CString m_source;
    // Shared with the calls that run it, so that compiling again while the
    // function runs (from a box's loop) frees the old body only after them.
    std::shared_ptr<const ParseTree> m_body;
    ScriptModule* m_module = nullptr;
    VariableDefinitions m_locals;
    int m_variableCounter = 1;
    int m_changed = 0;
    int m_compiled = 0;
};
