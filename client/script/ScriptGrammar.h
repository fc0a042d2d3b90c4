// ScriptGrammar: the script language's grammar, its predictive table and the
// compiler that turns a function's source into a ParseTree. One object, built
// at start-up.
#pragma once

#include "base/String.h"
#include "script/ParseTree.h"
#include "script/ScriptParser.h"

#include <memory>
#include <vector>

class CProgressCtrl;
class ScriptContext;

class ScriptGrammar {
public:
    ScriptGrammar();
    ScriptGrammar(const ScriptGrammar&) = delete;
    ScriptGrammar& operator=(const ScriptGrammar&) = delete;

    // Non-zero and the tree on success; 0 with a message and a source offset
    // on failure. Grammatical failures are all "Syntax error.", placed at the
    // farthest token any attempt reached. progress may be null.
    int Compile(const CString& source, const ScriptContext* context, CString& message, int& position,
                std::unique_ptr<ParseTree>& tree, CProgressCtrl* progress = nullptr) const;

    // Symbol number of a terminal or non-terminal by name, or -1.
    int FindSymbol(const CString& name) const;
    int GetTerminalCount() const { return m_terminalCount; }
    int GetSymbolCount() const { return int(m_symbols.size()); }
    // The rules whose left side is nonTerminal and that can begin with terminal, ascending.
    const std::vector<int>& GetCell(int nonTerminal, int terminal) const;

    // What a tree node of each rule holds, for checking trees read from files:
    // the left side's symbol (-1 for a number that is no rule) and the
    // non-terminals of the right side in order (null for no rule).
    static int RuleLeftSide(int rule);
    static const std::vector<int>* ChildShape(int rule);

    static constexpr int kRuleCount = 66;

private:
    friend class ScriptParser;

    std::vector<CString> m_symbols;
    int m_terminalCount = 0;
    // Each rule as symbol numbers, left side first.
    std::vector<std::vector<int>> m_rules;
    // (non-terminal - terminal count) * terminal count + terminal.
    std::vector<std::vector<int>> m_table;
    // Terminal number of each token kind.
    std::vector<int> m_tokenTerminal;
    // Left by the last compilation for the next; taken while in use, so a
    // compilation started during another gets its own.
    mutable std::unique_ptr<ScriptParser::Workspace> m_workspace;
};

// The one grammar; null before start-up has built it.
extern ScriptGrammar* g_scriptGrammar;
