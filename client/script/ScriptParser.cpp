/*
 * Turns script source into a parse tree by a top-down search that backtracks. Compile splits the
 * text into tokens, reduces them to terminal numbers and starts Search, which matches goals from a
 * stack and lets TryRule replace a non-terminal by one of its rules. Bracket and operator rules
 * call Search again for a limited span of tokens. Goal stacks and rule lists are linked cells in
 * arrays that just grow during a parse, so an earlier state is kept as a single index; the node
 * array is cut back when a reading is dropped. On success, Build turns the remaining nodes into
 * the tree.
 */
#include "script/ScriptParser.h"

#include "script/ScriptGrammar.h"
#include "script/Tokeniser.h"
#include "ui/ProgressCtrl.h"

#include <algorithm>

namespace {

const char* const kSyntaxError = "Syntax error.";
const char* const kTooDeep = "This function is too long or too deeply nested to compile.";
const char* const kTooComplex = "This function is too complex to compile. Split it into smaller functions.";

// Rules tried, tokens matched and tokens scanned for brackets and operators
// before the compiler gives up: several times what real functions need (about
// fifteen per token), and reached within a fraction of a second by inputs
// whose readings multiply.
constexpr long long kBaseSteps = 200000;
// For 100 tokens the limit is 200000 + 60 * 100 = 206000 steps.
constexpr long long kStepsPerToken = 60;
// Scanning a few hundred tokens costs about as much as trying one rule.
constexpr long long kTokensPerScanStep = 256;

// Bracket and operator rules parse their operands in nested searches; this
// bounds how deep those may nest.
constexpr int kMaxNesting = 500;

// A rule expanded this often since the last token is not tried again.
constexpr int kMaxRepeats = 10;

// These are positions in the grammar's rule table. If rules are moved there, these numbers must
// follow, or TryRule would treat the wrong rules as bracket and operator rules.
enum { ruleBinary = 26, ruleLhsComponent = 22, ruleLhsElement = 23, ruleElement = 37, ruleComponent = 38 };

// A splitting rule can have several readings of the same tokens, so Search returns to it until
// TryRule finds no more. Other rules have one reading.
bool IsSplitting(int rule)
{
    return rule == ruleBinary || rule == ruleLhsComponent || rule == ruleLhsElement || rule == ruleElement ||
           rule == ruleComponent;
}

// Goals differ mostly in their token, so the slot comes from the hash's high bits.
size_t Slot(uint64_t h, size_t mask)
{
    // The mask picks a slot correctly only when the table's size is a power of two.
    return size_t((h * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}

// The result depends on the order of the values, so the same symbols stacked in another order give
// another hash.
uint64_t Mix(uint64_t h, uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 31);
}

}  // namespace

size_t ScriptParser::Workspace::Bytes() const
{
    // Capacity is counted, not size, because cleared arrays keep their memory.
    return terminals.capacity() * sizeof(int) + stacks.capacity() * sizeof(StackCell) +
           lists.capacity() * sizeof(RuleCell) + nodes.capacity() * sizeof(Node) + failed.capacity() * sizeof(Failed);
}

// The arrays are references into the workspace, which must therefore outlive the parser and can't
// serve two parsers at once.
ScriptParser::ScriptParser(const ScriptGrammar& grammar, CProgressCtrl* progress, Workspace& work)
    : m_grammar(grammar),
      m_progress(progress),
      m_terminals(work.terminals),
      m_stacks(work.stacks),
      m_lists(work.lists),
      m_nodes(work.nodes),
      m_failed(work.failed)
{
    // Clearing keeps the memory, so the next parse with this workspace can reuse it.
    m_terminals.clear();
    m_stacks.clear();
    m_lists.clear();
    m_nodes.clear();
    m_failed.clear();
    // Symbols are looked up by name once, so that the search compares plain numbers.
    m_semicolon = grammar.FindSymbol("C_tokSemicolon");
    m_leftAngle = grammar.FindSymbol("C_tokLeftAngle");
    m_rightAngle = grammar.FindSymbol("C_tokRightAngle");
    m_leftSquare = grammar.FindSymbol("C_tokLeftSquare");
    m_rightSquare = grammar.FindSymbol("C_tokRightSquare");
    m_leftBracket = grammar.FindSymbol("C_tokLeftBracket");
    m_rightBracket = grammar.FindSymbol("C_tokRightBracket");
    m_expression = grammar.FindSymbol("Expression");
    m_lhs = grammar.FindSymbol("LHS");
    m_binaryOp = grammar.FindSymbol("BinaryOp");
    m_variable = grammar.FindSymbol("C_tokVariable");
    m_number = grammar.FindSymbol("C_tokNumber");
    m_string = grammar.FindSymbol("C_tokString");
    m_function = grammar.FindSymbol("C_tokFunction");
    m_minus = grammar.FindSymbol("C_tokMinus");
    m_isBinaryOperator.assign(size_t(grammar.GetTerminalCount()), false);
    // Entry 0 of a rule is the symbol it defines and entry 1 the first symbol of its body. For
    // BinaryOp that must be a terminal, as it indexes an array of terminals.
    for (int r = 0; r < ScriptGrammar::kRuleCount; ++r)
        if (grammar.m_rules[size_t(r)][0] == m_binaryOp)
            m_isBinaryOperator[size_t(grammar.m_rules[size_t(r)][1])] = true;
}

int ScriptParser::Compile(const CString& source, const ScriptContext* context, CString& message, int& position,
                          std::unique_ptr<ParseTree>& tree)
{
    // Clearing the tree first means that a failed compile leaves the caller with null. A parser is
    // good for one call, since the tokens and step counts are not reset here.
    tree.reset();
    CTokeniser tokeniser(source, context);
    CToken token;
    while (tokeniser.NextToken(token, position, message))
        m_tokens.push_back(std::move(token));
    // The loop above ends at the end of the text and at a bad token alike; the message tells which
    // it was.
    if (!message.IsEmpty())
        return 0;

    const int count = int(m_tokens.size());
    if (m_progress) {
        m_progress->SetPos(0);
        m_progress->SetRange32(0, count);
    }
    m_maxSteps = kBaseSteps + kStepsPerToken * count;
    m_terminals.reserve(m_tokens.size());
    // The grammar needs just the kind of a token. Its text, number or variable stays in m_tokens
    // for Build.
    for (const CToken& t : m_tokens)
        m_terminals.push_back(m_grammar.m_tokenTerminal[size_t(t.kind)]);

    // Room for what a typical function needs, so that the arrays rarely move.
    m_stacks.reserve(size_t(count) * 8 + 64);
    m_lists.reserve(size_t(count) * 8 + 64);
    m_nodes.reserve(size_t(count) * 3 + 64);
    // Doubling from 64 keeps the size a power of two, as Slot requires. With 100 tokens it goes
    // 64, 128, 256 and stops at 512, the first that is not below 400.
    size_t slots = 64;
    while (slots < size_t(count) * 4)
        slots *= 2;
    m_failed.assign(slots, Failed{0, {}});
    // This must come first: the start symbol pushed next names node 0 as its parent.
    AddNode(-1, -1, -1, 0);
    const int start = Push(-1, m_grammar.FindSymbol("Function"), 0);
    const bool parsed = Search(start, 0, count, -1, 0);
    if (m_progress)
        m_progress->SetPos(0);

    // Giving up also makes Search return false, so both limits are tested before that is reported
    // as a syntax error.
    if (m_tooComplex) {
        message = kTooComplex;
        // m_farthest counts the tokens that the best reading matched, so it is also the index of
        // the first token that no reading got past.
        position = m_farthest < count ? m_tokens[size_t(m_farthest)].position : source.GetLength();
        return 0;
    }
    if (m_tooDeep) {
        message = kTooDeep;
        position = m_tooDeepToken < count ? m_tokens[size_t(m_tooDeepToken)].position : 0;
        return 0;
    }
    if (!parsed) {
        message = kSyntaxError;
        // Past the last token the caret goes to the end of the text.
        position = m_farthest < count ? m_tokens[size_t(m_farthest)].position : count == 0 ? 0 : source.GetLength();
        return 0;
    }
    // The nesting limit doesn't cover this: a long chain of operators deepens the tree while its
    // right-hand sides are read in the same Search call.
    for (const Node& node : m_nodes)
        if (node.depth > kMaxTreeDepth) {
            message = kTooDeep;
            position = node.token < count ? m_tokens[size_t(node.token)].position : 0;
            return 0;
        }
    tree = Build();
    message.Empty();
    return 1;
}

// Succeeds when the goals on the stack match the tokens from current up to, but not including,
// end. The nodes of the reading are then left in m_nodes; after a failure leftovers may remain,
// and the caller cuts them off.
bool ScriptParser::Search(int stack, int current, int end, int expanded, int nesting)
{
    if (nesting > kMaxNesting) {
        // The first place that went too deep is kept for the message.
        if (!m_tooDeep)
            m_tooDeepToken = current;
        m_tooDeep = true;
        return false;
    }
    const int terminalCount = m_grammar.GetTerminalCount();
    // The choices belong to this call. Once a nested Search has succeeded they are gone, so its
    // span is not read a second way for the same split.
    std::vector<Choice> choices;

    for (;;) {
        // Forward: consume terminals and open a choice at each non-terminal.
        for (;;) {
            if (stack < 0) {
                // Running out of goals is a success only if the tokens have run out too; otherwise
                // the latest choice is tried again.
                if (current == end)
                    return true;
                break;
            }
            if (current == end)
                break;
            const int t = m_terminals[size_t(current)];
            const StackCell cell = m_stacks[size_t(stack)];
            stack = cell.next;
            if (++m_steps + m_scanned / kTokensPerScanStep > m_maxSteps) {
                m_tooComplex = true;
                return false;
            }
            if (cell.symbol < terminalCount) {
                if (cell.symbol != t)
                    break;
                AddNode(cell.parent, cell.symbol, -1, current);
                ++current;
                // A token has gone by, so the repeat limit starts afresh. It is there to stop
                // rules that expand into themselves without consuming anything.
                expanded = -1;
                if (current > m_farthest) {
                    m_farthest = current;
                    if (m_progress)
                        m_progress->SetPos(current);
                }
                continue;
            }
            // The key holds what decides the outcome: the goals below, the symbol, the span and
            // the rules already expanded. The same key must fail again, so its rules are skipped.
            const GoalKey key{stack, cell.symbol, current, expanded, end};
            if (IsFailed(key, GoalHash(key)))
                break;
            // The table has one row for each non-terminal and one column for each terminal. With
            // 40 terminals, symbol 42 and token 5 use entry (42 - 40) * 40 + 5 = 85.
            const std::vector<int>& rules =
                m_grammar.m_table[size_t((cell.symbol - terminalCount) * terminalCount + t)];
            if (rules.empty())
                break;
            AddNode(cell.parent, cell.symbol, -1, current);
            // The expanded list is stored twice: one copy grows as rules are tried, the other
            // stays as it was on arrival and forms the key if the goal fails.
            choices.push_back(
                Choice{int(m_nodes.size()) - 1, stack, current, expanded, expanded, &rules, 0, -1, -1});
            break;
        }

        // Take the next untried rule of the latest choice; a choice with none
        // left has failed for good.
        bool resumed = false;
        while (!resumed) {
            if (m_tooDeep || m_tooComplex || choices.empty())
                return false;
            // The reference stays valid while rules are tried, because nested searches use their
            // own vectors and nothing is added to this one until the loop is left.
            Choice& choice = choices.back();
            while (choice.next < choice.rules->size()) {
                // Drops the nodes of the previous attempt but keeps the choice's own node.
                m_nodes.resize(size_t(choice.node) + 1);
                const int rule = (*choice.rules)[choice.next];
                const bool splitting = IsSplitting(rule);
                // A splitting rule with a reading in hand resumes after it.
                if (!splitting || choice.split < 0) {
                    // Rules tried earlier at this same choice are in the list too and count
                    // towards the limit.
                    if (CountRule(choice.expanded, rule) >= kMaxRepeats) {
                        ++choice.next;
                        continue;
                    }
                    choice.expanded = Expand(choice.expanded, rule);
                }
                if (++m_steps + m_scanned / kTokensPerScanStep > m_maxSteps) {
                    m_tooComplex = true;
                    return false;
                }
                // Build reads the rule from the node, so it must be the one now being tried.
                m_nodes[size_t(choice.node)].rule = rule;
                const bool found = TryRule(choice, rule, end, nesting, stack, current);
                // A splitting rule that succeeded stays current, so that backtracking can ask it
                // for its next split.
                if (!found || !splitting)
                    ++choice.next;
                if (found) {
                    expanded = choice.expanded;
                    resumed = true;
                    break;
                }
                if (m_tooDeep || m_tooComplex)
                    return false;
            }
            if (!resumed) {
                m_nodes.resize(size_t(choice.node) + 1);
                // The lookup used the list as it was on arrival, so the failure is stored under
                // that list. Goals given up because of a limit return earlier and are not
                // recorded.
                const GoalKey key{choice.stack, m_nodes[size_t(choice.node)].symbol, choice.current,
                                  choice.expandedAtPop, end};
                AddFailed(key, GoalHash(key));
                choices.pop_back();
            }
        }
    }
}

// On success, stack and current tell Search where to go on; on failure they are left alone. For
// splitting rules the choice remembers the split, so the next call starts after it.
bool ScriptParser::TryRule(Choice& choice, int rule, int end, int nesting, int& stack, int& current)
{
    const int node = choice.node;
    switch (rule) {
    case ruleLhsComponent:
    case ruleLhsElement:
    case ruleElement:
    case ruleComponent: {
        // Every pair of opening and closing bracket that can enclose the
        // selection is a reading; they are tried leftmost first.
        const bool angle = rule == ruleLhsComponent || rule == ruleComponent;
        const int opening = angle ? m_leftAngle : m_leftSquare;
        const int closing = angle ? m_rightAngle : m_rightSquare;
        const int operand = rule == ruleLhsComponent || rule == ruleLhsElement ? m_lhs : m_expression;
        int open = choice.split;
        int close = choice.close;
        for (;;) {
            // Closing brackets are tried for the present opening one first; when they run out, the
            // next opening one is taken. In "a[b]", with tokens 0 to 3, open is 1 and close is 3.
            close = open < 0 ? -1 : NextClose(open, close, end, closing);
            if (close < 0) {
                open = NextSplit(choice.current, open, end, opening);
                if (open < 0)
                    break;
                continue;
            }
            m_nodes.resize(size_t(node) + 1);
            // The operand must fill the span before the bracket exactly. No token has gone by yet,
            // so the expanded list is handed on.
            if (!Search(Push(-1, operand, node), choice.current, open, choice.expanded, nesting + 1)) {
                if (m_tooDeep || m_tooComplex)
                    break;
                close = end;  // no closing bracket helps this opening one
                continue;
            }
            // Past the opening bracket a token has gone by: the inside starts with no rules expanded.
            if (!Search(Push(-1, m_expression, node), open + 1, close, -1, nesting + 1)) {
                if (m_tooDeep || m_tooComplex)
                    break;
                continue;
            }
            choice.split = open;
            choice.close = close;
            // The closing bracket becomes the next goal, and Search matches it like any terminal
            // before it goes on with the goals below.
            stack = Push(choice.stack, closing, node);
            current = close;
            return true;
        }
        // Search takes a negative split as a fresh start, so a leftover one would make the next
        // splitting rule skip its repeat check.
        choice.split = choice.close = -1;
        return false;
    }
    case ruleBinary: {
        // Binary operators have no precedence: the leftmost operator that
        // leaves an expression before it splits, so they group to the right.
        // A leading minus is the unary one and takes the whole rest.
        if (m_terminals[size_t(choice.current)] == m_minus)
            return false;
        int op = choice.split;
        for (;;) {
            // The terminal -1 stands for any binary operator.
            op = NextSplit(choice.current, op, end, -1);
            if (op < 0)
                break;
            m_nodes.resize(size_t(node) + 1);
            if (Search(Push(-1, m_expression, node), choice.current, op, choice.expanded, nesting + 1)) {
                choice.split = op;
                // The right operand is pushed first, so the operator is met before it. "1 - 2 - 3"
                // splits at token 1 and reads as 1 - (2 - 3).
                stack = Push(Push(choice.stack, m_expression, node), m_binaryOp, node);
                current = op;
                return true;
            }
            if (m_tooDeep || m_tooComplex)
                break;
        }
        choice.split = -1;
        return false;
    }
    default: {
        const std::vector<int>& symbols = m_grammar.m_rules[size_t(rule)];
        stack = choice.stack;
        // Symbols are pushed from last to first, so that the first one ends on top. Entry 0 is
        // left out because it is the symbol being replaced.
        for (size_t i = symbols.size() - 1; i >= 1; --i)
            stack = Push(stack, symbols[i], node);
        current = choice.current;
        return true;
    }
    }
}

int ScriptParser::Push(int stack, int symbol, int parent)
{
    // The hash takes in the cells below, so the top cell's hash stands for the whole stack. The
    // parent is left out, as it has no effect on what matches.
    uint64_t below = stack < 0 ? 0 : m_stacks[size_t(stack)].hash;
    m_stacks.push_back(StackCell{symbol, parent, stack, Mix(below, uint64_t(symbol) + 1)});
    return int(m_stacks.size()) - 1;
}

int ScriptParser::Expand(int list, int rule)
{
    uint64_t below = list < 0 ? 0 : m_lists[size_t(list)].hash;
    m_lists.push_back(RuleCell{rule, list, Mix(below, uint64_t(rule) + 1)});
    // An index stays valid when the array grows and moves, which a pointer would not.
    return int(m_lists.size()) - 1;
}

int ScriptParser::CountRule(int list, int rule) const
{
    int n = 0;
    for (; list >= 0; list = m_lists[size_t(list)].next)
        if (m_lists[size_t(list)].rule == rule)
            ++n;
    return n;
}

bool ScriptParser::SameStacks(int a, int b) const
{
    // Symbols are compared pair by pair until the stacks meet in a shared cell, below which they
    // are the same. If one is shorter it reaches -1 first and the result is false.
    for (; a >= 0 && b >= 0 && a != b; a = m_stacks[size_t(a)].next, b = m_stacks[size_t(b)].next)
        if (m_stacks[size_t(a)].symbol != m_stacks[size_t(b)].symbol)
            return false;
    return a == b || (a >= 0 && b >= 0);
}

bool ScriptParser::SameLists(int a, int b) const
{
    // Works as SameStacks does, comparing rules instead of symbols.
    for (; a >= 0 && b >= 0 && a != b; a = m_lists[size_t(a)].next, b = m_lists[size_t(b)].next)
        if (m_lists[size_t(a)].rule != m_lists[size_t(b)].rule)
            return false;
    return a == b || (a >= 0 && b >= 0);
}

// Round and square brackets only ever bracket, so an operand never leaves
// one open; angle brackets also compare, so they bound nothing. An operand
// ends with a value or a closing bracket, and no expression spans a semicolon.
int ScriptParser::NextSplit(int from, int after, int end, int terminal)
{
    // The scan starts at from even when splits up to after are done with, because the depth must
    // be counted from the beginning. In "a[b - c] - d" the first minus lies at depth 1, so the
    // split is the second, at token 6.
    int depth = 0;
    for (int i = from; i < end; ++i) {
        ++m_scanned;
        const int t = m_terminals[size_t(i)];
        if (t == m_semicolon)
            return -1;
        // The test comes before the depth changes, so an opening square bracket can itself be the
        // split. Asking for an operand before it rules out the unary minus in "a * -b".
        if (i > after && i > from && depth == 0 && EndsOperand(m_terminals[size_t(i - 1)]) &&
            (terminal < 0 ? m_isBinaryOperator[size_t(t)] : t == terminal))
            return i;
        if (t == m_leftBracket || t == m_leftSquare)
            ++depth;
        else if ((t == m_rightBracket || t == m_rightSquare) && --depth < 0)
            return -1;
    }
    return -1;
}

int ScriptParser::NextClose(int open, int after, int end, int closing)
{
    int depth = 0;
    for (int i = open + 1; i < end; ++i) {
        ++m_scanned;
        const int t = m_terminals[size_t(i)];
        if (t == m_semicolon)
            return -1;
        // At least one token must lie between the brackets. In "a[b[c]]", for the opening one at
        // token 1, the bracket at 5 closes the inner pair and 6 is returned.
        if (i > after && i > open + 1 && depth == 0 && t == closing && EndsOperand(m_terminals[size_t(i - 1)]))
            return i;
        if (t == m_leftBracket || t == m_leftSquare)
            ++depth;
        else if ((t == m_rightBracket || t == m_rightSquare) && --depth < 0)
            return -1;
    }
    return -1;
}

bool ScriptParser::EndsOperand(int t) const
{
    // A right angle may also be a comparison. Counting it here merely offers a split, which Search
    // can still refuse.
    return t == m_variable || t == m_number || t == m_string || t == m_function || t == m_rightBracket ||
           t == m_rightAngle || t == m_rightSquare;
}

uint64_t ScriptParser::GoalHash(const GoalKey& k) const
{
    uint64_t h = Mix(k.stack < 0 ? 0 : m_stacks[size_t(k.stack)].hash, uint64_t(k.symbol));
    h = Mix(h, uint64_t(k.current));
    h = Mix(h, uint64_t(k.end));
    h = Mix(h, k.expanded < 0 ? 0 : m_lists[size_t(k.expanded)].hash);
    // Zero marks an empty slot in the table, so a real hash of zero is replaced by 1.
    return h == 0 ? 1 : h;
}

bool ScriptParser::IsFailed(const GoalKey& k, uint64_t h) const
{
    if (m_failed.empty())
        return false;
    const size_t mask = m_failed.size() - 1;
    // Probing goes on to the first empty slot, and AddFailed keeps at least half of the slots
    // empty, so the loop ends. Equal hashes are confirmed by comparing the goals themselves.
    for (size_t i = Slot(h, mask); m_failed[i].hash != 0; i = (i + 1) & mask) {
        const GoalKey& f = m_failed[i].key;
        if (m_failed[i].hash == h && f.symbol == k.symbol && f.current == k.current && f.end == k.end &&
            SameStacks(f.stack, k.stack) && SameLists(f.expanded, k.expanded))
            return true;
    }
    return false;
}

void ScriptParser::AddFailed(const GoalKey& k, uint64_t h)
{
    // A table of 64 slots grows when the 33rd entry arrives. Entries carry their hash, so they
    // move to the bigger table without being hashed again.
    if (2 * (m_failedCount + 1) > m_failed.size()) {
        std::vector<Failed> bigger(std::max<size_t>(64, m_failed.size() * 2), Failed{0, {}});
        for (const Failed& f : m_failed)
            if (f.hash != 0)
                Insert(bigger, f);
        m_failed.swap(bigger);
    }
    Insert(m_failed, Failed{h, k});
    ++m_failedCount;
}

void ScriptParser::Insert(std::vector<Failed>& table, const Failed& entry)
{
    const size_t mask = table.size() - 1;
    size_t i = Slot(entry.hash, mask);
    // This needs a free slot in the table, or it would not end.
    while (table[i].hash != 0)
        i = (i + 1) & mask;
    table[i] = entry;
}

void ScriptParser::AddNode(int parent, int symbol, int rule, int token)
{
    // The depth is one more than the parent's, so the parent's node must already be in the array.
    const int depth = parent < 0 ? 0 : m_nodes[size_t(parent)].depth + 1;
    m_nodes.push_back(Node{parent, symbol, rule, token, depth});
}

std::unique_ptr<ParseTree> ScriptParser::Build() const
{
    // Node 0 is the root placeholder; the function starts at node 1. Parents
    // always come before their children.
    const int terminalCount = m_grammar.GetTerminalCount();
    auto tree = std::make_unique<ParseTree>();
    // Maps a node's index to its tree, and stays null for terminals, which get no tree of their
    // own. The pointers don't own anything; each tree belongs to its parent's children.
    std::vector<ParseTree*> trees(m_nodes.size(), nullptr);
    trees[1] = tree.get();
    tree->rule = m_nodes[1].rule;
    // Nodes were added in reading order, so children are appended from left to right.
    for (size_t i = 2; i < m_nodes.size(); ++i) {
        const Node& node = m_nodes[i];
        ParseTree* parent = trees[size_t(node.parent)];
        if (node.symbol >= terminalCount) {
            auto child = std::make_unique<ParseTree>();
            child->rule = node.rule;
            trees[i] = child.get();
            parent->children.push_back(std::move(child));
            continue;
        }
        // A terminal's value goes into the tree of the rule that contains it.
        const CToken& token = m_tokens[size_t(node.token)];
        switch (token.kind) {
        case tokVariable:
            parent->place = token.place;
            parent->index = token.index;
            break;
        case tokString:
        case tokIRCCommand:
        case tokFunction:
            parent->text = token.text;
            break;
        case tokNumber:
            parent->number = token.number;
            break;
        // Brackets and other punctuation carry no value; the rule number already tells that they
        // were there.
        default:
            break;
        }
    }
    return tree;
}
