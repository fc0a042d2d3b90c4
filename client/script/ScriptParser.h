// ScriptParser: one compilation with the script grammar. A backtracking
// descent that tries rules in the table's order and takes the first
// derivation that consumes every token. It runs without native recursion
// except for the committed sub-parses of bracket and operator rules, and it
// remembers goals that already failed, so that a long function with an error
// at its end is not parsed again once per ambiguous statement.
#pragma once

#include "base/String.h"
#include "script/ParseTree.h"
#include "script/Token.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProgressCtrl;
class ScriptContext;
class ScriptGrammar;

class ScriptParser {
public:
    // The arrays a compilation fills. The grammar keeps one between
    // compilations so that each does not fault in fresh memory.
    struct Workspace;

    ScriptParser(const ScriptGrammar& grammar, CProgressCtrl* progress, Workspace& work);

    int Compile(const CString& source, const ScriptContext* context, CString& message, int& position,
                std::unique_ptr<ParseTree>& tree);

private:
    // A pending symbol on a goal stack; stacks share their tails.
    struct StackCell {
        int symbol;
        int parent;
        int next;
        uint64_t hash;
    };
    // The rules expanded since the last token, as a shared list.
    struct RuleCell {
        int rule;
        int next;
        uint64_t hash;
    };
    struct Node {
        int parent;
        int symbol;
        int rule;
        int token;  // the token of a terminal; the first token of a non-terminal
        int depth;
    };
    struct Choice {
        int node;
        int stack;  // the goal under the popped non-terminal
        int current;
        int expandedAtPop;
        int expanded;
        const std::vector<int>* rules;
        size_t next;
        // Where a splitting rule (operator, selection) resumes its search for
        // the next reading: the operator or opening bracket, and the closing one.
        int split;
        int close;
    };
    struct GoalKey {
        int stack;
        int symbol;
        int current;
        int expanded;
        int end;
    };
    struct Failed {
        uint64_t hash;
        GoalKey key;
    };

public:
    struct Workspace {
        std::vector<int> terminals;
        std::vector<StackCell> stacks;
        std::vector<RuleCell> lists;
        std::vector<Node> nodes;
        std::vector<Failed> failed;

        size_t Bytes() const;
    };

private:

    bool Search(int stack, int current, int end, int expanded, int nesting);
    bool TryRule(Choice& choice, int rule, int end, int nesting, int& stack, int& current);
    int Push(int stack, int symbol, int parent);
    int Expand(int list, int rule);
    int CountRule(int list, int rule) const;
    // Scans count towards the step budget. terminal -1: any binary operator.
    // The next place after `after` where a splitting rule may put its
    // operator or opening bracket (terminal -1: any binary operator), or -1.
    int NextSplit(int from, int after, int end, int terminal);
    int NextClose(int open, int after, int end, int closing);
    bool EndsOperand(int terminal) const;
    uint64_t GoalHash(const GoalKey& key) const;
    bool IsFailed(const GoalKey& key, uint64_t hash) const;
    void AddFailed(const GoalKey& key, uint64_t hash);
    // Into the first free slot from the entry's own; the table has one.
    static void Insert(std::vector<Failed>& table, const Failed& entry);
    bool SameStacks(int a, int b) const;
    bool SameLists(int a, int b) const;
    void AddNode(int parent, int symbol, int rule, int token);
    std::unique_ptr<ParseTree> Build() const;

    const ScriptGrammar& m_grammar;
    CProgressCtrl* m_progress;
    std::vector<CToken> m_tokens;
    std::vector<int>& m_terminals;
    std::vector<StackCell>& m_stacks;
    std::vector<RuleCell>& m_lists;
    std::vector<Node>& m_nodes;
    // Goals known to fail, shared by all nested searches: an open-addressing
    // table grown at half full; hash 0 marks a free slot.
    std::vector<Failed>& m_failed;
    size_t m_failedCount = 0;
    int m_farthest = 0;
    long long m_steps = 0;
    long long m_scanned = 0;
    long long m_maxSteps = 0;
    bool m_tooComplex = false;
    bool m_tooDeep = false;
    int m_tooDeepToken = 0;
    // Terminal numbers the searches need.
    int m_semicolon, m_leftAngle, m_rightAngle, m_leftSquare, m_rightSquare, m_leftBracket, m_rightBracket;
    int m_expression, m_lhs, m_binaryOp, m_variable, m_number, m_string, m_function, m_minus;
    std::vector<bool> m_isBinaryOperator;
};
