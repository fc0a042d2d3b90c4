/*
 * Executes a parsed script by walking its tree. Run enters Eval, which picks the action by each
 * node's rule number and hands values on in the caller's EvalResult; its bool result says that a
 * return statement ran, which makes loops and lists stop. Work on lone integers is first tried on
 * short paths (LoneInteger, AssignInPlace, IncrementInPlace), which fall back to the general
 * methods and note the failure in the node. Script errors are thrown as CString texts. The
 * countdown, budget, limits and stack floor are file-level state shared by nested runs.
 */
#include "script/Interpreter.h"

#include "base/Clock.h"
#include "commands/CommandProcessor.h"
#include "core/ReportBug.h"
#include "script/ParseTree.h"
#include "script/ScriptChain.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/VariableDefinitions.h"
#include "ui/Keyboard.h"
#include "ui/WinApp.h"
#include "windows/OneShotDialog.h"

#include <cstdint>
#include <utility>

const char* const Interpreter::kPauseText = "User aborted script with Pause key.";

namespace {

// The Pause key, the clock and the test budget are looked at once per this
// many nodes, which keeps them out of the cost of each node.
constexpr int kCheckInterval = 256;
// How much of the GUI thread's stack (8 MB) a script, with everything it
// calls, may take; deeper nesting is a script error instead of a crash. The
// sanitized test build takes about 22 KB for each nested function call.
constexpr uintptr_t kStackBudget = 6u << 20;
// Milliseconds, as GetTickCount64 counts: the tip comes after 5 seconds and is then held back for
// an hour.
constexpr long long kTipAfter = 5000;
constexpr long long kTipQuiet = 3600000;
constexpr UINT kLongRunTip = 61235;

// Starts at 1 so that the first node counted reaches zero and makes a check at once.
int g_countdown = 1;
// Negative means that no budget applies.
long long g_budget = -1;
long long g_runStart = 0;
int g_running = 0;
// The lowest stack address a script may reach; Enter compares its own frame with it, as the stack
// grows downward.
uintptr_t g_stackFloor = 0;
int g_maxElements = Interpreter::kMaxElements;
int g_maxString = Interpreter::kMaxString;

// The values pick the row of kTruthErrors, so the two must keep the same order.
enum Statement { stmtIf, stmtFor, stmtDo, stmtWhile };

// The first text of a row is for a wrong number of components, the second for a wrong type.
const char* const kTruthErrors[][2] = {
    {"Expression in if statement must return only a single component.",
     "Expression in if statement must be of type i or s."},
    {"Expression in for loop must return only a single component.", "Expression in for loop must be of type i or s."},
    {"Expression in do-while loop must return only a single component.",
     "Expression in do-while loop must be of type i or s."},
    {"Expression in while loop must return only a single component.",
     "Expression in while loop must be of type i or s."},
};

const char* const kComponentIndexType = "Component indices (within <>) must be of integer type.";
const char* const kComponentRange = "Component <> index is out of range (less than zero or greater than the number of "
                                    "subcomponents available-1).";
const char* const kArrayIndexType = "Array indices (within []) must be of integer type.";
const char* const kArrayBelowZero = "Array [] index is out of range (less than zero).";
const char* const kBindMismatch =
    "Variable assignment, in parameters or regular <> assignment, failed because the types did not match.";

// A call with a text alone picks this overload and not the template, so percent signs in the text
// are kept as they are. The message about % in IrcCommand depends on that.
[[noreturn]] void Fail(const char* text)
{
    throw CString(text);
}

template <typename... Args>
[[noreturn]] void Fail(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    throw text;
}

bool IsArrayLetter(char ch)
{
    return ch >= 'A' && ch <= 'Z';
}

char Lower(char ch)
{
    return IsArrayLetter(ch) ? char(ch - 'A' + 'a') : ch;
}

// Two's-complement arithmetic, as the scripts have always had it.
int Add(int a, int b) { return int(unsigned(a) + unsigned(b)); }
int Subtract(int a, int b) { return int(unsigned(a) - unsigned(b)); }
int Multiply(int a, int b) { return int(unsigned(a) * unsigned(b)); }
// The only arithmetic here that can fail: a zero divisor throws a script error.
int Divide(int a, int b)
{
    if (b == 0)
        Fail("Attempt to divide by zero.");
    // Dividing the lowest int by -1 overflows, which traps on x86. Negating as unsigned gives
    // -2147483648 again, in line with the other operations.
    if (b == -1)
        return int(0u - unsigned(a));
    return a / b;
}

CString Decimal(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

// Leading white space and a sign, then the digits up to the first other character; 0 without one.
int LeadingInteger(const CString& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // Unsigned, so that too many digits wrap instead of overflowing: "12ab" gives 12, "-7" gives
    // -7 and "4294967297" gives 1.
    unsigned value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + unsigned(*p - '0');
    return int(negative ? 0u - value : value);
}

// Called before the text grows. The length is a long long so that the sum of two lengths cannot
// overflow on its way to the comparison.
void CheckStringLength(long long length)
{
    if (length > g_maxString)
        Fail("A string would grow beyond %d characters, the most a script may make.", g_maxString);
}

void CheckArrayLength(long long count)
{
    if (count > g_maxElements)
        throw Interpreter::TooManyElements();
}

// One component of a record, for reading.
struct Source {
    // The pointers borrow from the EvalResult that SourceOf was given, so a Source may be used
    // only until that record changes or ends.
    char letter;
    int num;
    const CString* text;             // the string or function name of a single value
    const VariableComponent* whole;  // null for a record's lone scalar
};

Source SourceOf(EvalResult& r, int j)
{
    // A scalar record has one component, so j is not looked at; callers stay within Count().
    if (r.scalar)
        return {r.signature[0], r.num, &r.str, nullptr};
    const VariableComponent& c = r.value.GetComponent(j);
    return {r.signature[j], c.num, c.kind == kindFunction ? &c.func : &c.str, &c};
}

// The caller must have checked that the record is a single integer.
int IntegerOf(EvalResult& r)
{
    return r.scalar ? r.num : r.value.GetComponent(0).num;
}

// Array elements. Writing past the end first fills the gap, so that every
// element reads as a value of the array's type.
template <typename T>
void SetElement(vec<T>& items, int index, const T& value, const T& empty)
{
    // The index plus one is the length the array will have. Writing index 9 into an array of 3
    // adds empty elements 3 to 8 and then sets 9.
    CheckArrayLength(static_cast<long long>(index) + 1);
    while (items.GetCount() < index)
        items.Add(empty);
    items.Set(index, value);
}

CString StringElement(const vec<CString>& items, int index)
{
    // A null slot reads as the empty text, and as 0 in IntegerElement, so scripts never meet a
    // missing element.
    return items.IsNull(index) ? CString() : items.GetAt(index);
}

int IntegerElement(const vec<int>& items, int index)
{
    return items.IsNull(index) ? 0 : items.GetAt(index);
}

// String arrays and function-name arrays hold the same element type in different members; the kind
// decides which member is live.
vec<CString>& TextItems(VariableComponent& c)
{
    return c.kind == kindFunctionArray ? c.funcs : c.strs;
}

int ArrayCount(const VariableComponent& c)
{
    switch (c.kind) {
    case kindStringArray: return c.strs.GetCount();
    case kindIntegerArray: return c.nums.GetCount();
    case kindFunctionArray: return c.funcs.GetCount();
    default: return 0;
    }
}

template <typename T>
void AppendItems(vec<T>& to, const vec<T>& from, const T& empty)
{
    // The count is taken and the total checked before the first Add, so an append that is refused
    // leaves the target as it was.
    const int n = from.GetCount();
    CheckArrayLength(static_cast<long long>(to.GetCount()) + n);
    for (int i = 0; i < n; ++i)
        to.Add(from.IsNull(i) ? empty : from.GetAt(i));
}

void AppendArray(VariableComponent& to, const VariableComponent& from)
{
    // Both components must be of the same kind. Assign and Binary compare the signatures before
    // they get here.
    switch (to.kind) {
    case kindStringArray: AppendItems(to.strs, from.strs, CString()); break;
    case kindIntegerArray: AppendItems(to.nums, from.nums, 0); break;
    case kindFunctionArray: AppendItems(to.funcs, from.funcs, CString()); break;
    default: ReportBug("ParseTree", 1605); break;
    }
}

template <typename T>
void Truncate(vec<T>& items, int keep)
{
    // A negative keep comes from the clear operator without a number and empties the array in one
    // step.
    if (keep < 0)
        items.Assign(vec<T>());
    // The second test ends the loop for a negative keep, where a count of 0 is still greater than
    // -1.
    while (items.GetCount() > keep && items.GetCount() > 0)
        items.Remove(items.GetCount() - 1);
}

// The record takes one component on its own.
void FromComponent(EvalResult& r, const VariableComponent& c, char letter)
{
    // Single values go into the record's scalar form, which needs no component list; an array
    // becomes a value of one component.
    switch (letter) {
    case 'i': r.SetInteger(c.num); return;
    case 's': r.SetString(c.str); return;
    case 'f': r.SetFunction(c.func); return;
    default: {
        CVariable one;
        one.AddComponent();
        one.GetComponent(0) = c;
        r.SetValue(std::move(one), CString(letter));
        return;
    }
    }
}

// The place a record designates: the target's component i, or the element
// when the place is one.
VariableComponent& PlaceComponent(EvalResult& p, int i)
{
    // The offset is where a component place begins: for v<2> it is 2 and i is 0, while for a whole
    // variable it is 0 and i runs over all components. An element place lies inside one component,
    // so i plays no part.
    return p.target->GetComponent(p.arrayIndex >= 0 ? p.componentOffset : p.componentOffset + i);
}

int ReadInteger(EvalResult& p, int i)
{
    VariableComponent& c = PlaceComponent(p, i);
    return p.arrayIndex >= 0 ? IntegerElement(c.nums, p.arrayIndex) : c.num;
}

void WriteInteger(EvalResult& p, int i, int value)
{
    VariableComponent& c = PlaceComponent(p, i);
    // An element write goes through SetElement, which extends the array when the index lies past
    // its end.
    if (p.arrayIndex >= 0)
        SetElement(c.nums, p.arrayIndex, value, 0);
    else
        c.num = value;
}

// A string or function-name place (the letter says which).
void WriteText(EvalResult& p, int i, const CString& text)
{
    VariableComponent& c = PlaceComponent(p, i);
    if (p.arrayIndex >= 0)
        SetElement(TextItems(c), p.arrayIndex, text, CString());
    else if (c.kind == kindFunction)
        c.func = text;
    else
        c.str = text;
}

// Plain "=" of count components of v, from its component first on, to p.
void StorePlain(EvalResult& p, EvalResult& v, int first, int count)
{
    // Equal types are copied and single values are converted where possible: 5 stored in a string
    // place becomes "5", and "12ab" stored in an integer place becomes 12. The components are
    // written in turn, so a type that cannot be converted throws after the ones before it were
    // stored.
    for (int i = 0; i < count; ++i) {
        const char pl = p.signature[i];
        const Source s = SourceOf(v, first + i);
        if (pl == s.letter) {
            // The whole component exists here, because a scalar record never carries an array
            // letter.
            if (IsArrayLetter(pl))
                PlaceComponent(p, i) = *s.whole;
            else if (pl == 'i')
                WriteInteger(p, i, s.num);
            else
                WriteText(p, i, *s.text);
        } else if (pl == 's' && s.letter == 'i') {
            WriteText(p, i, Decimal(s.num));
        } else if (pl == 'i' && s.letter == 's') {
            WriteInteger(p, i, LeadingInteger(*s.text));
        } else if ((pl == 's' && s.letter == 'f') || (pl == 'f' && s.letter == 's')) {
            WriteText(p, i, *s.text);
        } else {
            Fail("Attempt to set a variable of type %s to a value of type %s; but can't convert between those types.",
                 EvalResult::SignatureToType(p.signature), EvalResult::SignatureToType(v.signature));
        }
    }
}

// Expects equal signatures, which Assign has checked, so component i of the value fits component i
// of the place.
void StorePlusEquals(EvalResult& p, EvalResult& v)
{
    for (int i = 0; i < p.Count(); ++i) {
        const char pl = p.signature[i];
        const Source s = SourceOf(v, i);
        if (IsArrayLetter(pl)) {
            AppendArray(PlaceComponent(p, i), *s.whole);
        } else if (pl == 'i') {
            WriteInteger(p, i, Add(ReadInteger(p, i), s.num));
        } else if (pl == 's') {
            VariableComponent& c = PlaceComponent(p, i);
            if (p.arrayIndex >= 0) {
                // The element is read, extended and set again, so a place past the end still goes
                // through the gap filling of SetElement.
                CString text = StringElement(c.strs, p.arrayIndex);
                CheckStringLength(static_cast<long long>(text.GetLength()) + s.text->GetLength());
                text += *s.text;
                SetElement(c.strs, p.arrayIndex, text, CString());
            } else {
                CheckStringLength(static_cast<long long>(c.str.GetLength()) + s.text->GetLength());
                c.str += *s.text;
            }
        } else {
            Fail("Attempt to use arithmetic (+=) on function values.");
        }
    }
}

// The record's whole value as a place for nothing: a computed result.
void BinaryAcrossComponents(int op, EvalResult& left, EvalResult& right)
{
    // Value() brings both sides into component form, whichever form they came in. The signatures
    // must be equal, since the right side is indexed by the left side's count.
    CVariable& a = left.Value();
    CVariable& b = right.Value();
    CVariable out;
    for (int i = 0; i < a.GetCount(); ++i) {
        const VariableComponent& x = a.GetComponent(i);
        const VariableComponent& y = b.GetComponent(i);
        out.AddComponent();
        VariableComponent& z = out.GetComponent(i);
        // The result starts as a copy of the left component, which gives it the right kind; the
        // operator then changes it.
        z = x;
        switch (op) {
        // Here 49 is +, 50 is -, 51 is / and 52 is *. The assignment operators run in another
        // order, with *= at 59 before /= at 60.
        case 49:
            switch (x.kind) {
            case kindInteger: z.num = Add(x.num, y.num); break;
            case kindString:
                CheckStringLength(static_cast<long long>(x.str.GetLength()) + y.str.GetLength());
                z.str += y.str;
                break;
            case kindFunction: Fail("Attempt to use arithmetic (+) on function values.");
            default: AppendArray(z, y); break;
            }
            break;
        case 50: z.num = Subtract(x.num, y.num); break;
        case 51: z.num = Divide(x.num, y.num); break;
        case 52: z.num = Multiply(x.num, y.num); break;
        default: ReportBug("ParseTree", 1275); break;
        }
    }
    left.SetValue(std::move(out), left.signature);
}

const char* ComparisonName(int op)
{
    switch (op) {
    case 45: return "<";
    case 46: return ">";
    case 47: return "<=";
    default: return ">=";
    }
}

// Keeps the count of running interpreters and where the stack may end.
class RunScope {
public:
    RunScope()
    {
        // Only the outermost run sets the floor, measured from its own frame, so nested runs share
        // one stack budget instead of each getting a new one.
        if (g_running++ == 0) {
            g_stackFloor = reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - kStackBudget;
            ScriptChain::ResetLoose();
        }
    }
    // As a destructor this also runs when a script error is thrown, so the count stays right.
    ~RunScope() { --g_running; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};

}  // namespace

// The two tables are looked up once; Find compares them with the table noted in a node to tell
// whether the note belongs to this run.
Interpreter::Interpreter(const ScriptContext& context, COutputBuffer* output)
    : m_context(context), m_output(output), m_locals(context.TableOf(placeLocal)),
      m_moduleVariables(context.TableOf(placeModule))
{
}

// Restarts the clock that Checkpoint reads for the tip. The countdown of 1 brings the next check
// at the very next node.
void Interpreter::MarkRunStart()
{
    g_runStart = static_cast<long long>(GetTickCount64());
    g_countdown = 1;
}

// The budget is used up in steps of 256 nodes, so it is coarse: 0 stops at the first check and 256
// at the second.
void Interpreter::SetEvaluationBudget(long long nodes)
{
    g_budget = nodes;
    g_countdown = 1;
}

void Interpreter::SetLimitsForTests(int elements, int stringLength)
{
    // A negative argument puts the normal limit back.
    g_maxElements = elements < 0 ? kMaxElements : elements;
    g_maxString = stringLength < 0 ? kMaxString : stringLength;
}


bool Interpreter::Run(const ParseTree& node, EvalResult& result)
{
    // Must exist before Eval, whose first step compares the stack with the floor set here.
    RunScope scope;

    return Eval(node, result);
}

// Evaluates only the places of the parameter list, not the body. Places for a string and an
// integer give "si".
CString Interpreter::ParameterSignature(const ParseTree& root)
{
    RunScope scope;
    if (root.rule != 0 || root.GetChildCount() != 2) {
        ReportBug("ParseTree", 1975);
        return CString();
    }
    const ParseTree& parameters = root.GetChild(0);
    // Without a parameter list the signature is empty.
    if (parameters.rule != 1)
        return CString();
    CString signature;
    // The list is a chain: a node of rule 3 has a place first and the rest of the list second, and
    // a node of rule 2 is the last one.
    for (const ParseTree* p = &parameters.GetChild(0);; p = &p->GetChild(1)) {
        EvalResult place;
        Eval(p->GetChild(0), place);
        signature += place.signature;
        if (p->rule != 3)
            break;
    }
    return signature;
}

int Interpreter::ElementLimit()
{
    return g_maxElements;
}

CString Interpreter::TooManyElements()
{
    CString text;
    text.Format("An array would grow beyond %d elements, the most a script may make.", g_maxElements);
    return text;
}

// The Pause key, or the end of a test's budget.
bool Interpreter::PauseAsked()
{
    if (g_budget >= 0) {
        // The whole interval is charged at each check. Once below zero the budget counts as
        // absent, so it stops a run one time only.
        g_budget -= kCheckInterval;
        if (g_budget < 0)
            return true;
    }
    // The high bit of the key state, which makes the value negative, means that the key is down
    // now.
    return GetAsyncKeyState(VK_PAUSE) < 0;
}

bool Interpreter::PauseStopsCommand(COutputBuffer* commandSink)
{
    // The chain is asked first because PauseAsked uses up budget, which must not happen when there
    // is nothing to stop.
    if (!ScriptChain::Continues(commandSink) || !PauseAsked())
        return false;
    ScriptChain::Fail(commandSink, kPauseText);
    return true;
}

void Interpreter::Checkpoint()
{
    // Set again before anything can throw, so the next run starts with a full interval.
    g_countdown = kCheckInterval;
    if (PauseAsked())
        throw CString(kPauseText);
    const long long now = static_cast<long long>(GetTickCount64());
    const long long elapsed = now - g_runStart;
    // The upper bound rules out a start mark an hour or more old, such as the initial 0 when the
    // system has been up that long.
    if (elapsed > kTipAfter && elapsed < kTipQuiet) {
        // Moves the start an hour ahead, so elapsed is negative until then. This is done before
        // the dialog opens, so a script that runs during its modal loop does not open a second
        // one.
        g_runStart = now + kTipQuiet;
        // A modal loop: the connection goes on being served while the tip is up.
        COneShotDialog tip(kLongRunTip, AfxGetMainWnd());
        tip.DoModal();
    }
}

// Nodes that nest nothing are counted without the stack test, several at a time where they are
// known together (the count is one chain of writes through every step).
inline void Interpreter::Tick(int nodes)
{
    // Several nodes can be taken off at once and step over zero, hence the test for zero or less.
    g_countdown -= nodes;
    if (g_countdown <= 0)
        Checkpoint();
}

inline void Interpreter::Enter(int nodes)
{
    Tick(nodes);
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < g_stackFloor) {
        // The chain is marked as aborted and a type of its own is thrown, not the CString of an
        // ordinary script error.
        ScriptChain::Abort("Script functions or expressions are nested too deeply to go on; the script stops.");
        throw ScriptChainAborted{};
    }
}

// A local or module-wide variable is looked up once and then remembered in the node, for as long
// as no table has changed; the table is marked changed as a lookup would.
[[gnu::always_inline]] inline CVariable* Interpreter::Find(const ParseTree& node, int* access)
{
    // The note holds only if no table has changed since and it was made for the same table. The
    // second test matters when a function calls itself: the node is the same, but the locals are
    // others.
    ParseTree::RunNotes& notes = node.notes;
    // Only a local or module-wide place is ever noted.
    if (notes.table && notes.generation == VariableDefinitions::Generation() &&
        notes.table == (node.place == placeLocal ? m_locals : m_moduleVariables)) {
        notes.table->MarkChanged();
        *access = notes.access;
        return notes.value;
    }
    VariableDefinitions* table = m_context.TableOf(node.place);
    CVariable* value = m_context.GetVariable(node.place, node.index, access);
    if (table) {
        // Read after the lookup, so a change that the lookup itself makes is already included and
        // does not spoil the note at once.
        notes.generation = VariableDefinitions::Generation();
        notes.table = table;
        notes.value = value;
        notes.access = *access;
    }
    return value;
}

namespace {

// 1 for a number or variable, which LoneIntegerLeaf reads without counting it.
inline int Leaves(const ParseTree& node)
{
    return node.rule == 34 || node.rule == 35;
}

}  // namespace

// A number or variable is read here, counted by the caller (Leaves); anything else goes to
// LoneInteger, which counts its own nodes.
[[gnu::always_inline]] inline bool Interpreter::LoneIntegerLeaf(const ParseTree& node, int& out)
{
    if (node.rule == 35) {
        out = node.number;
        return true;
    }
    // Anything but a number or a variable still untried is passed on; a noted node comes back from
    // LoneInteger with false at once.
    if (node.rule != 34 || node.notes.notInteger)
        return LoneInteger(node, out);
    int access = 0;
    const CVariable* v = Find(node, &access);
    if (v->GetCount() == 1) {
        const VariableComponent& c = v->GetComponent(0);
        if (c.kind == kindInteger) {
            out = c.num;
            return true;
        }
    }
    // Nothing here clears the note. A variable that holds an integer later is still read by the
    // general path, with the same result but more slowly.
    node.notes.notInteger = true;
    return false;
}

// Evaluates, without a record, an expression made only of numbers, variables holding a lone
// integer and the operators on them. False when the expression is not of that kind: it then
// has changed nothing (such an expression only reads), so the general path evaluates it afresh,
// and the node is noted so that it is not tried again.
bool Interpreter::LoneInteger(const ParseTree& node, int& out)
{
    // A false result leaves out without meaning, and the caller has to evaluate the node again
    // through the general path.
    if (node.notes.notInteger)
        return false;
    switch (node.rule) {
    case 34:
    case 35:
        // A leaf reached from here has no operator above it that counted it, so it is counted now.
        Tick();
        return LoneIntegerLeaf(node, out);
    case 29:
        Enter();
        if (LoneInteger(node.GetChild(0), out))
            return true;
        break;
    case 28:
        Enter();
        if (LoneInteger(node.GetChild(1), out)) {
            // Rule 63 is the minus sign and gives 0 - 5 = -5 for 5; the other operator is !, which
            // gives 0 for 5 and 1 for 0.
            out = node.GetChild(0).rule == 63 ? Subtract(0, out) : out == 0;
            return true;
        }
        break;
    case 26: {
        // Counts this node and those operands that are leaves. For a + 1 that makes 3; for (a * b)
        // + 1 it makes 2, and the bracketed part counts itself.
        Enter(1 + Leaves(node.GetChild(0)) + Leaves(node.GetChild(2)));
        const int op = node.GetChild(1).rule;
        int left = 0;
        if (op < 43 || op > 54 || !LoneIntegerLeaf(node.GetChild(0), left))
            break;
        // 3 || x gives 3 and 0 && x gives 0, both without reading x, while 0 || 7 goes on to the
        // right side and gives 7.
        if (op == 53 || op == 54) {
            // || and && give the side that decided, as it is.
            if ((op == 53) != (left == 0)) {
                out = left;
                return true;
            }
            if (LoneIntegerLeaf(node.GetChild(2), out))
                return true;
            break;
        }
        int right = 0;
        if (!LoneIntegerLeaf(node.GetChild(2), right))
            break;
        switch (op) {
        case 43: out = left == right; break;
        case 44: out = left != right; break;
        case 45: out = left < right; break;
        case 46: out = left > right; break;
        case 47: out = left <= right; break;
        case 48: out = left >= right; break;
        case 49: out = Add(left, right); break;
        case 50: out = Subtract(left, right); break;
        case 51: out = Divide(left, right); break;
        default: out = Multiply(left, right); break;
        }
        return true;
    }
    default:
        break;
    }
    // Every case that broke off ends here, so the next visit skips the attempt.
    node.notes.notInteger = true;
    return false;
}

namespace {

// A block or statement list of one statement is that statement, run as one node (found once).
inline const ParseTree& Unwrapped(const ParseTree& node)
{
    // Rules 4 to 6 only wrap a first child. The node found below them is kept, so a loop body is
    // unwrapped once and not on every pass.
    if (node.rule < 4 || node.rule > 6)
        return node;
    if (!node.notes.statement) {
        const ParseTree* inner = &node;
        while (inner->rule >= 4 && inner->rule <= 6)
            inner = &inner->GetChild(0);
        node.notes.statement = inner;
    }
    return *node.notes.statement;
}

}  // namespace

// The integer that a statement's place, a plain variable, designates when the variable is
// writable and holds a lone integer; null, the statement noted, when it is not.
[[gnu::always_inline]] inline int* Interpreter::IntegerPlace(const ParseTree& statement, int nodes)
{
    // Counted before the lookup, because a checkpoint can open the tip's modal loop, where other
    // code may change variables. The pointer is taken after that.
    Tick(nodes);
    int access = 0;
    CVariable* v = Find(statement.GetChild(0), &access);
    // An access of 0 means read-only. The general path then runs and gives the script its error
    // message.
    if (access == 0 || v->GetCount() != 1 || v->GetComponent(0).kind != kindInteger) {
        statement.notes.notInteger = true;
        return nullptr;
    }
    // Points into the variable itself, so the caller must write through it at once, before any
    // other lookup or call.
    return &v->GetComponent(0).num;
}

// ++ or -- on a variable that holds a lone integer; false, having changed nothing and noted the
// statement, for any other place.
inline bool Interpreter::IncrementInPlace(const ParseTree& node)
{
    // Rule 21 is a whole variable; components and array elements are left to the general path.
    if (node.notes.notInteger || node.GetChild(0).rule != 21)
        return false;
    int* n = IntegerPlace(node, 1);
    if (!n)
        return false;
    *n = Add(*n, node.GetChild(1).rule == 61 ? 1 : -1);
    return true;
}

// An assignment of a lone integer to a variable that holds one; false, having changed nothing and
// noted the statement, for any other.
inline bool Interpreter::AssignInPlace(const ParseTree& node)
{
    if (node.notes.notInteger || node.GetChild(0).rule != 21)
        return false;
    int value = 0;
    // The value is read before the place is found, so x += x uses the old x, and the pointer from
    // IntegerPlace is not held across another lookup.
    if (!LoneIntegerLeaf(node.GetChild(2), value)) {
        node.notes.notInteger = true;
        return false;
    }
    int* n = IntegerPlace(node, 1 + Leaves(node.GetChild(2)));
    if (!n)
        return false;
    // The operators are =, +=, -=, *= and /= for 56 to 60. A zero divisor throws before the store,
    // so the variable keeps its value.
    switch (node.GetChild(1).rule) {
    case 56: *n = value; break;
    case 57: *n = Add(*n, value); break;
    case 58: *n = Subtract(*n, value); break;
    case 59: *n = Multiply(*n, value); break;
    case 60: *n = Divide(*n, value); break;
    default: ReportBug("ParseTree", 1221); break;
    }
    return true;
}

// A statement of a loop or a statement list: an increment or assignment of lone integers is
// done here, without a call; anything else is evaluated.
inline bool Interpreter::Statement(const ParseTree& start, EvalResult& r)
{
    const ParseTree* node = &Unwrapped(start);
    // False here says that no return statement ran, which is true of each assignment and
    // increment.
    if (node->rule == 9 ? IncrementInPlace(*node) : node->rule == 8 && AssignInPlace(*node))
        return false;
    return Eval(*node, r);
}

// The condition of an if or a loop.
inline bool Interpreter::Truth(const ParseTree& node, int statement)
{
    int n = 0;
    // The short path costs no record; a string condition or a function call goes to TruthOfRecord.
    if (LoneInteger(node, n))
        return n != 0;
    return TruthOfRecord(node, statement);
}

// r carries data both ways. For the root and the parameter nodes it brings the arguments in; for
// expressions and places it takes the result. Only statements can give true, and then m_returned
// holds the value.
bool Interpreter::Eval(const ParseTree& start, EvalResult& r)
{
    Enter();
    const ParseTree& node = Unwrapped(start);
    switch (node.rule) {
    // The parameters are bound from r first; the second child is the body, and its result tells
    // whether it returned.
    case 0:
        Eval(node.GetChild(0), r);
        return Eval(node.GetChild(1), r);
    case 1:
    case 19:
    case 29:
    case 30:
    case 32:
    case 41:
        Eval(node.GetChild(0), r);
        return false;
    case 64:
        return false;
    case 7:
        // The second part does not run when the first one returned.
        return Statement(node.GetChild(0), r) || Statement(node.GetChild(1), r);
    case 2:
        Bind(node, r, true);
        return false;
    case 3:
        Bind(node, r, false);
        return false;
    case 8:
        if (!AssignInPlace(node))
            Assign(node);
        return false;
    case 9:
        if (!IncrementInPlace(node))
            Increment(node);
        return false;
    case 10:
        ListAssign(node);
        return false;
    case 11: {
        const ParseTree& condition = node.GetChild(0);
        const ParseTree& body = node.GetChild(1);
        while (Truth(condition, stmtWhile)) {
            if (Statement(body, r))
                return true;
        }
        return false;
    }
    case 12:
        do {
            if (Statement(node.GetChild(0), r))
                return true;
        } while (Truth(node.GetChild(1), stmtDo));
        return false;
    case 13:
        if (Eval(node.GetChild(0), r))
            return true;
        while (Truth(node.GetChild(1), stmtFor)) {
            // Child 3 is the body and child 2 the step, so they run in the opposite order to their
            // places in the node.
            if (Statement(node.GetChild(3), r) || Statement(node.GetChild(2), r))
                return true;
        }
        return false;
    case 14:
        return Truth(node.GetChild(0), stmtIf) && Statement(node.GetChild(1), r);
    case 15:
        return Truth(node.GetChild(0), stmtIf) ? Statement(node.GetChild(1), r) : Statement(node.GetChild(2), r);
    case 16:
        Return(node);
        return true;
    case 65:
        // A return without a value must leave an empty one, not what an earlier evaluation put
        // there.
        m_returned = CVariable();
        return true;
    case 17:
        // -1 asks Truncate to empty the arrays; the other clear form gives the number of elements
        // to keep.
        Clear(node, -1);
        return false;
    case 18:
        Clear(node, node.number);
        return false;
    case 20:
        IrcCommand(node);
        return false;
    case 21:
    case 22:
    case 23:
        Place(node, r);
        return false;
    case 26:
        Binary(node, r);
        return false;
    case 27:
        r.SetString(node.text);
        return false;
    case 28:
        Unary(node, r);
        return false;
    case 31:
        r.SetFunction(node.text);
        return false;
    case 33:
        Length(node, r);
        return false;
    case 34:
        Variable(node, r);
        return false;
    case 35:
        r.SetInteger(node.number);
        return false;
    case 37:
        Element(node, r);
        return false;
    case 38:
        Component(node, r);
        return false;
    case 39:
        Call(node.text, node.GetChild(0), r);
        return false;
    case 40:
        IndirectCall(node, r);
        return false;
    case 42:
        List(node, r);
        return false;
    case 24:
        ReportBug("ParseTree", 1181);
        return false;
    case 25:
    case 36:
        ReportBug("ParseTree", 1186);
        return false;
    default:
        ReportBug("ParseTree", node.rule >= 43 && node.rule <= 63 ? 1930 : 1175);
        return false;
    }
}

// The cases that need records of their own live outside Eval, so that the
// frame of Eval, which nests once per level of the tree, stays small.
void Interpreter::ListAssign(const ParseTree& node)
{
    // The whole right side is copied into the record before the first place is written, so two
    // variables can be swapped in one statement.
    EvalResult value;
    Eval(node.GetChild(1), value);
    Eval(node.GetChild(0), value);
}

void Interpreter::Return(const ParseTree& node)
{
    EvalResult value;
    Eval(node.GetChild(0), value);
    // The record is local, so its components are moved out instead of copied.
    m_returned = std::move(value.Value());
}

void Interpreter::IndirectCall(const ParseTree& node, EvalResult& r)
{
    int access = 0;
    const CVariable* v = m_context.GetVariable(node.place, node.index, &access);
    // The variable must hold exactly one function name; from there on this is the same as a direct
    // call.
    if (v->GetTypeString() != "f")
        Fail("Attempt to use the * [call function] on a variable of type other than variable.");
    Call(v->GetFunction(), node.GetChild(0), r);
}

void Interpreter::List(const ParseTree& node, EvalResult& r)
{
    Eval(node.GetChild(0), r);
    EvalResult rest;
    Eval(node.GetChild(1), rest);
    // Value() puts both sides into component form before they are joined: "s" followed by "ii"
    // gives "sii".
    r.Value().Append(rest.Value());
    r.signature += rest.signature;
    // A list is a computed value, although its first item may have been read from a variable.
    r.Detach();
}

bool Interpreter::TruthOfRecord(const ParseTree& node, int statement)
{
    EvalResult c;
    Eval(node, c);
    if (c.Count() != 1)
        Fail(kTruthErrors[statement][0]);
    const Source s = SourceOf(c, 0);
    // An integer is true unless it is 0 and a string unless it is empty, so the string "0" is
    // true.
    if (s.letter == 'i')
        return s.num != 0;
    if (s.letter == 's')
        return !s.text->IsEmpty();
    Fail(kTruthErrors[statement][1]);
}

void Interpreter::Variable(const ParseTree& node, EvalResult& r)
{
    int access = 0;
    CVariable* v = Find(node, &access);
    // A variable with one single value goes into the scalar form; arrays and records of several
    // components are copied whole.
    const VariableComponent* c = v->GetCount() == 1 ? &v->GetComponent(0) : nullptr;
    if (c && c->kind <= kindFunction) {
        FromComponent(r, *c, "sif"[c->kind]);
    } else {
        r.SetValue(*v);
    }
    // Set after the value, because the setters call Detach, which clears both fields.
    r.target = v;
    r.writable = access;
}

// Only the designation is kept: whatever writes through the place reads the
// variable itself.
void Interpreter::Place(const ParseTree& node, EvalResult& r)
{
    if (node.rule == 21) {
        int access = 0;
        CVariable* v = Find(node, &access);
        if (access == 0)
            Fail("Attempt to write to variable %s, which is read-only from this function.",
                 m_context.GetVariableName(node.place, node.index));
        // No value is loaded here, so Value() must not take num or str for one.
        r.scalar = false;
        const int kind = v->GetCount() == 1 ? v->GetComponent(0).kind : -1;
        if (kind >= kindString && kind <= kindFunction)
            r.SetLetter("sif"[kind]);
        else
            r.signature = EvalResult::SignatureOf(*v);
        r.target = v;
        r.writable = access;
        r.componentOffset = 0;
        r.arrayIndex = -1;
        return;
    }
    // An index or component is applied to the place inside it. For v<2>[5] the steps are offset 0,
    // then offset 2, then array index 5, with the signature ending as one small letter.
    Eval(node.GetChild(0), r);
    if (node.rule == 22) {
        if (r.arrayIndex >= 0)
            Fail("Attempt to take subcomponent of an array index.");
        EvalResult n;
        Eval(node.GetChild(1), n);
        if (!n.Is('i'))
            Fail(kComponentIndexType);
        const int index = IntegerOf(n);
        if (index < 0 || index >= r.Count())
            Fail(kComponentRange);
        // Added and not set, because the inner place may already begin at a later component.
        r.componentOffset += index;
        r.SetLetter(r.signature[index]);
        return;
    }
    if (r.arrayIndex >= 0)
        Fail("Attempt to take array index of an array index; two dimensional arrays don't exist in this language.");
    if (r.Count() != 1)
        Fail("Attempt to take array index of a variable with more than one component isn't permitted.");
    if (!IsArrayLetter(r.signature[0]))
        Fail("Attempt to take array index of a scalar (non-array) variable.");
    EvalResult n;
    Eval(node.GetChild(1), n);
    if (!n.Is('i'))
        Fail(kArrayIndexType);
    const int index = IntegerOf(n);
    // There is no test against the array's present length, since a write past the end extends it;
    // only the general limit below applies.
    if (index < 0)
        Fail(kArrayBelowZero);
    if (index >= g_maxElements)
        Fail("Array [] index %d is too large; an array may hold at most %d elements.", index, g_maxElements);
    r.SetLetter(Lower(r.signature[0]));
    r.arrayIndex = index;
}

void Interpreter::Assign(const ParseTree& node)
{
    EvalResult value;
    // The value comes first because it may call functions that change variables; the place is then
    // looked up after them.
    Eval(node.GetChild(2), value);
    EvalResult place;
    Eval(node.GetChild(0), place);
    const int op = node.GetChild(1).rule;
    // Plain = may convert between types, so only the compound operators demand equal signatures.
    if (op != 56) {
        place.RequireSameType(value);
        if (place.signature.Find('f') >= 0)
            Fail("Attempt to use arithmetic (+=, -=, *=, or /=) on a value including the type f (function).");
    }
    switch (op) {
    case 56:
        if (place.Count() != value.Count())
            Fail("Attempt to set (=) a variable to a value with a different number of components than the variable.");
        StorePlain(place, value, 0, place.Count());
        return;
    case 57:
        StorePlusEquals(place, value);
        return;
    case 58:
    case 59:
    case 60: {
        // The order follows the rule numbers 58 to 60, since op - 58 is the index.
        const char* const texts[] = {"Attempt to subtract from value that is not numeric (of type %s).",
                                     "Attempt to multiply value that is not numeric (of type %s).",
                                     "Attempt to divide value that is not numeric (of type %s)."};
        // All components are checked before the first write, so a type error leaves the variable
        // untouched.
        for (int i = 0; i < place.Count(); ++i) {
            if (place.signature[i] != 'i')
                Fail(texts[op - 58], EvalResult::SignatureToType(place.signature));
        }
        for (int i = 0; i < place.Count(); ++i) {
            const int a = ReadInteger(place, i);
            const int b = SourceOf(value, i).num;
            WriteInteger(place, i, op == 58 ? Subtract(a, b) : op == 59 ? Multiply(a, b) : Divide(a, b));
        }
        return;
    }
    default:
        ReportBug("ParseTree", 1221);
        return;
    }
}

void Interpreter::Increment(const ParseTree& node)
{
    EvalResult place;
    Eval(node.GetChild(0), place);
    const char* letters = place.signature.c_str();
    // As in Assign, the types are checked in a pass of their own, so nothing is changed when one
    // component is not a number.
    for (int i = 0; i < place.Count(); ++i) {
        if (letters[i] != 'i')
            Fail("Attempt to increment or decrement (++ or --) a value that isn't a number.");
    }
    const int step = node.GetChild(1).rule == 61 ? 1 : -1;
    for (int i = 0; i < place.Count(); ++i)
        WriteInteger(place, i, Add(ReadInteger(place, i), step));
}

void Interpreter::Clear(const ParseTree& node, int keep)
{
    EvalResult place;
    Eval(node.GetChild(0), place);
    for (int i = 0; i < place.Count(); ++i) {
        if (!IsArrayLetter(place.signature[i]))
            Fail("Attempt to use the clear operator on something not of array type.");
        // Works on the variable's own arrays, each shortened to the same number of elements.
        VariableComponent& c = PlaceComponent(place, i);
        if (c.kind == kindIntegerArray)
            Truncate(c.nums, keep);
        else
            Truncate(TextItems(c), keep);
    }
}

void Interpreter::Bind(const ParseTree& node, EvalResult& incoming, bool last)
{
    EvalResult place;
    Eval(node.GetChild(0), place);
    const int k = place.Count();
    // No conversion takes place here, unlike in plain =. With "sis" coming in, a place "s" matches
    // the first letter and hands "is" on; the last place must match all that is left, so too few
    // or too many values fail.
    if (last ? incoming.signature != place.signature : incoming.signature.Left(k) != place.signature)
        Fail(kBindMismatch);
    StorePlain(place, incoming, 0, k);
    if (last)
        return;
    EvalResult rest;
    CVariable restValue;
    // Needs component form, since the remaining values are copied one by one into a new record.
    CVariable& all = incoming.Value();
    for (int j = k; j < all.GetCount(); ++j) {
        restValue.AddComponent();
        restValue.GetComponent(j - k) = all.GetComponent(j);
    }
    rest.SetValue(std::move(restValue), incoming.signature.Mid(k));
    // The second child is the next node of the chain and takes the rest as its own incoming value.
    Eval(node.GetChild(1), rest);
}

void Interpreter::Unary(const ParseTree& node, EvalResult& r)
{
    int n = 0;
    if (LoneInteger(node, n)) {
        r.SetInteger(n);
        return;
    }
    Eval(node.GetChild(1), r);
    for (int i = 0; i < r.Count(); ++i) {
        if (r.signature[i] != 'i')
            Fail("Attempt to apply a unary arithmetic operator (! or -) to a value containing non-integer data.");
    }
    const bool negate = node.GetChild(0).rule == 63;
    // The operand may have been read from a variable. The record holds a copy, so the changes
    // below do not reach the variable, and the result must no longer designate it.
    r.Detach();
    if (r.scalar) {
        r.num = negate ? Subtract(0, r.num) : r.num == 0;
        return;
    }
    for (int i = 0; i < r.value.GetCount(); ++i) {
        int& n = r.value.GetComponent(i).num;
        n = negate ? Subtract(0, n) : n == 0;
    }
}

void Interpreter::Binary(const ParseTree& node, EvalResult& r)
{
    int n = 0;
    // Operands that are not all lone integers end up below, where errors are also worded for the
    // script.
    if (LoneInteger(node, n)) {
        r.SetInteger(n);
        return;
    }
    const int op = node.GetChild(1).rule;
    Eval(node.GetChild(0), r);
    r.Detach();
    if (op == 53 || op == 54) {
        const char* const text = op == 53 ? "Attempt to use boolean operator || on a value (LHS) of non-integer type."
                                          : "Attempt to use boolean operator && on a value (LHS) of non-integer type.";
        if (!r.Is('i'))
            Fail(text);
        const int left = IntegerOf(r);
        // True when the left side has not decided, the opposite of the test in LoneInteger. The
        // result is then the right side as it is, not turned into 0 or 1.
        if ((op == 53) == (left == 0)) {
            Eval(node.GetChild(2), r);
            if (!r.Is('i'))
                Fail(text);
            r.Detach();
        }
        return;
    }
    EvalResult right;
    Eval(node.GetChild(2), right);
    // Only + joins numbers and strings, and only single ones: "a" + 5 gives "a5" and 5 + "a" gives
    // "5a".
    if (op == 49) {
        if (r.Is('s') && right.Is('i'))
            right.SetString(Decimal(IntegerOf(right)));
        else if (r.Is('i') && right.Is('s'))
            r.SetString(Decimal(IntegerOf(r)));
    }
    // Two scalars have one letter each, so comparing the letters gives the same answer without
    // comparing strings.
    const bool sameType = r.scalar && right.scalar ? r.signature.c_str()[0] == right.signature.c_str()[0]
                                                   : r.signature == right.signature;
    if (!sameType)
        Fail("Attempt to use binary operator (== != < > <= >= + - * / && ||) on values of incompatible type.");
    switch (op) {
    case 43:
    case 44: {
        bool equal = true;
        if (r.scalar && right.scalar) {
            // Strings and function names both live in str, so one comparison serves both.
            equal = r.Is('i') ? r.num == right.num : r.str == right.str;
        } else {
            CVariable& a = r.Value();
            CVariable& b = right.Value();
            for (int i = 0; i < a.GetCount() && equal; ++i)
                equal = a.GetComponent(i).Equals(b.GetComponent(i));
        }
        // For != the first comparison is false, so unequal values give false == false, which is 1.
        r.SetInteger((op == 43) == equal);
        return;
    }
    case 45:
    case 46:
    case 47:
    case 48: {
        if (r.Count() != 1)
            Fail("Attempt to use comparison operator %s on a value with more than one component.", ComparisonName(op));
        const Source a = SourceOf(r, 0);
        const Source b = SourceOf(right, 0);
        // Reduced to a sign first, so that the four operators share one calculation for numbers
        // and strings.
        int order = 0;
        if (a.letter == 'i')
            order = a.num < b.num ? -1 : a.num > b.num ? 1 : 0;
        else if (a.letter == 's')
            order = a.text->Compare(*b.text);
        else
            Fail("Attempt to use comparison operator %s on a value of function or array type.", ComparisonName(op));
        const bool yes = op == 45 ? order < 0 : op == 46 ? order > 0 : op == 47 ? order <= 0 : order >= 0;
        r.SetInteger(yes);
        return;
    }
    case 49:
        // Done in place without a component list. Two function names fall through to
        // BinaryAcrossComponents, which refuses them.
        if (r.scalar && right.scalar) {
            if (r.Is('i')) {
                r.num = Add(r.num, right.num);
                return;
            }
            if (r.Is('s')) {
                CheckStringLength(static_cast<long long>(r.str.GetLength()) + right.str.GetLength());
                r.str += right.str;
                return;
            }
        }
        BinaryAcrossComponents(op, r, right);
        return;
    case 50:
    case 51:
    case 52: {
        // Subtract, divide, multiply for 50 to 52; this order differs from the one in Assign.
        const char* const texts[] = {"Attempt to subtract from value that is not numeric (of type %s).",
                                     "Attempt to divide value that is not numeric (of type %s).",
                                     "Attempt to multiply value that is not numeric (of type %s)."};
        for (int i = 0; i < r.Count(); ++i) {
            if (r.signature[i] != 'i')
                Fail(texts[op - 50], EvalResult::SignatureToType(r.signature));
        }
        if (r.scalar && right.scalar) {
            r.num = op == 50 ? Subtract(r.num, right.num) : op == 51 ? Divide(r.num, right.num)
                                                                     : Multiply(r.num, right.num);
            return;
        }
        BinaryAcrossComponents(op, r, right);
        return;
    }
    default:
        ReportBug("ParseTree", 1275);
        return;
    }
}

namespace {

// Element n of every array component of v.
void ElementOf(const CVariable& v, const CString& signature, EvalResult& n, EvalResult& r)
{
    if (!n.Is('i'))
        Fail(kArrayIndexType);
    for (int i = 0; i < signature.GetLength(); ++i) {
        if (!IsArrayLetter(signature[i]))
            Fail("Attempt to use the array index operator [] on a value which contains non-array types (%s).",
                 signature);
    }
    const int index = IntegerOf(n);
    if (index < 0)
        Fail(kArrayBelowZero);
    for (int i = 0; i < v.GetCount(); ++i) {
        // Reading past the end is an error for every component, while writing there extends the
        // array.
        if (index >= ArrayCount(v.GetComponent(i)))
            Fail("Array [] index is out of range (greater than the number of items available-1).");
    }
    // One array gives a scalar, so no component list has to be built.
    if (v.GetCount() == 1) {
        const VariableComponent& c = v.GetComponent(0);
        switch (c.kind) {
        case kindIntegerArray: r.SetInteger(IntegerElement(c.nums, index)); return;
        case kindStringArray: r.SetString(StringElement(c.strs, index)); return;
        default: r.SetFunction(StringElement(c.funcs, index)); return;
        }
    }
    // Several arrays of type "SI" holding "a","b" and 1,2 give for index 1 the record "b",2 with
    // signature "si".
    CVariable out;
    CString letters;
    for (int i = 0; i < v.GetCount(); ++i) {
        const VariableComponent& c = v.GetComponent(i);
        if (c.kind == kindIntegerArray) {
            out.AddInteger(IntegerElement(c.nums, index));
        } else if (c.kind == kindStringArray) {
            out.AddString(StringElement(c.strs, index));
        } else {
            out.AddComponent();
            VariableComponent& f = out.GetComponent(i);
            f.kind = kindFunction;
            f.func = StringElement(c.funcs, index);
        }
        letters += Lower(signature[i]);
    }
    r.SetValue(std::move(out), letters);
}

// An expression that calls no function can change no variable while it is read (worked out once
// for each node).
bool IsQuiet(const ParseTree& node)
{
    // Negative means not worked out yet. Only the listed rules can be quiet, and only with quiet
    // children; the calls, rules 39 and 40, are left out, and so is every rule not named.
    if (node.notes.quiet < 0) {
        bool quiet = false;
        switch (node.rule) {
        case 26: case 27: case 28: case 29: case 31: case 32: case 33: case 34: case 35: case 37: case 38: case 41:
        case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53:
        case 54: case 55: case 63:
            quiet = true;
            for (int i = 0; i < node.GetChildCount() && quiet; ++i)
                quiet = IsQuiet(node.GetChild(i));
            break;
        default:
            break;
        }
        node.notes.quiet = quiet ? 1 : 0;
    }
    return node.notes.quiet == 1;
}

}  // namespace

void Interpreter::Element(const ParseTree& node, EvalResult& r)
{
    const ParseTree& array = node.GetChild(0);
    EvalResult n;
    // Reading an element of a variable copies only that element.
    if (array.rule == 34 && IsQuiet(node.GetChild(1))) {
        // Stands for the count and stack test of the variable node, which does not pass through
        // Eval on this path.
        Enter();
        int access = 0;
        // The pointer stays in use while the index is evaluated, which is why the index must be
        // quiet: a function call could change the variable.
        const CVariable* v = Find(array, &access);
        Eval(node.GetChild(1), n);
        ElementOf(*v, EvalResult::SignatureOf(*v), n, r);
        return;
    }
    // Here the array is copied before the index runs, so a call in the index cannot disturb it.
    EvalResult e;
    Eval(array, e);
    Eval(node.GetChild(1), n);
    ElementOf(e.Value(), e.signature, n, r);
}

void Interpreter::Length(const ParseTree& node, EvalResult& r)
{
    const ParseTree& operand = node.GetChild(0);
    EvalResult e;
    const CVariable* v = nullptr;
    // A variable is looked at where it lies, so taking its length does not copy the array.
    if (operand.rule == 34) {
        Enter();
        int access = 0;
        v = Find(operand, &access);
    } else {
        Eval(operand, e);
        v = &e.Value();
    }
    if (v->GetCount() != 1)
        Fail("Attempt to take # of an item with more than one component.");
    const VariableComponent& c = v->GetComponent(0);
    // The kinds of single values come before those of arrays, so one comparison sorts them out.
    if (c.kind < kindStringArray)
        Fail("Attempt to take # of non-array type.");
    r.SetInteger(ArrayCount(c));
}

void Interpreter::Component(const ParseTree& node, EvalResult& r)
{
    Eval(node.GetChild(0), r);
    EvalResult n;
    Eval(node.GetChild(1), n);
    if (!n.Is('i'))
        Fail(kComponentIndexType);
    const int index = IntegerOf(n);
    if (index < 0 || index >= r.Count())
        Fail(kComponentRange);
    r.Detach();
    // A scalar has one component, so the index was 0 and r already holds the answer.
    if (r.scalar)
        return;
    // Copied out, because a reference would point into r, which FromComponent overwrites.
    const VariableComponent c = r.value.GetComponent(index);
    FromComponent(r, c, r.signature[index]);
}

void Interpreter::Call(const CString& word, const ParseTree& argument, EvalResult& r)
{
    // The first holds the evaluated argument values and the second an empty text.
    CVariable arguments[2];
    {
        // The inner block ends the record before the command runs, so it is not kept through a
        // call that may go deep.
        EvalResult a;
        Eval(argument, a);
        arguments[0] = a.Value();
    }
    arguments[1].SetText(CString());
    // The command writes straight into r.value, so an earlier value must be gone; a command that
    // sets nothing then leaves an empty result.
    r.Reset();
    if (g_commandProcessor)
        g_commandProcessor->Dispatch(word, arguments, CString(), CString(), m_output, &r.value);
    AfterCommand();
    // Plain text left in the result does not count as a value for the script and becomes an empty
    // one.
    if (r.value.IsText())
        r.value = CVariable();
    // Only the components were written by the command, so the signature has to be worked out again
    // from them.
    r.signature = EvalResult::SignatureOf(r.value);
}

void Interpreter::IrcCommand(const ParseTree& node)
{
    const CString& text = node.text;
    CString line;
    const int n = text.GetLength();
    // Copies text up to each % and replaces what stands between two of them. With nick "bob" and n
    // 5, "msg %nick% 100%% of %n%" becomes "msg bob 100% of 5".
    for (int i = 0; i < n;) {
        const int start = text.Find('%', i);
        if (start < 0) {
            line += text.Mid(i);
            break;
        }
        line += text.Mid(i, start - i);
        const int end = text.Find('%', start + 1);
        if (end < 0)
            Fail("% in IRC-command (/ command) with no terminating %. Use %% if you want a real %, or %iNumber% to "
                 "include variables.");
        i = end + 1;
        // Two percent signs with nothing between them stand for one.
        if (end == start + 1) {
            line += '%';
            continue;
        }
        const CString name = text.Mid(start + 1, end - start - 1);
        int place = 0;
        int index = -1;
        // FindVariable gives the place and index by name; the index stays -1 when there is no such
        // variable.
        m_context.FindVariable(name, place, index);
        if (index == -1)
            Fail("Couldn't find variable %s referenced in IRC-command (/command).", name);
        int access = 0;
        const CVariable* v = m_context.GetVariable(place, index, &access);
        if (v->GetCount() != 1 || v->GetComponent(0).kind > kindFunction)
            Fail("Variable %s referenced in IRC-command (/command) has more than one component or is an array type.",
                 name);
        const VariableComponent& c = v->GetComponent(0);
        // Strings go in as they are, integers in decimal and function names in braces.
        if (c.kind == kindString)
            line += c.str;
        else if (c.kind == kindInteger)
            line += Decimal(c.num);
        else
            line += "{" + c.func + "}";
        // Checked after each inserted value, so a line with many long variables stops early.
        CheckStringLength(line.GetLength());
    }
    if (g_commandProcessor)
        g_commandProcessor->ProcessLine(line, CString(), "!script", m_output);
    AfterCommand();
}

// What the command did may end this script: its chain ran away, or a built-in it issued failed
// or met the Pause key.
void Interpreter::AfterCommand()
{
    // Tested first, so an aborted chain takes precedence over an error text that the same command
    // left.
    if (ScriptChain::Aborted())
        throw ScriptChainAborted{};
    CString error = ScriptChain::TakeCommandError();
    if (!error.IsEmpty())
        throw error;
}
