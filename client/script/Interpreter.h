// Interpreter: walks a compiled function's tree and carries it out. Every node
// is evaluated on demand and every type rule is tested as the script runs;
// script errors are thrown as their message text and end the whole call.
//
// A return statement does not throw: Run reports it and keeps the value, so
// that returning costs no more than any other statement.
#pragma once

#include "base/String.h"
#include "base/Types.h"
#include "script/EvalResult.h"

#include <utility>

class COutputBuffer;
class ParseTree;
class ScriptContext;
class VariableDefinitions;

// Thrown to end every script function of a chain that ran away (calls or
// expressions nested too deep); the reason is said once.
struct ScriptChainAborted {};

class Interpreter {
public:
    Interpreter(const ScriptContext& context, COutputBuffer* output);

    // Evaluates node into result; true when a return statement ended it, its
    // value then in Returned().
    bool Run(const ParseTree& node, EvalResult& result);
    const CVariable& Returned() const { return m_returned; }
    // Hands the returned value over, leaving Returned() empty.
    CVariable TakeReturned() { return std::move(m_returned); }

    // The signature a function's root expects of its arguments.
    CString ParameterSignature(const ParseTree& root);

    // The script run that the long-run tip measures starts now.
    static void MarkRunStart();
    // Tests: after about this many further nodes the script ends as if the
    // Pause key were held; a negative count turns this off.
    static void SetEvaluationBudget(long long nodes);

    // Fuzzing: smaller limits keep each step cheap; a negative value restores the usual one.
    static void SetLimitsForTests(int elements, int stringLength);
    // The most elements an array may hold now, and what a script is told that would pass it.
    static int ElementLimit();
    static CString TooManyElements();

    // For a long built-in command, asked every so often: whether the script that issued it (the
    // command writes to that script's sink) is to stop now, as at any node of its own - the
    // Pause key is held. The script then ends with the pause message once the command returns.
    // A command typed, or run by anything but a script, is never stopped.
    static bool PauseStopsCommand(COutputBuffer* commandSink);

    static const char* const kPauseText;
    // Elements an array may hold and characters a string may hold.
    static constexpr int kMaxElements = 1000001;
    static constexpr int kMaxString = 16 * 1024 * 1024;

private:
    bool Eval(const ParseTree& node, EvalResult& r);
    void Enter(int nodes = 1);
    static void Tick(int nodes = 1);
    static void Checkpoint();
    static bool PauseAsked();

    CVariable* Find(const ParseTree& node, int* access);
    bool LoneInteger(const ParseTree& node, int& out);
    bool LoneIntegerLeaf(const ParseTree& node, int& out);
    int* IntegerPlace(const ParseTree& statement, int nodes);
    bool IncrementInPlace(const ParseTree& node);
    bool AssignInPlace(const ParseTree& node);
    bool Statement(const ParseTree& node, EvalResult& r);

    void Variable(const ParseTree& node, EvalResult& r);
    void Place(const ParseTree& node, EvalResult& r);
    void Assign(const ParseTree& node);
    void Increment(const ParseTree& node);
    void Clear(const ParseTree& node, int keep);
    void Bind(const ParseTree& node, EvalResult& incoming, bool last);
    void ListAssign(const ParseTree& node);
    void Return(const ParseTree& node);
    void IndirectCall(const ParseTree& node, EvalResult& r);
    void List(const ParseTree& node, EvalResult& r);
    bool Truth(const ParseTree& node, int statement);
    bool TruthOfRecord(const ParseTree& node, int statement);
    void Unary(const ParseTree& node, EvalResult& r);
    void Binary(const ParseTree& node, EvalResult& r);
    void Element(const ParseTree& node, EvalResult& r);
    void Length(const ParseTree& node, EvalResult& r);
    void Component(const ParseTree& node, EvalResult& r);
    void Call(const CString& word, const ParseTree& argument, EvalResult& r);
    void IrcCommand(const ParseTree& node);
    void AfterCommand();

    const ScriptContext& m_context;
    COutputBuffer* m_output;
    // The context's own tables, kept at hand for the variables noted in the tree.
    VariableDefinitions* m_locals;
    VariableDefinitions* m_moduleVariables;
    CVariable m_returned;
};
