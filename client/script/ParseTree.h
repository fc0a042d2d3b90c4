// ParseTree: one node of a compiled script function. The rule number says
// which grammar rule produced it (the interpreter dispatches on it); the
// children are its non-terminals in source order, and the payload fields hold
// what the rule's variable, string, command, function or number token carried.
#pragma once

#include "base/String.h"

#include <memory>
#include <vector>

class CFile;
class COutputBuffer;
class CVariable;
class EvalResult;
class ScriptContext;
class VariableDefinitions;

// The deepest tree the compiler makes and the module loader accepts, so that
// every function the editor compiles loads again and nothing walking a tree
// can run out of stack.
constexpr int kMaxTreeDepth = 4000;

class ParseTree {
public:
    ParseTree() = default;
    ParseTree(const ParseTree& other) { *this = other; }
    ParseTree& operator=(const ParseTree& other);
    ParseTree(ParseTree&&) = default;
    ParseTree& operator=(ParseTree&&) = default;

    int GetChildCount() const { return int(children.size()); }
    ParseTree& GetChild(int i) { return *children[size_t(i)]; }
    const ParseTree& GetChild(int i) const { return *children[size_t(i)]; }

    // Runs this node: result takes the value and, where the node is a
    // place, what it designates. Script errors throw their text as a CString;
    // a return statement throws the returned value as a CVariable.
    void Evaluate(const ScriptContext& context, EvalResult& result, COutputBuffer* output) const;
    // On a function's root: one letter per parameter (capitals for arrays).
    CString GetParameterSignature(const ScriptContext& context, COutputBuffer* output) const;

    // The module-file form, depth first. Load refuses, as a corrupt module,
    // rule numbers outside the grammar, children that do not fit the rule and
    // trees deeper than kMaxTreeDepth; a short file throws the end-of-file text.
    void Load(CFile& file);
    void Save(CFile& file) const;

    // The fields that running reads most come first, to share the node's first cache line.
    int rule = -1;
    int place = 0;
    int index = -1;
    int number = -1;

    // What the interpreter learnt of this node while running it; neither saved nor copied.
    struct RunNotes {
        // Where a local or module-wide variable was found: good for that table while
        // VariableDefinitions::Generation() is still the one noted.
        unsigned long long generation = 0;
        VariableDefinitions* table = nullptr;
        CVariable* value = nullptr;
        int access = 0;
        // The expression turned out not to be a lone integer made of lone integers.
        bool notInteger = false;
        // Whether reading the expression can change nothing (-1: not known yet).
        signed char quiet = -1;
        // For a block or statement list of one statement, that statement.
        const ParseTree* statement = nullptr;
    };
    mutable RunNotes notes;

    std::vector<std::unique_ptr<ParseTree>> children;
    CString text;

private:
    void Load(CFile& file, int depth);
};
