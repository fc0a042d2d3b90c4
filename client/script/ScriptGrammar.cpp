/*
 * Turns the rule texts of the script language into numbered symbols and a prediction table, and
 * starts compilations with them. The symbols are built once, on first use, and shared by the
 * constructor and the rule lookups. The constructor then works out, for each non-terminal and next
 * terminal, which rules could apply. Compile passes the grammar to a ScriptParser together with a
 * workspace that is kept from one compilation to the next.
 */
#include "script/ScriptGrammar.h"

#include "core/ReportBug.h"
#include "script/ScriptParser.h"
#include "script/Token.h"

#include <sstream>
#include <string>

ScriptGrammar* g_scriptGrammar = nullptr;

namespace {

// Workspaces larger than this are freed after the compilation: several times
// what a function of thousands of statements needs.
constexpr size_t kKeptWorkspaceBytes = size_t(64) << 20;

// The interpreter dispatches on a rule's place in this table: never reorder it.
const char* const kRules[ScriptGrammar::kRuleCount] = {
    "Function:C_tokFunction Parameters Block",
    "Parameters:C_tokLeftAngle Parameter C_tokRightAngle",
    "Parameter:LHS",
    "Parameter:LHS C_tokComma Parameter",
    "Block:C_tokLeftBrace Statements C_tokRightBrace",
    "Block:Statement",
    "Statements:Statement",
    "Statements:Statement Statements",
    "Statement:LHS AssignOp Expression C_tokSemicolon",
    "Statement:LHS IncrementOp C_tokSemicolon",
    "Statement:Parameters C_tokSetEquals Expression",
    "Statement:C_tokWhile C_tokLeftBracket Expression C_tokRightBracket Block",
    "Statement:C_tokDo Block C_tokWhile C_tokLeftBracket Expression C_tokRightBracket C_tokSemicolon",
    "Statement:C_tokFor C_tokLeftBracket Block Expression C_tokSemicolon Block C_tokRightBracket Block",
    "Statement:C_tokIf C_tokLeftBracket Expression C_tokRightBracket Block",
    "Statement:C_tokIf C_tokLeftBracket Expression C_tokRightBracket Block C_tokElse Block",
    "Statement:C_tokReturn Expression C_tokSemicolon",
    "Statement:C_tokClear LHS C_tokSemicolon",
    "Statement:C_tokClear C_tokNumber C_tokComma LHS C_tokSemicolon",
    "Statement:FunctionCall C_tokSemicolon",
    "Statement:C_tokIRCCommand",
    "LHS:C_tokVariable",
    "LHS:LHS C_tokLeftAngle Expression C_tokRightAngle",
    "LHS:LHS C_tokLeftSquare Expression C_tokRightSquare",
    "LHS:DoNotUse C_tokLeftAngle LHSList C_tokRightAngle",
    "LHSList:DoNotUse LHS",
    "Expression:Expression BinaryOp Expression",
    "Expression:C_tokString",
    "Expression:UnaryOp Expression",
    "Expression:C_tokLeftBracket Expression C_tokRightBracket",
    "Expression:FunctionCall",
    "Expression:C_tokAddress C_tokFunction",
    "Expression:C_tokLeftAngle ExprList C_tokRightAngle",
    "Expression:C_tokHash Expression",
    "Expression:C_tokVariable",
    "Expression:C_tokNumber",
    "LHSList:DoNotUse LHS C_tokComma LHSList",
    "Expression:Expression C_tokLeftSquare Expression C_tokRightSquare",
    "Expression:Expression C_tokLeftAngle Expression C_tokRightAngle",
    "FunctionCall:C_tokFunction Expression",
    "FunctionCall:C_tokTimes C_tokVariable Expression",
    "ExprList:Expression",
    "ExprList:Expression C_tokComma ExprList",
    "BinaryOp:C_tokEquals",
    "BinaryOp:C_tokNotEquals",
    "BinaryOp:C_tokLeftAngle",
    "BinaryOp:C_tokRightAngle",
    "BinaryOp:C_tokLessEquals",
    "BinaryOp:C_tokGreaterEquals",
    "BinaryOp:C_tokPlus",
    "BinaryOp:C_tokMinus",
    "BinaryOp:C_tokDivide",
    "BinaryOp:C_tokTimes",
    "BinaryOp:C_tokOr",
    "BinaryOp:C_tokAnd",
    "UnaryOp:C_tokNot",
    "AssignOp:C_tokSetEquals",
    "AssignOp:C_tokPlusEquals",
    "AssignOp:C_tokMinusEquals",
    "AssignOp:C_tokTimesEquals",
    "AssignOp:C_tokDivideEquals",
    "IncrementOp:C_tokPlusPlus",
    "IncrementOp:C_tokMinusMinus",
    "UnaryOp:C_tokMinus",
    "Parameters:C_tokLeftAngle C_tokRightAngle",
    "Statement:C_tokReturn C_tokSemicolon",
};

// Symbol numbers: terminal 0 is reserved (no token makes it); terminals are
// numbered in order of first appearance, non-terminals after all terminals.
struct Symbols {
    // Indexed by symbol number, terminals first.
    std::vector<CString> names;
    // Includes the reserved 0, so a number below this is a terminal and any other a non-terminal.
    int terminalCount = 0;
    // Each rule has its left side at index 0 and its right side after it.
    std::vector<std::vector<int>> rules;
    // The right side of each rule with the terminals left out: "Parameter:LHS C_tokComma
    // Parameter" keeps LHS and Parameter.
    std::vector<std::vector<int>> shapes;
};

// Splits a rule into words, left side first: "Block:Statement" gives "Block" and "Statement". Each
// text needs its colon, and blanks between the symbols after it.
std::vector<std::string> RuleWords(const char* text)
{
    std::string rule(text);
    std::vector<std::string> words;
    size_t colon = rule.find(':');
    words.push_back(rule.substr(0, colon));
    std::istringstream rest(rule.substr(colon + 1));
    std::string word;
    while (rest >> word)
        words.push_back(word);
    return words;
}

Symbols BuildSymbols()
{
    Symbols s;
    std::vector<std::vector<std::string>> words;
    for (const char* text : kRules)
        words.push_back(RuleWords(text));
    // The placeholder takes number 0, so the first real terminal, C_tokFunction, gets 1 and
    // C_tokLeftAngle gets 2.
    std::vector<std::string> terminals{"<end-of-source token>"};
    std::vector<std::string> nonTerminals;
    auto seen = [](const std::vector<std::string>& list, const std::string& w) {
        for (const auto& x : list)
            if (x == w)
                return true;
        return false;
    };
    for (const auto& rule : words)
        for (const auto& w : rule) {
            // The prefix alone decides: a symbol spelt without "C_" is numbered as a non-terminal.
            bool terminal = w.compare(0, 2, "C_") == 0;
            auto& list = terminal ? terminals : nonTerminals;
            if (!seen(list, w))
                list.push_back(w);
        }
    // Must be taken with the placeholder already in the list. The non-terminals are appended after
    // the terminals, so Function, the first one met, gets exactly this number.
    s.terminalCount = int(terminals.size());
    for (const auto& w : terminals)
        s.names.push_back(CString(w.c_str()));
    for (const auto& w : nonTerminals)
        s.names.push_back(CString(w.c_str()));
    // Every word was collected in the pass above, so the -1 is not reached for words from kRules.
    auto number = [&](const std::string& w) {
        for (size_t i = 0; i < s.names.size(); ++i)
            if (s.names[i] == w.c_str())
                return int(i);
        return -1;
    };
    for (const auto& rule : words) {
        std::vector<int> numbers;
        std::vector<int> shape;
        for (size_t i = 0; i < rule.size(); ++i) {
            numbers.push_back(number(rule[i]));
            // Skips the left side at index 0 and the terminals, whose numbers lie below
            // terminalCount.
            if (i > 0 && numbers.back() >= s.terminalCount)
                shape.push_back(numbers.back());
        }
        s.rules.push_back(std::move(numbers));
        s.shapes.push_back(std::move(shape));
    }
    return s;
}

const Symbols& SharedSymbols()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid.
    static const Symbols symbols = BuildSymbols();
    return symbols;
}

// The first value must stay the one for untouched cells. inProgress marks a question still being
// answered further up the recursion.
enum Memo { notComputed, yes, no, inProgress };

// Whether non-terminal a can begin with terminal t, skipping rules that start
// with their own left side.
bool CanBegin(const Symbols& s, int a, int t, std::vector<Memo>& memo)
{
    // One row for each non-terminal, one column for each terminal. The reference survives the
    // recursive calls because memo is never resized.
    Memo& m = memo[size_t((a - s.terminalCount) * s.terminalCount + t)];
    if (m == yes || m == no)
        return m == yes;
    // Coming back to an open question means that non-terminals begin with one another in a circle.
    // Answering no ends the recursion.
    if (m == inProgress) {
        ReportBug("Parser", 273);
        return false;
    }
    m = inProgress;
    bool result = false;
    for (const auto& rule : s.rules) {
        // A rule such as "Expression:Expression BinaryOp Expression" adds no new first terminal;
        // the other Expression rules settle the answer. Following it would only lead back to the
        // same cell.
        if (rule[0] != a || rule.size() < 2 || rule[1] == a)
            continue;
        int first = rule[1];
        // For Block and C_tokVariable the search goes from "Block:Statement" to "Statement:LHS
        // AssignOp ..." to "LHS:C_tokVariable", and answers yes. DoNotUse has no rules of its own,
        // so it can begin with nothing.
        if (first == t || (first >= s.terminalCount && CanBegin(s, first, t, memo))) {
            result = true;
            break;
        }
    }
    m = result ? yes : no;
    return result;
}

}  // namespace

ScriptGrammar::ScriptGrammar()
{
    const Symbols& s = SharedSymbols();
    m_symbols = s.names;
    m_terminalCount = s.terminalCount;
    m_rules = s.rules;
    const int nonTerminals = GetSymbolCount() - m_terminalCount;
    // Shared by all cells of the table, so each pair of non-terminal and terminal is worked out
    // once.
    std::vector<Memo> memo(size_t(nonTerminals * m_terminalCount), notComputed);
    m_table.assign(size_t(nonTerminals * m_terminalCount), {});
    for (int a = m_terminalCount; a < GetSymbolCount(); ++a)
        for (int t = 1; t < m_terminalCount; ++t) {
            auto& cell = m_table[size_t((a - m_terminalCount) * m_terminalCount + t)];
            for (int r = 0; r < kRuleCount; ++r) {
                const auto& rule = m_rules[size_t(r)];
                if (rule[0] != a || rule.size() < 2)
                    continue;
                int first = rule[1];
                // Unlike CanBegin, this keeps rules that start with their own left side: the cell
                // for LHS and C_tokVariable holds rules 21, 22 and 23, in table order. Rules
                // beginning with DoNotUse reach no cell, yet they still take up their numbers.
                if (first == t || (first >= m_terminalCount && CanBegin(s, first, t, memo))) {
                    // A cell holds at most 19 rules. A further match is reported, and the
                    // remaining rules are not tried for that cell.
                    if (cell.size() >= 19) {
                        ReportBug("Parser", 253);
                        break;
                    }
                    cell.push_back(r);
                }
            }
        }
    m_tokenTerminal.resize(tokKindCount);
    // Links token kinds to terminals by name, so the spelling in kRules must equal what TokenName
    // returns. A kind that the grammar does not mention gets -1.
    for (int k = 0; k < tokKindCount; ++k)
        m_tokenTerminal[size_t(k)] = FindSymbol(TokenName(k));
}

int ScriptGrammar::FindSymbol(const CString& name) const
{
    for (size_t i = 0; i < m_symbols.size(); ++i)
        if (m_symbols[i] == name)
            return int(i);
    return -1;
}

const std::vector<int>& ScriptGrammar::GetCell(int nonTerminal, int terminal) const
{
    // Returned by reference for bad arguments, so it has to outlive the call. The caller then
    // simply sees no applicable rules.
    static const std::vector<int> empty;
    if (nonTerminal < m_terminalCount || nonTerminal >= GetSymbolCount()) {
        ReportBug("Parser", 341);
        return empty;
    }
    // This also catches the -1 of a token kind that has no terminal.
    if (terminal < 0 || terminal >= m_terminalCount) {
        ReportBug("Parser", 343);
        return empty;
    }
    return m_table[size_t((nonTerminal - m_terminalCount) * m_terminalCount + terminal)];
}

int ScriptGrammar::RuleLeftSide(int rule)
{
    // A number outside the table gives -1, which is no symbol.
    if (rule < 0 || rule >= kRuleCount)
        return -1;
    return SharedSymbols().rules[size_t(rule)][0];
}

const std::vector<int>* ScriptGrammar::ChildShape(int rule)
{
    if (rule < 0 || rule >= kRuleCount)
        return nullptr;
    // Points into the shared symbols, so the caller must not free it. A rule made of terminals
    // only, such as "LHS:C_tokVariable", gives an empty list, while null means that there is no
    // such rule.
    return &SharedSymbols().shapes[size_t(rule)];
}

int ScriptGrammar::Compile(const CString& source, const ScriptContext* context, CString& message, int& position,
                           std::unique_ptr<ParseTree>& tree, CProgressCtrl* progress) const
{
    // Taking the workspace out of the member leaves null there, so a compilation started during
    // this one makes its own instead of sharing the buffers. If the parser throws, the workspace
    // is freed and the next call starts with a new one.
    std::unique_ptr<ScriptParser::Workspace> work = std::move(m_workspace);
    if (!work)
        work = std::make_unique<ScriptParser::Workspace>();
    const int result = ScriptParser(*this, progress, *work).Compile(source, context, message, position, tree);
    // A rare huge function should not pin its memory for the session.
    if (work->Bytes() <= kKeptWorkspaceBytes)
        m_workspace = std::move(work);
    // An oversized workspace is still held by work here and is freed on return, leaving the next
    // call to make another.
    return result;
}
