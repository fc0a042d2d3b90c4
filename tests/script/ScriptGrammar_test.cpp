#include "script/ScriptGrammar.h"

#include "script/ScriptContext.h"
#include "script/Tokeniser.h"
#include "script/VariableDefinitions.h"
#include "support/MemoryFile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";

// A tree as text: the rule, its payload (v place/index, t "text", n number)
// and its children in brackets.
std::string Dump(const ParseTree& tree)
{
    std::string out = std::to_string(tree.rule);
    if (tree.index != -1)
        out += " v" + std::to_string(tree.place) + "/" + std::to_string(tree.index);
    if (!tree.text.IsEmpty())
        out += " t\"" + std::string(tree.text.c_str()) + "\"";
    if (tree.number != -1)
        out += " n" + std::to_string(tree.number);
    if (tree.GetChildCount() > 0) {
        out += " (";
        for (int i = 0; i < tree.GetChildCount(); ++i)
            out += (i ? ", " : "") + Dump(tree.GetChild(i));
        out += ")";
    }
    return out;
}

class ScriptGrammarTest : public ::testing::Test {
protected:
    ScriptGrammarTest()
    {
        m_locals.Add("iA", 11);
        m_locals.Add("iB", 12);
        m_locals.Add("iC", 13);
        m_locals.Add("asList", 14);
        m_locals.Add("fPick", 15);
        g_isCommandWord = [](const CString& word) { return word == "Echo"; };
    }
    ~ScriptGrammarTest() override { g_isCommandWord = nullptr; }

    // The tree's dump, or "error@position: message".
    std::string Compile(const std::string& source) { return Compile(source, m_grammar); }
    std::string Compile(const std::string& source, const ScriptGrammar& grammar)
    {
        ScriptContext context(77, nullptr, "Hello", &m_locals);
        CString message;
        int position = -1;
        std::unique_ptr<ParseTree> tree;
        if (!grammar.Compile(source.c_str(), &context, message, position, tree)) {
            EXPECT_FALSE(tree);
            return "error@" + std::to_string(position) + ": " + message.c_str();
        }
        EXPECT_TRUE(message.IsEmpty());
        return Dump(*tree);
    }

    ScriptGrammar m_grammar;
    VariableDefinitions m_locals;
};

TEST_F(ScriptGrammarTest, SymbolTableAndPredictiveTable)
{
    EXPECT_EQ(m_grammar.GetTerminalCount(), 43);
    EXPECT_EQ(m_grammar.GetSymbolCount(), 43 + 16);
    const char* const nonTerminals[] = {"Function", "Parameters", "Block", "Parameter", "LHS", "Statements",
                                        "Statement", "AssignOp", "Expression", "IncrementOp", "FunctionCall",
                                        "DoNotUse", "LHSList", "BinaryOp", "UnaryOp", "ExprList"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m_grammar.FindSymbol(nonTerminals[i]), 43 + i) << nonTerminals[i];
    EXPECT_EQ(m_grammar.FindSymbol("<end-of-source token>"), 0);
    EXPECT_EQ(m_grammar.FindSymbol("C_tokFunction"), 1);
    EXPECT_EQ(m_grammar.FindSymbol("C_tokLeftAngle"), 2);
    EXPECT_EQ(m_grammar.FindSymbol("Nothing"), -1);
    for (int t = 0; t < 42; ++t)
        EXPECT_GT(m_grammar.FindSymbol(TokenName(t)), 0) << TokenName(t);

    const int expression = m_grammar.FindSymbol("Expression");
    size_t largest = 0;
    for (int a = 43; a < 59; ++a)
        for (int t = 0; t < 43; ++t) {
            const auto& cell = m_grammar.GetCell(a, t);
            largest = std::max(largest, cell.size());
            if (a == expression && !cell.empty()) {
                EXPECT_EQ(cell.front(), 26);
                EXPECT_EQ(cell[cell.size() - 2], 37);
                EXPECT_EQ(cell.back(), 38);
            }
        }
    EXPECT_EQ(largest, 4u);
    EXPECT_EQ(m_grammar.GetCell(m_grammar.FindSymbol("LHS"), m_grammar.FindSymbol("C_tokVariable")),
              (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(m_grammar.GetCell(m_grammar.FindSymbol("Statements"), m_grammar.FindSymbol("C_tokIf")),
              (std::vector<int>{6, 7}));
}

TEST_F(ScriptGrammarTest, GoldenTrees)
{
    const struct { const char* source; const char* tree; } cases[] = {
        // A function without parameters, one statement and no braces.
        {"Hello<> iA = 1;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 35 n1)))"},
        {"Hello<iA, iB> { iA += iB; iB++; }",
         "0 t\"Hello\" (1 (3 (21 v0/11, 2 (21 v0/12))), 4 (7 (8 (21 v0/11, 57, 34 v0/12), 6 (9 (21 v0/12, 61)))))"},
        // No precedence: binary operators group to the right.
        {"Hello<> iA = 2 * 3 + 4;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (35 n2, 52, 26 (35 n3, 49, 35 n4)))))"},
        {"Hello<> iA = iA - iB - iC;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (34 v0/11, 50, 26 (34 v0/12, 50, 34 v0/13)))))"},
        // A leading minus applies to the whole rest.
        {"Hello<> iA = -iA + iB;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 28 (63, 26 (34 v0/11, 49, 34 v0/12)))))"},
        // "<" after a value compares; at the start it opens a list; after a
        // variable with a closing ">" it selects a component.
        {"Hello<> iA = iB < 3;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (34 v0/12, 45, 35 n3))))"},
        {"Hello<> asList = <\"x\", iA>;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/14, 56, 32 (42 (27 t\"x\", 41 (34 v0/11))))))"},
        {"Hello<> iA = asList<0>;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 38 (34 v0/14, 35 n0))))"},
        {"Hello<> iA = asList[iB];", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 37 (34 v0/14, 34 v0/12))))"},
        {"Hello<> asList[2] = \"y\";", "0 t\"Hello\" (64, 5 (8 (23 (21 v0/14, 35 n2), 56, 27 t\"y\")))"},
        {"Hello<> asList<0> = \"y\";", "0 t\"Hello\" (64, 5 (8 (22 (21 v0/14, 35 n0), 56, 27 t\"y\")))"},
        // A list assignment takes no semicolon.
        {"Hello<> <iA, iB> = Echo 1", "0 t\"Hello\" (64, 5 (10 (1 (3 (21 v0/11, 2 (21 v0/12))), 30 (39 t\"Echo\" "
                                      "(35 n1)))))"},
        {"Hello<> { while (iA) iA--; do iA++; while (!iA); }",
         "0 t\"Hello\" (64, 4 (7 (11 (34 v0/11, 5 (9 (21 v0/11, 62))), 6 (12 (5 (9 (21 v0/11, 61)), 28 (55, "
         "34 v0/11))))))"},
        {"Hello<> for (iA = 0; iA < 3; iA++;) Echo iA;",
         "0 t\"Hello\" (64, 5 (13 (5 (8 (21 v0/11, 56, 35 n0)), 26 (34 v0/11, 45, 35 n3), 5 (9 (21 v0/11, 61)), "
         "5 (19 (39 t\"Echo\" (34 v0/11))))))"},
        {"Hello<> if (iA == 1) return iB; else return;",
         "0 t\"Hello\" (64, 5 (15 (26 (34 v0/11, 43, 35 n1), 5 (16 (34 v0/12)), 5 (65))))"},
        {"Hello<> { clear iA; clear 2, asList; }",
         "0 t\"Hello\" (64, 4 (7 (17 (21 v0/11), 6 (18 n2 (21 v0/14)))))"},
        {"Hello<> {\n/join #kestrin\r\nEcho #&Hello;\n}",
         "0 t\"Hello\" (64, 4 (7 (20 t\"/join #kestrin\", 6 (19 (39 t\"Echo\" (33 (31 t\"Hello\")))))))"},
        {"Hello<> iA = *fPick (iB);", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 30 (40 v0/15 (29 (34 v0/12))))))"},
        {"Hello<> iA = 1 / 2 || 3 && 4 != 5 >= 6 <= 7 > 8;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (35 n1, 51, 26 (35 n2, 53, 26 (35 n3, 54, 26 (35 n4, 44, "
         "26 (35 n5, 48, 26 (35 n6, 47, 26 (35 n7, 46, 35 n8))))))))))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compile(c.source), c.tree) << c.source;
}

// "<" opens a list, selects a component and compares; a list literal may
// stand anywhere a value can, also before an operator or a selection.
TEST_F(ScriptGrammarTest, ListLiteralsBeforeOperatorsAndSelections)
{
    const struct { const char* source; const char* tree; } cases[] = {
        {"Hello<> iA = <1,2> == <1,2>;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (32 (42 (35 n1, 41 (35 n2))), 43, 32 (42 (35 n1, 41 (35 n2)))))))"},
        {"Hello<> iA = <5,6><1>;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 38 (32 (42 (35 n5, 41 (35 n6))), 35 n1))))"},
        {"Hello<> iA = <5,6>[1];", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 37 (32 (42 (35 n5, 41 (35 n6))), 35 n1))))"},
        // Selections bind before operators; the last selection is the outermost.
        {"Hello<> iA = <5,6><1> == 6;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (38 (32 (42 (35 n5, 41 (35 n6))), 35 n1), 43, 35 n6))))"},
        // Rules are tried in table order, so after a variable a comparison
        // comes before a selection where both read.
        {"Hello<> iA = asList<0><1>;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (34 v0/14, 45, 26 (35 n0, 46, 32 (41 (35 n1)))))))"},
        {"Hello<> iA = asList[0]<1>;", "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 38 (37 (34 v0/14, 35 n0), 35 n1))))"},
        {"Hello<> iA = iB < <1> < iC;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (34 v0/12, 45, 26 (32 (41 (35 n1)), 45, 34 v0/13)))))"},
        {"Hello<> iA = iB + <1><0>;",
         "0 t\"Hello\" (64, 5 (8 (21 v0/11, 56, 26 (34 v0/12, 49, 38 (32 (41 (35 n1)), 35 n0)))))"},
        {"Hello<> asList<<0,1><iB>> = 1;",
         "0 t\"Hello\" (64, 5 (8 (22 (21 v0/14, 38 (32 (42 (35 n0, 41 (35 n1))), 34 v0/12)), 56, 35 n1)))"},
        {"Hello<> if (<iA> == <1>) iB++;",
         "0 t\"Hello\" (64, 5 (14 (26 (32 (41 (34 v0/11)), 43, 32 (41 (35 n1))), 5 (9 (21 v0/12, 61)))))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compile(c.source), c.tree) << c.source;
}

// The tokens an expression tree derives, one blank between tokens.
std::string Unparse(const ParseTree& t)
{
    auto child = [&](int i) { return Unparse(t.GetChild(i)); };
    switch (t.rule) {
    case 26: return child(0) + " " + child(1) + " " + child(2);
    case 28: return child(0) + " " + child(1);
    case 29: return "( " + child(0) + " )";
    case 32: return "< " + child(0) + " >";
    case 34: return t.index == 11 ? "iA" : "?";
    case 35: return std::to_string(t.number);
    case 37: return child(0) + " [ " + child(1) + " ]";
    case 38: return child(0) + " < " + child(1) + " >";
    case 41: return child(0);
    case 42: return child(0) + " , " + child(1);
    case 43: return "==";
    case 45: return "<";
    case 46: return ">";
    case 49: return "+";
    case 55: return "!";
    case 63: return "-";
    default: return "rule" + std::to_string(t.rule);
    }
}

// Every expression the grammar derives from a few shapes, up to two levels
// deep, compiles to a tree that derives the same tokens again.
TEST_F(ScriptGrammarTest, EveryShortExpressionTheGrammarDerivesCompiles)
{
    const std::vector<std::string> atoms{"iA", "1", "< 1 >", "< iA , 2 >"};
    auto combine = [](const std::vector<std::string>& left, const std::vector<std::string>& right,
                      const std::vector<std::string>& ops) {
        std::vector<std::string> out;
        for (const auto& a : left)
            for (const auto& b : right) {
                for (const auto& op : ops)
                    out.push_back(a + " " + op + " " + b);
                out.push_back(a + " < " + b + " >");
                out.push_back(a + " [ " + b + " ]");
            }
        return out;
    };
    std::vector<std::string> level1 = combine(atoms, atoms, {"==", "<", ">", "+"});
    for (const auto& a : atoms)
        for (const std::string& wrapped : {"( " + a + " )", "! " + a, "- " + a, "< " + a + " >"})
            level1.push_back(wrapped);
    std::vector<std::string> sentences = level1;
    for (const auto& s : combine(level1, {"< 1 >"}, {"<"}))
        sentences.push_back(s);
    for (const auto& s : combine({"< 1 >"}, level1, {"=="}))
        sentences.push_back(s);
    for (const auto& a : level1)
        sentences.push_back("< " + a + " , " + a + " >");

    for (const auto& expression : sentences) {
        ScriptContext context(77, nullptr, "Hello", &m_locals);
        CString message;
        int position = -1;
        std::unique_ptr<ParseTree> tree;
        if (!m_grammar.Compile(("Hello<> iB = " + expression + " ;").c_str(), &context, message, position, tree)) {
            ADD_FAILURE() << expression << ": " << message.c_str();
            continue;
        }
        EXPECT_EQ(Unparse(tree->GetChild(1).GetChild(0).GetChild(2)), expression);
    }
}

TEST_F(ScriptGrammarTest, SyntaxErrorsPointAtTheFarthestToken)
{
    const struct { const char* source; const char* result; } cases[] = {
        // A braced body needs the semicolon; the caret goes to the brace.
        {"Hello<> { iA = 1 }", "error@17: Syntax error."},
        // A list assignment takes none, and a lone semicolon is no statement.
        {"Hello<> { <iA> = 1; }", "error@18: Syntax error."},
        // Running out of tokens puts the caret at the end of the text.
        {"Hello<> iA = 1", "error@14: Syntax error."},
        {"Hello<> { iA = 1;   ", "error@20: Syntax error."},
        // The failure at the last token points at that token, not at 0.
        {"Hello<> iA = 1;;", "error@15: Syntax error."},
        {"", "error@0: Syntax error."},
        {"  // nothing\n", "error@0: Syntax error."},
        // Lexical errors come first, with their own message.
        {"Hello<> iZ = 1;", "error@8: Undefined variable or function iZ. You can only use variables that you have "
                            "defined. (Make sure the case of the letters matches.)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compile(c.source), c.result) << c.source;
}

TEST_F(ScriptGrammarTest, DeepNestingIsRefusedWithAClearMessage)
{
    std::string deep = "Hello<> iA = ";
    for (int i = 0; i < 600; ++i)
        deep += "asList[";
    deep += "0";
    for (int i = 0; i < 600; ++i)
        deep += "]";
    deep += ";";
    const std::string result = Compile(deep);
    EXPECT_EQ(result.substr(result.find(':') + 2), "This function is too long or too deeply nested to compile.");

    std::string shallow = "Hello<> iA = asList[asList[asList[0]]];";
    EXPECT_EQ(Compile(shallow).substr(0, 1), "0");

    // Long lists are scanned over and over for operators; that is no reason to refuse them.
    std::string list = "Hello<> asList = <";
    for (int i = 0; i < 1500; ++i)
        list += "\"w\", ";
    list += "\"w\">;";
    EXPECT_EQ(Compile(list).substr(0, 1), "0");
}

TEST_F(ScriptGrammarTest, ALongFunctionWithAnErrorAtItsEndFailsQuickly)
{
    // Every "Echo iA + iB" can be read two ways; the error at the end must not
    // make the parser try each combination.
    std::string source = "Hello<> {\n";
    for (int i = 0; i < 2000; ++i)
        source += "iA = Echo iA + iB;\n";
    const std::string good = Compile(source + "}");
    EXPECT_EQ(good.substr(0, 1), "0");
    EXPECT_EQ(Compile(source + "iA = ;}").substr(0, 6), "error@");
}

TEST_F(ScriptGrammarTest, AGrammarGivesTheSameResultsWhateverItCompiledBefore)
{
    // The grammar keeps its working memory between compilations: nothing a
    // failed, refused or large compilation leaves may change the next result.
    std::string big = "Hello<> {\n";
    for (int i = 0; i < 300; ++i)
        big += "iA = Echo iA + iB; asList[iA] = <\"a\", iB>;\n";
    std::string opened = "Hello<> iA = ";
    for (int i = 0; i < 2000; ++i)
        opened += "< ";
    const std::string sources[] = {
        big + "}", big + "iA = ;}", "Hello<> iA = asList<1> + 2;", opened, "Hello<> { iA = 1 }",
        "Hello<> if (iA == 3) iB++; else { iC--; }", big + "}", "Hello<> iA = 1;",
    };
    std::vector<std::string> fresh;
    for (const std::string& source : sources) {
        ScriptGrammar alone;
        fresh.push_back(Compile(source, alone));
    }
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(sources); ++i)
            EXPECT_EQ(Compile(sources[i]), fresh[i]) << "round " << round << ", source " << i;
}

TEST_F(ScriptGrammarTest, InputsWhoseReadingsMultiplyAreRefusedInsteadOfHanging)
{
    // Lists opened and never closed, and nested ifs with an error after them:
    // every way of reading them fails, and the ways multiply.
    std::string lists = "Hello<> iA = ";
    for (int i = 0; i < 2000; ++i)
        lists += "< ";
    std::string ifs = "Hello<> {";
    for (int i = 0; i < 300; ++i)
        ifs += "if (iA) ";
    ifs += "iA++;";
    for (int i = 0; i < 300; ++i)
        ifs += " else iA--;";
    ifs += " iA = ; }";
    for (const std::string& source : {lists, ifs}) {
        const std::string result = Compile(source);
        EXPECT_EQ(result.substr(result.find(':') + 2),
                  "This function is too complex to compile. Split it into smaller functions.");
    }
}

TEST_F(ScriptGrammarTest, TreesSaveAndLoadAndCopyDeeply)
{
    ScriptContext context(77, nullptr, "Hello", &m_locals);
    CString message;
    int position = 0;
    std::unique_ptr<ParseTree> tree;
    ASSERT_TRUE(m_grammar.Compile("Hello<iA> { asList[1] = \"x\"; Echo iA * -3; }", &context, message, position,
                                  tree));
    MemoryFile file;
    tree->Save(file);
    ParseTree loaded;
    MemoryFile in(file.Bytes());
    loaded.Load(in);
    EXPECT_EQ(Dump(loaded), Dump(*tree));
    MemoryFile again;
    loaded.Save(again);
    EXPECT_EQ(again.Bytes(), file.Bytes());

    ParseTree copy = loaded;
    copy.GetChild(1).GetChild(0).GetChild(0).rule = 99;
    EXPECT_EQ(Dump(loaded), Dump(*tree));

    // The first node's bytes: rule, number, place, index, text, child count.
    EXPECT_EQ(file.Bytes().substr(0, 29), Words({0, -1, 0, -1, 5}) + "Hello" + Words({2}));
}

TEST_F(ScriptGrammarTest, DamagedTreesAreRefused)
{
    auto thrown = [](const std::string& bytes) -> std::string {
        MemoryFile file(bytes);
        ParseTree tree;
        try {
            tree.Load(file);
        } catch (const CString& message) {
            return message.c_str();
        }
        return "";
    };
    auto node = [](int rule, int children) { return Words({rule, -1, 0, -1, 0, children}); };
    // 19: FunctionCall ";" -> 39: Function Expression -> 35: a number.
    const std::string good = node(19, 1) + node(39, 1) + node(35, 0);
    EXPECT_EQ(thrown(good), "");
    const struct { std::string bytes; const char* error; } cases[] = {
        {node(66, 0), kCorrupt},
        {node(-1, 0), kCorrupt},
        {node(19, 0), kCorrupt},                            // too few children for the rule
        {node(19, 2) + node(39, 1) + node(35, 0) + node(39, 1) + node(35, 0), kCorrupt},
        {node(19, 1) + node(35, 0), kCorrupt},              // a child of the wrong kind
        {node(19, -1), "Unexpected end of file when loading a module."},
        {node(19, 100000), "Unexpected end of file when loading a module."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(thrown(c.bytes), c.error);
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_EQ(thrown(good.substr(0, cut)), "Unexpected end of file when loading a module.") << cut;

    // Nesting beyond the shared limit is refused without running out of stack:
    // "#" applies to an expression, so it can nest without end.
    std::string deep;
    for (int i = 0; i < kMaxTreeDepth + 5; ++i)
        deep += node(33, 1);
    deep += node(35, 0);
    EXPECT_EQ(thrown(deep), kCorrupt);
}

}  // namespace
