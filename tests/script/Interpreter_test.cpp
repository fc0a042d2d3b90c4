// Compiled functions run in a module through the real command processor: every rule and error
// of the interpreter, the argument rules of a function typed as a command, calls between
// functions, the nesting limit, the Pause key and the long-run tip.
#include "Framework.h"
#include "base/Clock.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/FakeNetworkWindow.h"
#include "core/ServerLine.h"
#include "display/headless/HeadlessDisplay.h"
#include "script/EvalResult.h"
#include "script/Interpreter.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/SystemVariables.h"
#include "script/VariableDefinitions.h"
#include "script/Tokeniser.h"
#include "support/HeadlessDialogs.h"
#include "support/MemoryFile.h"
#include "support/TempConfig.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Stands in for a window as the target of command output and keeps each line as plain text,
// without its formatting, so that tests can compare strings.
class RecordingSink : public COutputBuffer {
public:
    void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
    std::vector<std::string> lines;
};

std::string Join(const std::vector<std::string>& lines)
{
    // The separator goes in only once something has been collected: "a" and "b" give "a | b".
    // Empty lines at the start therefore leave no trace, and an empty result does not prove that
    // nothing was written; tests that care check the number of lines.
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : " | ") + line;
    return out;
}

// A value as text: i:5, s:"a", f:name, as["a","b"], ai[1], lists in angle brackets.
std::string Render(const CVariable& v)
{
    std::string parts;
    for (int i = 0; i < v.GetCount(); ++i) {
        const VariableComponent& c = v.GetComponent(i);
        std::string one;
        switch (c.kind) {
        case kindInteger: one = "i:" + std::to_string(c.num); break;
        case kindString: one = "s:\"" + std::string(c.str.c_str()) + "\""; break;
        case kindFunction: one = "f:" + std::string(c.func.c_str()); break;
        // Whatever is not an integer, string or function is taken for an array, and an array that
        // is neither of strings nor of integers for one of functions. A new component kind would
        // need its own case before this one.
        default: {
            one = c.kind == kindStringArray ? "as[" : c.kind == kindIntegerArray ? "ai[" : "af[";
            const int n = c.kind == kindStringArray ? c.strs.GetCount()
                          : c.kind == kindIntegerArray ? c.nums.GetCount() : c.funcs.GetCount();
            for (int k = 0; k < n; ++k) {
                one += k ? "," : "";
                // A null element is shown as null rather than as 0 or an empty string. An expected
                // ai[0,0,0,9] therefore also says that the gap was filled with real zeros.
                if (c.kind == kindIntegerArray)
                    one += c.nums.IsNull(k) ? "null" : std::to_string(c.nums.GetAt(k));
                else if (c.kind == kindStringArray)
                    one += c.strs.IsNull(k) ? "null" : "\"" + std::string(c.strs.GetAt(k).c_str()) + "\"";
                else
                    one += c.funcs.IsNull(k) ? "null" : std::string(c.funcs.GetAt(k).c_str());
            }
            one += "]";
            break;
        }
        }
        parts += (i ? ", " : "") + one;
    }
    // A single component stands without brackets. No components at all give <>, which is what
    // tests expect from a function that returns nothing.
    return v.GetCount() == 1 ? parts : "<" + parts + ">";
}

// One module of the module list, the processor with its built-in commands, the system variables
// and a network window that keeps what commands send.
class InterpreterTest : public ::testing::Test {
protected:
    InterpreterTest()
    {
        m_app.SetRegistryKey("Orvanne");
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
        // The globals point at members of this fixture, so commands and compiled scripts reach
        // this test's processor and system variables. The destructor has to clear them before
        // those members go.
        g_commandProcessor = &m_processor;
        g_systemVariables = &m_system;
        g_isCommandWord = [](const CString& word) { return g_commandProcessor->IsCommand(word) != FALSE; };
        m_module = m_modules.CreateModule("Test.KestrinModule");
        // The ids 1 and 2 matter: tests look up sOut by 1 and iTally by 2, and a compiled body
        // finds its variables by id as well. The letters before the first capital give the type,
        // here s for a string and i for an integer.
        m_module->GetModuleVariables()->Add("sOut", 1);
        m_module->GetModuleVariables()->Add("iTally", 2);
    }
    ~InterpreterTest() override
    {
        // The budget is a static setting, so it is reset here in case a test ended before
        // restoring it; otherwise later tests would stop early. -1 takes the limit away.
        Interpreter::SetEvaluationBudget(-1);
        g_isCommandWord = nullptr;
        g_systemVariables = nullptr;
        g_commandProcessor = nullptr;
    }

    // Compiles source ("Name<...> body") into a new function of the module with these locals.
    ScriptFunction* Define(const char* name, const std::string& source,
                           const std::vector<const char*>& locals = StandardLocals())
    {
        // The locals must exist before the compiler runs, because it looks up the names in the
        // source through the context, which points at the function's own table.
        ScriptFunction* f = m_module->AddFunction(name);
        for (const char* local : locals)
            f->AddLocalVariable(local);
        f->SetSource(source.c_str());
        ScriptContext context(int(m_module->GetId()), m_module->GetModuleVariables(), name, f->GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        // A compile error is recorded as a test failure, but the function is still returned,
        // without a body. The caller can go on, and a later call then reports that the function
        // has not been compiled.
        if (!m_grammar.Compile(source.c_str(), &context, message, position, tree)) {
            ADD_FAILURE() << source << ": " << message.c_str() << " at " << position;
            return f;
        }
        // Ownership of the tree moves to the function; the local pointer is empty afterwards.
        f->SetCompiled(std::move(tree));
        return f;
    }

    static std::vector<const char*> StandardLocals()
    {
        // The leading letters of each name are its component types: isP holds an integer and a
        // string, asL is a string array, and asiQ holds a string array followed by an integer.
        // Renaming one changes its type and with it the expected messages.
        return {"iA", "iB", "sA", "sB", "asL", "aiN", "afF", "fG", "isP", "isQ", "iiR", "iiS", "asiQ"};
    }

    // Calls the function with typed arguments as a script does; the returned value, or the
    // lines it wrote when it wrote any.
    std::string CallTyped(const char* name, const CVariable& argument = CVariable())
    {
        // Dispatch is given a pair: the typed value in the first place and an empty text in the
        // second. With the default argument the first has no components, which matches a function
        // declared with <>.
        CVariable arguments[2];
        arguments[0] = argument;
        arguments[1].SetText("");
        CVariable result;
        RecordingSink sink;
        m_processor.Dispatch(name, arguments, "", "", &sink, &result);
        // Written lines win over the returned value, so an error message is what the test sees
        // even if a result was set.
        return sink.lines.empty() ? Render(result) : Join(sink.lines);
    }

    // A line typed into a window: what it wrote.
    std::vector<std::string> Type(const char* line)
    {
        // The line goes through the processor's own parsing, as opposed to CallTyped, which hands
        // over values. No result is collected, so a function's returned value cannot be seen this
        // way.
        RecordingSink sink;
        m_processor.ProcessLine(line, "", "", &sink);
        return sink.lines;
    }

    void SetModuleString(int id, const char* text)
    {
        CVariable* v = nullptr;
        int access = 0;
        // Sets the string member directly, without looking at the component's kind, so the id must
        // be that of a string variable. An unknown id changes nothing.
        if (m_module->GetModuleVariables()->GetById(id, &v, &access))
            v->GetComponent(0).str = text;
    }

    CString ModuleString(int id)
    {
        CVariable* v = nullptr;
        int access = 0;
        // An unknown id gives "?", so a comparison fails visibly instead of following a null
        // pointer.
        return m_module->GetModuleVariables()->GetById(id, &v, &access) ? v->GetString() : CString("?");
    }

    struct Case {
        const char* body;    // the function's body, after "CaseN<> "
        const char* result;  // the value it returns, or the line it writes behind "[CaseN] "
    };

    // Each body as a function of its own beside a function Twice<iX> that doubles.
    template <size_t N>
    void ExpectCases(const Case (&cases)[N])
    {
        // Twice comes first because the bodies compiled below refer to it by name. Each case is a
        // new function with fresh locals, but all share one module, so a module variable set by
        // one case is still set in the next.
        Define("Twice", "Twice<iX> return iX * 2;", {"iX"});
        int n = 0;
        for (const Case& c : cases) {
            const std::string name = "Case" + std::to_string(n++);
            Define(name.c_str(), name + "<> " + c.body);
            std::string got = CallTyped(name.c_str());
            // Only the case's own name is cut off. An error raised in a called function keeps that
            // function's name: the case that passes "a" to Twice expects its text to start with
            // [Twice].
            const std::string prefix = "[" + name + "] ";
            if (got.rfind(prefix, 0) == 0)
                got = got.substr(prefix.size());
            EXPECT_EQ(got, c.result) << c.body;
        }
    }

    // The members are destroyed in reverse order after the destructor body has cleared the
    // globals. m_module points at an entry of m_modules and is not deleted here.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    FakeNetworkWindow m_network;
    CommandProcessor m_processor;
    SystemVariables m_system;
    ScriptGrammar m_grammar;
    ModuleControl m_modules;
    ScriptModule* m_module = nullptr;
};


TEST_F(InterpreterTest, OperandsOperatorsAndTheirErrors)
{
    // Operators have no precedence and group to the right, unary minus included. So 10 - 4 - 3 is
    // 10 - (4 - 3) = 9, 2 * 3 + 4 is 2 * (3 + 4) = 14, and -2 + 5 is -(2 + 5) = -7. Brackets or a
    // separate assignment are needed for any other order, which is why several cases first build a
    // negative number as 0 - 1.
    const Case cases[] = {
        {"return 5;", "i:5"},
        {"return \"a\";", "s:\"a\""},
        {"return &Twice;", "f:Twice"},
        {"return (3);", "i:3"},
        {"return <1, \"x\", &Twice>;", "<i:1, s:\"x\", f:Twice>"},
        {"return;", "<>"},
        // Component selection.
        {"{ iiR = <1, 2>; return iiR<1>; }", "i:2"},
        {"return iiR<2>;", "Component <> index is out of range (less than zero or greater than the number of "
                               "subcomponents available-1)."},
        {"{ iA = 0 - 1; return iiR<iA>; }", "Component <> index is out of range (less than zero or greater than the number of "
                                "subcomponents available-1)."},
        {"return iiR<\"a\">;", "Component indices (within <>) must be of integer type."},
        // "+" turns a lone integer into text beside a lone string, either side.
        {"return \"a\" + 5;", "s:\"a5\""},
        {"return 5 + \"a\";", "s:\"5a\""},
        {"return \"a\" - 5;",
         "Attempt to use binary operator (== != < > <= >= + - * / && ||) on values of incompatible type."},
        {"{ isP = <1, \"a\">; isQ = <2, \"b\">; return isP + isQ; }", "<i:3, s:\"ab\">"},
        // No precedence, right grouping.
        {"return 10 - 4 - 3;", "i:9"},
        {"return 2 * 3 + 4;", "i:14"},
        {"return -2 + 5;", "i:-7"},
        {"return 7 / 2;", "i:3"},
        {"return 0 - 7 / 2;", "i:-3"},
        // Logic: the left value as it is, the right one only when needed.
        {"return 0 || 7;", "i:7"},
        {"return 3 || 7;", "i:3"},
        {"return 3 && 7;", "i:7"},
        {"return 0 && 1 / 0;", "i:0"},
        {"return 1 || 1 / 0;", "i:1"},
        {"return \"x\" || 1;", "Attempt to use boolean operator || on a value (LHS) of non-integer type."},
        {"return 0 || \"x\";", "Attempt to use boolean operator || on a value (LHS) of non-integer type."},
        {"return iiR || 1;", "Attempt to use boolean operator || on a value (LHS) of non-integer type."},
        {"return \"x\" && 1;", "Attempt to use boolean operator && on a value (LHS) of non-integer type."},
        {"return !0;", "i:1"},
        {"return !5;", "i:0"},
        {"return -<1, -2>;", "<i:-1, i:2>"},
        {"return !\"a\";",
         "Attempt to apply a unary arithmetic operator (! or -) to a value containing non-integer data."},
        // Comparisons.
        {"return 1 < 2;", "i:1"},
        {"return 0 - 1 > 0;", "i:-1"},
        {"return 2 <= 2;", "i:1"},
        {"return 1 >= 2;", "i:0"},
        {"return \"B\" < \"a\";", "i:1"},
        {"return \"ab\" > \"a\";", "i:1"},
        {"{ iiR = <1, 2>; iiS = <1, 2>; return iiR == iiS; }", "i:1"},
        {"{ iiR = <1, 2>; iiS = <1, 3>; return iiR != iiS; }", "i:1"},
        {"{ iiR = <1, 2>; iiS = <1, 3>; return iiR == iiS; }", "i:0"},
        {"return \"a\" == \"A\";", "i:0"},
        {"return 1 == \"1\";",
         "Attempt to use binary operator (== != < > <= >= + - * / && ||) on values of incompatible type."},
        {"return iiR < iiS;", "Attempt to use comparison operator < on a value with more than one component."},
        {"return iiR > iiS;", "Attempt to use comparison operator > on a value with more than one component."},
        {"return iiR <= iiS;",
         "Attempt to use comparison operator <= on a value with more than one component."},
        {"return iiR >= iiS;",
         "Attempt to use comparison operator >= on a value with more than one component."},
        {"return &Twice < &Twice;", "Attempt to use comparison operator < on a value of function or array type."},
        {"return asL > asL;", "Attempt to use comparison operator > on a value of function or array type."},
        {"return asL <= asL;", "Attempt to use comparison operator <= on a value of function or array type."},
        {"return asL >= asL;", "Attempt to use comparison operator >= on a value of function or array type."},
        // Arithmetic on other types.
        {"return &Twice + &Twice;", "Attempt to use arithmetic (+) on function values."},
        {"return \"a\" - \"b\";", "Attempt to subtract from value that is not numeric (of type s)."},
        {"return isP * isQ;", "Attempt to multiply value that is not numeric (of type is)."},
        {"return \"a\" / \"b\";", "Attempt to divide value that is not numeric (of type s)."},
        // Integer faults: division by zero is an error, overflow wraps.
        {"return 7 / 0;", "Attempt to divide by zero."},
        {"return 2147483647 + 1;", "i:-2147483648"},
        {"return 2147483647 * 2;", "i:-2"},
        {"{ iA = 2147483647 + 1; return iA / -1; }", "i:-2147483648"},
        {"{ iA = 2147483647 + 1; return -iA; }", "i:-2147483648"},
        {"{ iA = 2147483647 + 1; return iA - 1; }", "i:2147483647"},
        // Elements and lengths.
        {"{ asL[1] = \"x\"; return asL; }", "as[\"\",\"x\"]"},
        {"{ asL[0] = \"x\"; return asL[0]; }", "s:\"x\""},
        {"{ asL[0] = \"x\"; return asL[1]; }",
         "Array [] index is out of range (greater than the number of items available-1)."},
        {"{ asL[0] = \"x\"; return asL[-1]; }", "Array [] index is out of range (less than zero)."},
        {"{ asL[0] = \"x\"; iA = 0 - 1; return asL[iA]; }", "Array [] index is out of range (less than zero)."},
        {"return asL[\"a\"];", "Array indices (within []) must be of integer type."},
        {"return <asL, sA>[0];",
         "Attempt to use the array index operator [] on a value which contains non-array types (Ss)."},
        {"{ asL[0] = \"x\"; aiN[0] = 4; return <asL, aiN>[0]; }", "<s:\"x\", i:4>"},
        {"{ asL[0] = \"x\"; aiN[1] = 4; return <asL, aiN>[1]; }",
         "Array [] index is out of range (greater than the number of items available-1)."},
        {"{ aiN[2] = 4; return (aiN)[1]; }", "i:0"},
        {"return #asL;", "i:0"},
        {"{ afF[2] = &Twice; return #afF; }", "i:3"},
        {"return #<asL, aiN>;", "Attempt to take # of an item with more than one component."},
        {"return #sA;", "Attempt to take # of non-array type."},
        {"{ asiQ<0>[1] = \"x\"; return #asiQ<0>; }", "i:2"},
        {"{ asL[0] = \"a\"; asL[1] = \"b\"; return asL + asL; }", "as[\"a\",\"b\",\"a\",\"b\"]"},
        // Calls, direct and through a function variable.
        {"return Twice 21;", "i:42"},
        {"return Twice Twice 2;", "i:8"},
        {"{ fG = &Twice; return *fG 4; }", "i:8"},
        {"return *iA 4;", "Attempt to use the * [call function] on a variable of type other than variable."},
        {"return Twice \"a\";", "[Twice] Incorrect parameters calling function Twice; had s, expected i."},
    };
    // The integer cases pin down 32-bit wrapping: 2147483647 + 1 becomes -2147483648, and
    // 2147483647 * 2 is 4294967294, which wraps to -2. The smallest integer negated, or divided by
    // -1, stays as it is, a division that a plain C++ int leaves undefined and many processors
    // trap.
    ExpectCases(cases);
}

TEST_F(InterpreterTest, StatementsPlacesAndAssignments)
{
    const Case cases[] = {
        // Conditions: one component, i or s.
        {"{ if (\"\") return 1; else return 2; }", "i:2"},
        {"{ if (\"x\") return 1; else return 2; }", "i:1"},
        {"if (<1, 2>) return 1;", "Expression in if statement must return only a single component."},
        {"if (asL) return 1;", "Expression in if statement must be of type i or s."},
        {"while (<1, 2>) iA++;", "Expression in while loop must return only a single component."},
        {"while (&Twice) iA++;", "Expression in while loop must be of type i or s."},
        {"do iA++; while (iiR);", "Expression in do-while loop must return only a single component."},
        {"do iA++; while (aiN);", "Expression in do-while loop must be of type i or s."},
        {"for (iA = 0; <1, 2>; iA++;) iB++;", "Expression in for loop must return only a single component."},
        {"for (iA = 0; asL; iA++;) iB++;", "Expression in for loop must be of type i or s."},
        // Loops: order of evaluation.
        {"{ while (iA < 5) iA++; return iA; }", "i:5"},
        {"{ do iA++; while (0); return iA; }", "i:1"},
        {"{ for (sA = \"I\"; iA < 3; iA++;) sA = sA + iA; return sA; }", "s:\"I012\""},
        {"{ while (1) { iA++; if (iA == 4) return iA; } }", "i:4"},
        // Plain assignment and its conversions.
        {"{ iA = \"42abc\"; return iA; }", "i:42"},
        {"{ iA = \"  -17\"; return iA; }", "i:-17"},
        {"{ iA = \"abc\"; return iA; }", "i:0"},
        {"{ sA = 7; return sA; }", "s:\"7\""},
        {"{ sA = &Twice; return sA; }", "s:\"Twice\""},
        {"{ fG = \"Twice\"; return fG; }", "f:Twice"},
        {"iA = &Twice;",
         "Attempt to set a variable of type i to a value of type f; but can't convert between those types."},
        {"asL = \"x\";",
         "Attempt to set a variable of type as to a value of type s; but can't convert between those types."},
        {"iA = <1, 2>;",
         "Attempt to set (=) a variable to a value with a different number of components than the variable."},
        {"{ isP = <3, 4>; return isP; }", "<i:3, s:\"4\">"},
        {"{ isP<1> = \"y\"; return isP; }", "<i:0, s:\"y\">"},
        // List assignment and parameter binding.
        {"{ <iA, sA> = <1, \"x\"> return <sA, iA>; }", "<s:\"x\", i:1>"},
        {"<iA, sA> = <1, \"x\", 2>",
         "Variable assignment, in parameters or regular <> assignment, failed because the types did not match."},
        {"<iA, sA> = <\"x\", 1>",
         "Variable assignment, in parameters or regular <> assignment, failed because the types did not match."},
        // Places.
        {"{ asL[5] = \"y\"; return #asL; }", "i:6"},
        {"{ aiN[3] = 9; return aiN; }", "ai[0,0,0,9]"},
        {"asL[0]<0> = \"x\";", "Attempt to take subcomponent of an array index."},
        {"isP[0] = 1;", "Attempt to take array index of a variable with more than one component isn't permitted."},
        {"sA[0] = \"x\";", "Attempt to take array index of a scalar (non-array) variable."},
        {"asL[\"a\"] = \"x\";", "Array indices (within []) must be of integer type."},
        {"asL[-1] = \"x\";", "Array [] index is out of range (less than zero)."},
        {"isP<2> = 1;", "Component <> index is out of range (less than zero or greater than the number of "
                        "subcomponents available-1)."},
        {"isP<\"a\"> = 1;", "Component indices (within <>) must be of integer type."},
        {"sSysServer = \"x\";", "Attempt to write to variable sSysServer, which is read-only from this function."},
        // One line with a huge index allocates nothing.
        {"asL[2000000000] = \"x\";", "Array [] index 2000000000 is too large; an array may hold at most 1000001 "
                                     "elements."},
        {"{ aiN[1000000] = 1; return #aiN; }", "i:1000001"},
        // Compound assignment.
        {"{ iA = 5; iA += 3; iA -= 1; iA *= 4; iA /= 3; return iA; }", "i:9"},
        {"{ sA = \"a\"; sA += \"b\"; return sA; }", "s:\"ab\""},
        {"{ asL[0] = \"a\"; asL += asL; return asL; }", "as[\"a\",\"a\"]"},
        {"{ asL[1] = \"a\"; asL[1] += \"b\"; aiN[0] += 2; return <asL, aiN>; }", "<as[\"\",\"ab\"], ai[2]>"},
        {"iA += \"x\";", "The types i and s do not match."},
        {"fG += fG;", "Attempt to use arithmetic (+=, -=, *=, or /=) on a value including the type f (function)."},
        {"sA -= \"x\";", "Attempt to subtract from value that is not numeric (of type s)."},
        {"sA *= \"x\";", "Attempt to multiply value that is not numeric (of type s)."},
        {"sA /= \"x\";", "Attempt to divide value that is not numeric (of type s)."},
        {"{ iA = 5; iA /= 0; }", "Attempt to divide by zero."},
        {"{ iA = 2147483647; iA++; iB--; iB = iB - 2147483647; iB--; return <iA, iB>; }",
         "<i:-2147483648, i:2147483647>"},
        {"{ isP = <1, \"1\">; isP<0>++; return isP; }", "<i:2, s:\"1\">"},
        {"sA++;", "Attempt to increment or decrement (++ or --) a value that isn't a number."},
        {"{ aiN[2]++; aiN[2]++; return aiN; }", "ai[0,0,2]"},
        // clear.
        {"{ asL[2] = \"c\"; clear asL; return #asL; }", "i:0"},
        {"{ asL[2] = \"c\"; clear 0, asL; return #asL; }", "i:0"},
        {"{ asL[2] = \"c\"; clear 10, asL; return #asL; }", "i:3"},
        {"{ asL[2] = \"c\"; clear 1, asL; return asL; }", "as[\"\"]"},
        {"clear sA;", "Attempt to use the clear operator on something not of array type."},
        {"clear asL[0];", "Attempt to use the clear operator on something not of array type."},
        // An error keeps what was assigned before it.
        {"{ sOut = \"kept\"; iA = 1 / 0; }", "Attempt to divide by zero."},
    };
    // Array indices may go up to 1000000, which makes 1000001 elements. The number in front of
    // clear says how many elements to keep at most: with three elements, clear 1 leaves one, clear
    // 10 leaves all three and clear 0 leaves none.
    ExpectCases(cases);
    // Of all the cases only the last one writes sOut, so its value can be read once the whole
    // table has run.
    EXPECT_EQ(ModuleString(1), "kept");
}

TEST_F(InterpreterTest, TypedArgumentsMustMatchTheSignatureAndBindInOrder)
{
    Define("Pair", "Pair<iX, sY> return <sY, iX>;", {"iX", "sY"});
    CVariable args;
    args.AddInteger(3);
    args.AddString("z");
    EXPECT_EQ(CallTyped("Pair", args), "<s:\"z\", i:3>");
    CVariable swapped;
    swapped.AddString("z");
    swapped.AddInteger(3);
    // Parameters are matched by type letters without conversion: a plain assignment would turn "z"
    // into 0, but here si against is is an error.
    EXPECT_EQ(CallTyped("Pair", swapped), "[Pair] Incorrect parameters calling function Pair; had si, expected is.");
    Define("Arrays", "Arrays<asX> return #asX;", {"asX"});
    CVariable array;
    // Setting the type gives the variable one component that is a string array; without it there
    // would be no component 0 to add an element to.
    array.SetType("as");
    array.GetComponent(0).strs.Add("a");
    EXPECT_EQ(CallTyped("Arrays", array), "i:1");
    EXPECT_EQ(CallTyped("Arrays", args), "[Arrays] Incorrect parameters calling function Arrays; had is, expected as.");
}

// Typed as commands: one word per parameter, the last string taking the rest of the line.
TEST_F(InterpreterTest, CommandLineArguments)
{
    Define("Num", "Num<iX>\n/raw GOT %iX%\n", {"iX"});
    Define("Two", "Two<sX, sY>\n/raw GOT [%sX%][%sY%]\n", {"sX", "sY"});
    Define("Str", "Str<sX>\n/raw GOT [%sX%]\n", {"sX"});
    Define("Fn", "Fn<fX> return *fX 2;", {"fX"});
    Define("Arr", "Arr<asX> return 1;", {"asX"});
    Define("Mixed", "Mixed<iX, sY, iZ>\n/raw GOT %iX% %sY% %iZ%\n", {"iX", "sY", "iZ"});
    // This Twice sends a line instead of returning a number, because a value returned to a typed
    // command is not shown.
    Define("Twice", "Twice<iX>\n/raw TWICE %iX%\n", {"iX"});
    const struct {
        const char* line;
        const char* sent;    // what reached the network, or ""
        const char* output;  // what was written
    } cases[] = {
        {"/Num 12", "GOT 12", ""},
        {"/num 12", "GOT 12", ""},
        {"/Num abc", "", "[Num] While attempting to parse parameters for Num (type i), abc could not be interpreted as "
                         "an integer."},
        {"/Num -1", "", "[Num] While attempting to parse parameters for Num (type i), -1 could not be interpreted as "
                        "an integer."},
        {"/Num", "", "[Num] Insufficient parameters provided when calling Num with a /-command. This function "
                     "requires parameters of type i."},
        {"/Two one two three", "GOT [one ][two three]", ""},
        {"/Two one", "GOT [one][]", ""},
        {"/Str", "GOT []", ""},
        {"/Fn Twice", "TWICE 2", ""},
        {"/Arr x", "", "[Arr] Attempt to call function Arr with /-command, but this requires parameters of type as and "
                       "arrays can't be entered in /-commands."},
        {"/Mixed 1 two", "", "[Mixed] Insufficient parameters provided when calling Mixed with a /-command. This "
                             "function requires parameters of type isi."},
        {"/Mixed 1 two 3 ignored", "GOT 1 two  3", ""},
    };
    // A string parameter that is not the last takes one word along with the blank after it, so
    // "/Two one two three" binds "one " and "two three". That blank and the one in the source make
    // the two spaces in "GOT 1 two  3". With an integer last, what is left of the line is dropped.
    for (const auto& c : cases) {
        m_network.lines.clear();
        const std::string output = Join(Type(c.line));
        EXPECT_EQ(output, c.output) << c.line;
        EXPECT_EQ(Join(m_network.lines), c.sent) << c.line;
    }
}

TEST_F(InterpreterTest, AFunctionWithoutABodySaysSoAndLeavesTheResult)
{
    m_module->AddFunction("Empty");
    CVariable arguments[2];
    arguments[0].AddInteger(1);
    arguments[1].SetText("");
    CVariable result;
    // The result is filled beforehand, so the check below can tell a result that was left alone
    // from one that was cleared.
    result.AddString("before");
    RecordingSink sink;
    m_processor.Dispatch("Empty", arguments, "", "", &sink, &result);
    EXPECT_EQ(Join(sink.lines),
              "[Empty] Attempt to call the function Empty which hasn't been compiled; compile it from the Editor "
              "window.");
    EXPECT_EQ(Render(result), "s:\"before\"");
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
}

TEST_F(InterpreterTest, IrcCommandLinesInsertVariables)
{
    // A command begins on a line of its own and ends at the line break, hence the \n on both
    // sides. A function variable is inserted as its name in braces, and %% gives a single percent
    // sign.
    Define("Say", "Say<> { sA = \"hi\"; iA = 5; fG = &Say;\n/raw PRIVMSG #k :%sA% %iA% %fG% 100%%\n}");
    EXPECT_EQ(Join(Type("/Say")), "");
    EXPECT_EQ(Join(m_network.lines), "PRIVMSG #k :hi 5 {Say} 100%");
    const Case errors[] = {
        {"\n/raw 5%\n", "% in IRC-command (/ command) with no terminating %. Use %% if you want a real %, or %iNumber% to "
                    "include variables."},
        {"\n/raw %iNope%\n", "Couldn't find variable iNope referenced in IRC-command (/command)."},
        {"\n/raw %isP%\n", "Variable isP referenced in IRC-command (/command) has more than one component or is an array "
                       "type."},
        {"\n/raw %asL%\n", "Variable asL referenced in IRC-command (/command) has more than one component or is an array "
                       "type."},
    };
    int n = 0;
    for (const Case& c : errors) {
        m_network.lines.clear();
        const std::string name = "Bad" + std::to_string(n++);
        Define(name.c_str(), name + "<> " + c.body);
        EXPECT_EQ(Join(Type(("/" + name).c_str())), "[" + name + "] " + c.result) << c.body;
        // The variables are put in before anything is sent, so a line with an error reaches the
        // network not even in part.
        EXPECT_TRUE(m_network.lines.empty()) << c.body;
    }
}

// A variable holding a line break goes out in one line: the send path keeps only what comes
// before the break, so no second command reaches the server.
TEST_F(InterpreterTest, ALineBreakInAVariableNeverMakesTwoLines)
{
    Define("Inject", "Inject<sX>\n/raw PRIVMSG #k :%sX%\n", {"sX"});
    CVariable text;
    text.AddString("hello\r\nQUIT :bye");
    EXPECT_EQ(CallTyped("Inject", text), "<>");
    ASSERT_EQ(m_network.lines.size(), 1u);
    // The recorded line still holds the line break, since the fake window stores it before any
    // cutting. The test therefore makes the cut itself. Starting from none ensures that lineBreak
    // was set by the call.
    ServerLineCut cut = ServerLineCut::none;
    EXPECT_EQ(MakeServerLine(m_network.lines[0].c_str(), &cut), "PRIVMSG #k :hello\r\n");
    EXPECT_EQ(cut, ServerLineCut::lineBreak);
}

TEST_F(InterpreterTest, FunctionsCallOneAnotherAndThemselves)
{
    // Works out to 5 * 4 * 3 * 2 * 1 = 120. The left operand has to be read before the deeper
    // call, which binds iN to a smaller number.
    Define("Fact", "Fact<iN> { if (iN < 2) return 1; return iN * Fact (iN - 1); }", {"iN"});
    CVariable five;
    five.AddInteger(5);
    EXPECT_EQ(CallTyped("Fact", five), "i:120");
    Define("Count", "Count<iN> { iTally++; if (iN > 0) Count (iN - 1); }", {"iN"});
    CVariable three;
    three.AddInteger(3);
    EXPECT_EQ(CallTyped("Count", three), "<>");
    CVariable* count = nullptr;
    int access = 0;
    ASSERT_TRUE(m_module->GetModuleVariables()->GetById(2, &count, &access));
    // Called with 3, the function runs for 3, 2, 1 and 0, so the tally is 4.
    EXPECT_EQ(count->GetInteger(), 4);
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
}

TEST_F(InterpreterTest, RunawayRecursionStopsAtTheNestingLimitWithOneLine)
{
    const std::string limit = std::to_string(ScriptFunction::kMaxNesting);
    // Every level calls itself twice: without stopping the whole chain this would never end.
    Define("Boom", "Boom<iN> { iTally++; Boom iN; Boom iN; }", {"iN"});
    const std::vector<std::string> lines = Type("/Boom 1");
    // One line is the point of this check: if each level reported the error as it unwound, or went
    // on to its second call, there would be far more.
    ASSERT_EQ(lines.size(), 1u) << Join(lines);
    EXPECT_EQ(lines[0], "[Boom] Script functions were called inside one another more than " + limit +
                            " deep; Boom was not run and the script stops.");
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
    // Command lines that call each other stop the same way.
    Define("Ping", "Ping<>\n/Pong\n");
    Define("Pong", "Pong<>\n/Ping\n");
    const std::vector<std::string> again = Type("/Ping");
    ASSERT_EQ(again.size(), 1u) << Join(again);
    // Only the middle of the message is compared, because the name in it is whichever of Ping and
    // Pong met the limit, and that depends on whether the limit is odd or even.
    EXPECT_NE(again[0].find("more than " + limit + " deep"), std::string::npos);
    // The chain's end does not stay in the way of the next script.
    Define("Fine", "Fine<>\n/raw FINE\n");
    m_network.lines.clear();
    EXPECT_EQ(Join(Type("/Fine")), "");
    EXPECT_EQ(Join(m_network.lines), "FINE");
}

// A script waiting in a box lets the loop start others: one of them running away ends its own
// chain, with its own line, and the waiting script goes on once the box is answered.
TEST_F(InterpreterTest, ARunawayStartedWhileAScriptWaitsEndsOnlyItself)
{
    Define("Boom", "Boom<iN> { iTally++; Boom iN; }", {"iN"});
    Define("Ask", "Ask<> { sA = GetString \"Name?\"; sOut = \"asked \" + sA; return sOut; }");
    HeadlessDialogs dialogs;
    std::vector<std::string> during;
    // The handler runs inside the box's own message loop, while Ask is still waiting for GetString
    // to return. The runaway thus starts on top of a script that is already counted as running.
    dialogs.ExpectDialog("Input request", [&](DialogDriver& d) {
        during = Type("/Boom 1");
        d.SetText(1161, "Ann");
        d.Click(IDOK);
    });
    // The text is put together after the box closes, so getting it back shows that Ask went on
    // where it had stopped.
    EXPECT_EQ(CallTyped("Ask"), "s:\"asked Ann\"");
    ASSERT_EQ(during.size(), 1u) << Join(during);
    EXPECT_NE(during[0].find("more than " + std::to_string(ScriptFunction::kMaxNesting) + " deep"), std::string::npos);
    EXPECT_EQ(ModuleString(1), "asked Ann");
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
}

// The pieces StrSplit makes are an array like any other: past the limit the script that asked
// for them ends with the array's own message, and a typed split says it.
TEST_F(InterpreterTest, StrSplitKeepsToTheArrayLimit)
{
    // Lowers the array limit to 10 elements so that a short text is enough to pass it. The setting
    // is static; the results are collected first and the limits put back before anything is
    // checked.
    Interpreter::SetLimitsForTests(10, -1);
    Define("Split", "Split<sX> { asL = StrSplit <\",\", sX>; sOut = \"split\"; return #asL; }", {"sX", "asL"});
    CVariable ten;
    ten.AddString("a,b,c,d,e,f,g,h,i,j");
    CVariable eleven;
    eleven.AddString("a,b,c,d,e,f,g,h,i,j,k");
    const std::string split = CallTyped("Split", ten);
    // The first run left "split" in sOut. It is emptied so that an empty value afterwards means
    // the second run never got past StrSplit.
    SetModuleString(1, "");
    const std::string refused = CallTyped("Split", eleven);
    // Typed, the separator keeps the blank after it.
    const std::vector<std::string> typed = Type("/StrSplit , a, b, c, d, e, f, g, h, i, j, k");
    Interpreter::SetLimitsForTests(-1, -1);
    EXPECT_EQ(split, "i:10");
    EXPECT_EQ(refused, "[Split] An array would grow beyond 10 elements, the most a script may make.");
    EXPECT_EQ(ModuleString(1), "") << "the refused split ended its script";
    // A typed built-in has no script around it, so the message comes without a function name in
    // brackets.
    EXPECT_EQ(typed, std::vector<std::string>{"An array would grow beyond 10 elements, the most a script may make."});
}

// The Pause key reaches a long built-in that a script issued, as it reaches the script's own
// loops.
TEST_F(InterpreterTest, PauseStopsALongBuiltInThatAScriptIssued)
{
    Define("Search", "Search<sX, sY> { sOut = \"before\"; iA = StrFind <sX, sY>; sOut = \"after\"; return iA; }",
           {"sX", "sY", "iA"});
    CVariable arguments;
    // The text is 1048576 times the letter a, and the pattern is 1000 of them followed by b. There
    // is no b in the text, so the search fails late at each starting point and has plenty of work
    // to be interrupted in.
    arguments.AddString(CString(std::string(1 << 20, 'a').c_str()));
    arguments.AddString(CString((std::string(1000, 'a') + "b").c_str()));
    // Far fewer nodes than the search asks about.
    Interpreter::SetEvaluationBudget(1000);
    EXPECT_EQ(CallTyped("Search", arguments), "[Search] " + std::string(Interpreter::kPauseText));
    // Still "before": the stop took effect inside StrFind and not at a later statement. The second
    // call, without a budget, runs the same search to its end and gets -1 for not found.
    EXPECT_EQ(ModuleString(1), "before");
    Interpreter::SetEvaluationBudget(-1);
    EXPECT_EQ(CallTyped("Search", arguments), "i:-1");
    EXPECT_EQ(ModuleString(1), "after");
}

// A running function remembers where it found its variables; a variable deleted, its access
// changed or its module written meanwhile is seen at the next run, and what the script writes
// still marks the module to be saved.
TEST_F(InterpreterTest, WhatARunFoundOfItsVariablesFollowsTheirChanges)
{
    ScriptFunction* f = Define("Bump", "Bump<> { iA++; iTally = iTally + 1; iTally += 0; return <iA, iTally>; }",
                               {"iA"});
    EXPECT_EQ(CallTyped("Bump"), "<i:1, i:1>");
    EXPECT_EQ(CallTyped("Bump"), "<i:2, i:2>");
    MemoryFile saved;
    m_module->Write(saved);
    // Writing the module clears its changed mark. This must hold first, or the check after the
    // next run would prove nothing.
    ASSERT_FALSE(m_module->IsChanged());
    EXPECT_EQ(CallTyped("Bump"), "<i:3, i:3>");
    EXPECT_TRUE(m_module->IsChanged()) << "the new values must reach the file";

    m_module->GetModuleVariables()->SetAccess("iTally", 0);
    EXPECT_EQ(CallTyped("Bump"), "[Bump] Attempt to write to variable iTally, which is read-only from this function.");
    m_module->GetModuleVariables()->SetAccess("iTally", 1);
    // The refused run had already done iA++, making it 4, before its write to iTally failed and
    // left that at 3. This run adds one to each, hence 5 and 4.
    EXPECT_EQ(CallTyped("Bump"), "<i:5, i:4>");

    f->GetLocalVariables()->Remove("iA");
    EXPECT_EQ(CallTyped("Bump"), "[Bump] A required local variable for this function has been deleted.");
    // The new iA gets another id, and the compiled body looks for the old one, so adding the name
    // back does not help. Compiling again would be needed.
    f->AddLocalVariable("iA");
    EXPECT_EQ(CallTyped("Bump"), "[Bump] A required local variable for this function has been deleted.")
        << "a new variable of the same name is another variable";
}

// A variable deleted and added again under its id between runs is a new variable; a table
// replaced by an earlier copy gives the copy's values; two functions share a module variable.
TEST_F(InterpreterTest, EachRunReadsTheVariablesItsTablesHoldNow)
{
    Define("Set", "Set<iX> { iTally = iX; sOut = \"set\"; }", {"iX"});
    Define("Get", "Get<> { iA = iTally; iA++; return <iTally, iA, sOut>; }", {"iA"});
    ScriptFunction* keep = Define("Keep", "Keep<> { iA++; return iA; }", {"iA"});
    CVariable seven;
    seven.AddInteger(7);
    EXPECT_EQ(CallTyped("Set", seven), "<>");
    EXPECT_EQ(CallTyped("Get"), "<i:7, i:8, s:\"set\">");

    VariableDefinitions* module = m_module->GetModuleVariables();
    module->Remove("iTally");
    EXPECT_EQ(CallTyped("Get"), "[Get] A required module-wide variable for this function has been deleted.");
    EXPECT_EQ(CallTyped("Set", seven), "[Set] A required module-wide variable for this function has been deleted.");
    // The variable comes back under its former id 2, so both compiled bodies find it again, now
    // with the starting value 0.
    module->Add("iTally", 2);
    EXPECT_EQ(CallTyped("Get"), "<i:0, i:1, s:\"set\">");

    // This is a copy by value, taken while iTally is 0. Assigning it back later replaces the
    // table's content but not its address, so pointers to the table stay valid, while anything
    // remembered about the variables inside has to be looked up anew.
    const VariableDefinitions earlier = *module;
    EXPECT_EQ(CallTyped("Set", seven), "<>");
    EXPECT_EQ(CallTyped("Get"), "<i:7, i:8, s:\"set\">");
    *module = earlier;
    EXPECT_EQ(CallTyped("Get"), "<i:0, i:1, s:\"set\">");

    // A local keeps its value from one call to the next, until it is made again.
    EXPECT_EQ(CallTyped("Keep"), "i:1");
    EXPECT_EQ(CallTyped("Keep"), "i:2");
    // The id is fetched before the removal because the name can no longer be looked up afterwards.
    // Adding iA under the same id lets the compiled body find it, and counting starts again from
    // 0.
    const int id = keep->GetLocalVariables()->GetIdByName("iA");
    keep->GetLocalVariables()->Remove("iA");
    keep->GetLocalVariables()->Add("iA", id);
    EXPECT_EQ(CallTyped("Keep"), "i:1");
}

// One body run against two module tables in turn reads each table's own variable.
TEST_F(InterpreterTest, OneBodyRunInTwoContextsReadsEachContextsVariables)
{
    ScriptFunction* f = Define("Read", "Read<> { iTally++; return iTally; }", {});
    VariableDefinitions otherTable;
    // The ids have to be the same as in the module's own table, since the body was compiled
    // against those and asks for iTally by id 2.
    otherTable.Add("sOut", 1);
    otherTable.Add("iTally", 2);
    CVariable* tally = nullptr;
    int access = 0;
    ASSERT_TRUE(otherTable.GetById(2, &tally, &access));
    tally->GetComponent(0).num = 40;
    const ScriptContext mine(int(m_module->GetId()), m_module->GetModuleVariables(), "Read", f->GetLocalVariables());
    const ScriptContext other(int(m_module->GetId()), &otherTable, "Read", f->GetLocalVariables());
    // A return statement arrives as a thrown CVariable, so the catch is the normal way out. The
    // text at the end is reached only if the body finishes without returning.
    const auto run = [&f](const ScriptContext& context) {
        EvalResult none;
        try {
            f->GetBody()->Evaluate(context, none, nullptr);
        } catch (const CVariable& value) {
            return Render(value);
        }
        return std::string("no value");
    };
    EXPECT_EQ(run(mine), "i:1");
    // The runs alternate on purpose. A body that kept the place found in the first table would
    // answer 2 here, not 40 + 1 = 41.
    EXPECT_EQ(run(other), "i:41");
    EXPECT_EQ(run(mine), "i:2");
    EXPECT_EQ(run(other), "i:42");
    EXPECT_TRUE(otherTable.IsChanged());
}

// Each level of a recursion reads what the levels below it left, in the order it asks.
TEST_F(InterpreterTest, ARecursiveFunctionReadsWhatTheDeeperCallsLeft)
{
    Define("Depth", "Depth<iN> { iTally++; if (iN > 0) { iA = Depth (iN - 1); iA++; return iA + iN * 0; } return 0; }",
           {"iN", "iA"});
    CVariable three;
    three.AddInteger(3);
    // The call with 0 returns 0, and each of the three levels above adds one, giving 3. The term
    // iN * 0 adds nothing, but makes each level read iN after the deeper calls have bound it.
    EXPECT_EQ(CallTyped("Depth", three), "i:3");
    EXPECT_EQ(CallTyped("Depth", three), "i:3");
    CVariable* tally = nullptr;
    int access = 0;
    ASSERT_TRUE(m_module->GetModuleVariables()->GetById(2, &tally, &access));
    // Each call with 3 runs the function four times, and there were two calls, so the tally is 8.
    EXPECT_EQ(tally->GetInteger(), 8);
}

// A global of another module: removed, added again, and gone with its module.
TEST_F(InterpreterTest, AnotherModulesGlobalRemovedBetweenRunsIsReported)
{
    ScriptModule* other = m_modules.CreateModule("Other.KestrinModule");
    // The 40 is the variable's id, not its value: the variable starts at 0, which is why iShared +
    // 1 gives 1. Adding it again under the same id later makes the compiled body work again.
    other->GetGlobalVariables()->Add("iShared", 40);
    Define("Use", "Use<> return iShared + 1;", {});
    EXPECT_EQ(CallTyped("Use"), "i:1");
    other->GetGlobalVariables()->Remove("iShared");
    EXPECT_EQ(CallTyped("Use"), "[Use] A required global variable for this script function has been deleted.");
    other->GetGlobalVariables()->Add("iShared", 40);
    EXPECT_EQ(CallTyped("Use"), "i:1");
    // The module was created after the fixture's own, so it is the last in the list. With the
    // module gone the script gets a different message from the one for a deleted variable.
    ASSERT_TRUE(m_modules.Uninstall(m_modules.GetCount() - 1));
    EXPECT_EQ(CallTyped("Use"), "[Use] A module containing a required global variable for this script function has "
                                "been removed from the system.");
}

// An element is read from the array as it was before its index was worked out: a call in the
// index that changes the array is not seen, a computed index without one reads the array as is.
TEST_F(InterpreterTest, AnIndexThatCallsAFunctionReadsTheArrayAsItWasBefore)
{
    m_module->GetModuleVariables()->Add("aiM", 3);
    Define("Change", "Change<iX> { aiM[0] = 5; aiM[1] = 6; return iX; }", {"iX"});
    Define("Read", "Read<> { clear aiM; aiM[0] = 1; return <aiM[Change 0], aiM[0 + 0], aiM[#aiM - 1]>; }", {});
    // The first element is read from the array as it was before Change ran, so it is 1. The other
    // two see what Change left: index 0 + 0 gives 5, and #aiM - 1 is 2 - 1 = 1, which gives 6.
    EXPECT_EQ(CallTyped("Read"), "<i:1, i:5, i:6>");
    Define("Past", "Past<> { clear aiM; aiM[0] = 1; return aiM[Change 1]; }", {});
    // By the time the index is known Change has given the array a second element, but the read
    // uses the one-element array from before, so index 1 is out of range.
    EXPECT_EQ(CallTyped("Past"), "[Past] Array [] index is out of range (greater than the number of items "
                                 "available-1).");
}

TEST_F(InterpreterTest, TheCounterFallsBackWhenSomethingElseIsThrown)
{
    // A sink that throws something no script error is: the count must still go down.
    class ThrowingSink : public COutputBuffer {
    public:
        void Write(CellText) override { throw std::runtime_error("sink failed"); }
    };
    ThrowingSink sink;
    // The division by zero is there to make the interpreter write an error line, and that write is
    // what throws.
    Define("Bad", "Bad<> iA = 1 / 0;");
    CVariable arguments[2];
    arguments[1].SetText("");
    CVariable result;
    EXPECT_THROW(m_processor.Dispatch("Bad", arguments, "", "", &sink, &result), std::runtime_error);
    // A level left counted here would stay counted for later scripts and bring the nesting limit
    // closer each time.
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
}

TEST_F(InterpreterTest, PauseEndsAnEndlessLoop)
{
    Define("Spin", "Spin<> while (1) iA++;");
    std::atomic<bool> done{false};
    // The script blocks this thread, so the key has to be pressed from another one. The wait gives
    // the loop time to start, and the key stays down until the script has ended, so a check made
    // at intervals cannot miss it.
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        HeadlessDisplay::Active()->KeyDown(VK_PAUSE);
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        HeadlessDisplay::Active()->KeyUp(VK_PAUSE);
    });
    const std::vector<std::string> lines = Type("/Spin");
    done = true;
    // The thread uses done by reference and releases the key last, so it must be finished before
    // done goes away and before another test looks at the keyboard.
    presser.join();
    EXPECT_EQ(Join(lines), "[Spin] User aborted script with Pause key.");
    EXPECT_EQ(ScriptFunction::NestingDepth(), 0);
}

// After five seconds the tip is shown once; its loop serves what waits (here a line for the
// server), and the Pause key pressed meanwhile ends the script once it is confirmed.
TEST_F(InterpreterTest, ALongRunShowsTheTipOnceAndPauseThenEndsIt)
{
    // With the clock frozen, the five seconds pass when the test advances it and not because the
    // machine is slow.
    ClockForTests::Freeze(1000000);
    HeadlessDialogs dialogs;
    bool served = false;
    dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        // Checked while the box is still open, to show that the box's loop delivered the waiting
        // line and not something that ran after the script.
        served = !m_network.lines.empty() && m_network.lines[0] == "PING :waiting";
        // Long after: the tip stays away for the hour.
        ClockForTests::Advance(60000);
        HeadlessDisplay::Active()->KeyDown(VK_PAUSE);
        d.Click(IDOK);
    });
    Define("Spin", "Spin<> while (1) iA++;");
    // The handle is copied here so that the other thread does not touch the window object. The
    // posted string is allocated on the heap because the message is handled after the post has
    // returned.
    const HWND network = m_network.m_hWnd;
    std::thread clock([network] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::PostMessage(network, UM_SendLine, 0, reinterpret_cast<LPARAM>(new CString("PING :waiting")));
        ClockForTests::Advance(5001);
    });
    const std::vector<std::string> lines = Type("/Spin");
    clock.join();
    // The handler pressed the key and left it down, so it is released here once the script has
    // ended. The clock is released only after the thread that advances it has been joined.
    HeadlessDisplay::Active()->KeyUp(VK_PAUSE);
    ClockForTests::Release();
    EXPECT_EQ(Join(lines), "[Spin] User aborted script with Pause key.");
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    // The first sentence is 62 characters long, full stop included; what follows it in the box is
    // not compared.
    EXPECT_EQ(dialogs.Dialogs()[0].Control(1004)->text.Left(62),
              "The script currently running appears to be taking a long time.");
    EXPECT_TRUE(served);
}

// The editor may compile a function again while it runs (from the tip's loop): the running
// call goes on with the body it started with.
TEST_F(InterpreterTest, CompilingAgainWhileTheFunctionRunsKeepsItsBodyAlive)
{
    ClockForTests::Freeze(1000000);
    HeadlessDialogs dialogs;
    // The loop ends only when iTally changes, and nothing in the script changes it. The handler
    // does so below, so the assignment of "old" runs after the new body has been installed.
    ScriptFunction* spin = Define("Spin", "Spin<> { while (iTally == 0) iA++; sOut = \"old\"; }");
    dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        CVariable* tally = nullptr;
        int access = 0;
        ASSERT_TRUE(m_module->GetModuleVariables()->GetById(2, &tally, &access));
        tally->GetComponent(0).num = 1;
        // Compiled by hand rather than with Define, which would add a function to the module; here
        // the tree has to replace the one in the function that is running.
        ScriptContext context(int(m_module->GetId()), m_module->GetModuleVariables(), "Spin",
                              spin->GetLocalVariables());
        CString message;
        int position = 0;
        std::unique_ptr<ParseTree> tree;
        EXPECT_TRUE(m_grammar.Compile("Spin<> sOut = \"new\";", &context, message, position, tree));
        spin->SetCompiled(std::move(tree));
        d.Click(IDOK);
    });
    std::thread clock([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ClockForTests::Advance(5001);
    });
    const std::vector<std::string> lines = Type("/Spin");
    clock.join();
    ClockForTests::Release();
    EXPECT_EQ(Join(lines), "");
    ASSERT_EQ(dialogs.Dialogs().size(), 1u) << "the loop ended before the tip";
    // The running call finished with the body it had started. The next call, below, picks up the
    // new tree and writes "new".
    EXPECT_EQ(ModuleString(1), "old");
    EXPECT_EQ(Join(Type("/Spin")), "");
    EXPECT_EQ(ModuleString(1), "new");
}

TEST_F(InterpreterTest, AStringCannotGrowWithoutBound)
{
    // Doubling a single character 24 times gives 2 to the power of 24 = 16777216, exactly the
    // limit, so the next doubling is refused. Grow uses += and Double uses +, to cover both ways
    // of joining strings.
    Define("Grow", "Grow<> { sA = \"x\"; while (1) sA += sA; }");
    EXPECT_EQ(Join(Type("/Grow")),
              "[Grow] A string would grow beyond 16777216 characters, the most a script may make.");
    Define("Double", "Double<> { sA = \"x\"; while (1) sA = sA + sA; }");
    EXPECT_EQ(Join(Type("/Double")),
              "[Double] A string would grow beyond 16777216 characters, the most a script may make.");
    Define("Wide", "Wide<> { asL[0] = \"x\"; while (1) asL += asL; }");
    // The array doubles from one element to 524288; the next step would make 1048576, which is
    // above 1000001.
    EXPECT_EQ(Join(Type("/Wide")), "[Wide] An array would grow beyond 1000001 elements, the most a script may make.");
}

// A global that is writable within its module ("[ModW]") is read-only to every other module.
TEST_F(InterpreterTest, AnotherModulesGlobalWritableInItsModuleIsReadOnly)
{
    m_module->GetGlobalVariables()->Add("iShared", 40);
    Define("Own", "Own<> { iShared = 5; return iShared; }", {});
    ScriptModule* other = m_modules.CreateModule("Other.KestrinModule");
    // Define works on the fixture's own module, so this function is added and compiled by hand in
    // the other one.
    ScriptFunction* f = other->AddFunction("Foreign");
    ScriptContext context(int(other->GetId()), other->GetModuleVariables(), "Foreign", f->GetLocalVariables());
    CString message;
    int position = 0;
    std::unique_ptr<ParseTree> tree;
    // Compiling succeeds although the write is not allowed: access is checked when the statement
    // runs, so the refusal shows up as a runtime error below.
    ASSERT_TRUE(m_grammar.Compile("Foreign<> { iShared = 7; }", &context, message, position, tree)) << message.c_str();
    f->SetCompiled(std::move(tree));
    EXPECT_EQ(CallTyped("Own"), "i:5");
    EXPECT_EQ(CallTyped("Foreign"), "[Foreign] Attempt to write to variable iShared, which is read-only from this "
                                    "function.");
    EXPECT_EQ(CallTyped("Own"), "i:5");
}

// Other callers (plug-in hosts) run a tree directly: a return comes back as a thrown value.
TEST_F(InterpreterTest, EvaluateThrowsTheReturnedValue)
{
    ScriptFunction* f = Define("Direct", "Direct<iX> return iX + 1;", {"iX"});
    ScriptContext context(int(m_module->GetId()), m_module->GetModuleVariables(), "Direct", f->GetLocalVariables());
    // The signature comes from the parameter list in the tree, so a host can learn what to pass
    // without running the function.
    EXPECT_EQ(f->GetBody()->GetParameterSignature(context, nullptr), "i");
    EvalResult arguments;
    arguments.SetInteger(41);
    try {
        f->GetBody()->Evaluate(context, arguments, nullptr);
        // Reached only if Evaluate comes back normally, which would mean that the return value was
        // lost. With 41 as the argument, the catch below expects 42.
        ADD_FAILURE() << "no value thrown";
    } catch (const CVariable& value) {
        EXPECT_EQ(Render(value), "i:42");
    }
}

TEST_F(InterpreterTest, SignaturesAndTypeStringsConvert)
{
    EXPECT_EQ(EvalResult::TypeToSignature("siasaiaf"), "siSIF");
    EXPECT_EQ(EvalResult::SignatureToType("siSIFf"), "siasaiaff");
    EXPECT_EQ(EvalResult::TypeToSignature(""), "");
    EvalResult a;
    a.SetInteger(1);
    EvalResult b;
    b.SetString("x");
    try {
        // The mismatch is thrown as a CString, not as a std::exception, so a caller has to catch
        // that type. The text names the left type first.
        a.RequireSameType(b);
        ADD_FAILURE() << "no error";
    } catch (const CString& error) {
        EXPECT_EQ(error, "The types i and s do not match.");
    }
}

}  // namespace
