/*
 * Holds one script function, loads and saves it, and runs it. Call turns its arguments into a
 * single typed value, checks that against the signature taken from the compiled body, and hands
 * both to an Interpreter. Failures on the way are thrown as a CString and become text on the
 * caller's output. A count shared by all functions limits how deeply calls nest, and the body is
 * held by shared pointer so that it can be replaced during a run.
 */
#include "script/ScriptFunction.h"

#include <algorithm>

#include "core/ReportBug.h"
#include "core/Utilities.h"
#include "irc/MessagePrefs.h"
#include "script/EvalResult.h"
#include "script/Interpreter.h"
#include "script/ScriptChain.h"
#include "script/ScriptContext.h"
#include "script/ScriptModule.h"
#include "script/Variable.h"
#include "windows/OutputBuffer.h"

#include <new>
#include <vector>

namespace {

// Changed only through Running. It is a plain int, so the count relies on scripts running on one
// thread.
int g_nesting = 0;

// The typed value that the words of a command line make for a function with
// this signature (one word each, the last string taking the rest of the line).
CVariable ParametersFromWords(const CString& name, const CString& signature, const CString& type,
                              const CVariable* words)
{
    // A value that is not text reads as an empty word, so it ends the list just as the empty
    // terminator does.
    auto wordAt = [words](int k) { return words[k].IsText() ? words[k].GetText() : CString(); };
    CVariable parameters;
    int k = 0;
    for (int p = 0; p < signature.GetLength(); ++p) {
        const char letter = signature[p];
        const bool last = p == signature.GetLength() - 1;
        CString word = wordAt(k);
        // An empty word means the line has run out. Only a final string may then be missing:
        // signature "is" with the one word 5 gives 5 and "", while "ii" with the same word throws.
        if (word.IsEmpty()) {
            if (last && letter == 's') {
                parameters.AddString(CString());
                break;
            }
            CString text;
            text.Format("Insufficient parameters provided when calling %s with a /-command. This function requires "
                        "parameters of type %s.",
                        name, type);
            throw text;
        }
        // Stepping on before the switch lets the string case start reading at the word after its
        // own.
        ++k;
        switch (letter) {
        case 'f': {
            parameters.AddComponent();
            VariableComponent& c = parameters.GetComponent(parameters.GetCount() - 1);
            c.kind = kindFunction;
            // The word carries the blank that ended it; a function name has none.
            c.func = word;
            c.func.TrimRight(' ');
            break;
        }
        case 'i': {
            const int n = ParseInt(word);
            if (n == -1) {
                CString text;
                text.Format("While attempting to parse parameters for %s (type %s), %s could not be interpreted as "
                            "an integer.",
                            name, type, word);
                throw text;
            }
            parameters.AddInteger(n);
            break;
        }
        case 's':
            if (last) {
                // Words still carry their trailing blanks, so joining them restores the rest of
                // the line. With signature "is" and the words "3 ", "hello ", "there", the string
                // becomes "hello there". A string that is not last takes one word only.
                for (CString more = wordAt(k); !more.IsEmpty(); more = wordAt(++k))
                    word += more;
            }
            parameters.AddString(word);
            break;
        default: {
            CString text;
            text.Format("Attempt to call function %s with /-command, but this requires parameters of type %s and "
                        "arrays can't be entered in /-commands.",
                        name, type);
            throw text;
        }
        }
    }
    return parameters;
}

// Says why a runaway chain stopped, once, where its first call writes, behind the name of the
// function that stopped it.
void ReportAbort(const CString& prefix)
{
    // With no reason left, or no outermost output to write to, the function ends silently.
    const CString reason = ScriptChain::TakeReason();
    COutputBuffer* outermost = ScriptChain::Outermost();
    if (reason.IsEmpty() || !outermost)
        return;
    obp<COutputBuffer> sink(outermost, CellText(prefix));
    sink.Write(CellText(reason));
}

}  // namespace

ScriptFunction::ScriptFunction() = default;

ScriptFunction::ScriptFunction(ScriptModule* module, const CString& name) : m_name(name), m_module(module) {}

// The header's copy constructor also comes through here, after the member initialisers have run.
ScriptFunction& ScriptFunction::operator=(const ScriptFunction& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_source = other.m_source;
        // The tree itself is duplicated, so the two functions never share a body; one without a
        // body stays without.
        m_body = other.m_body ? std::make_shared<const ParseTree>(*other.m_body) : nullptr;
        m_module = other.m_module;
        m_locals = other.m_locals;
        m_variableCounter = other.m_variableCounter;
        m_changed = other.m_changed;
        m_compiled = other.m_compiled;
    }
    return *this;
}

void ScriptFunction::AddLocalVariable(const CString& name)
{
    // Add comes before the increment because it can throw on a bad type letter, and then the id is
    // not used up. The counter starts at 1, so the first local of a new function gets id 2.
    m_locals.Add(name, m_variableCounter + 1);
    ++m_variableCounter;
}

void ScriptFunction::SetSource(const CString& text)
{
    m_source = text;
    // The old body stays in place. Call looks at m_body and not at this flag, so the earlier
    // version can still run until SetCompiled replaces it.
    m_compiled = 0;
    m_changed = 1;
}

void ScriptFunction::SetCompiled(std::unique_ptr<ParseTree> body)
{
    // A call still running the old body holds its own reference to it.
    m_body = std::move(body);
    m_compiled = 1;
    m_changed = 1;
}

void ScriptFunction::Read(CFile& file, ScriptModule* module, bool version10)
{
    // Everything is read into a separate object and moved over at the end, so an exception halfway
    // leaves this function untouched. The order of the reads must match Write.
    ScriptFunction loaded(module, CString());
    ReadPackedString(file, loaded.m_name);
    ReadPackedString(file, loaded.m_source);
    loaded.m_variableCounter = ReadPackedInt(file);
    loaded.m_compiled = ReadPackedInt(file);
    loaded.m_locals.Read(file, version10);
    // A counter below a stored id would hand that id out again.
    loaded.m_variableCounter = std::max(loaded.m_variableCounter, loaded.m_locals.HighestId());
    // The number before the body says whether one follows; a function saved without a body loads
    // with a null m_body.
    if (ReadPackedInt(file) != 0) {
        auto body = std::make_shared<ParseTree>();
        body->Load(file);
        loaded.m_body = std::move(body);
    }
    loaded.m_changed = 0;
    *this = std::move(loaded);
    // The table is copied over, which counts as a change; it is what was read.
    m_locals.ClearChanged();
}

void ScriptFunction::Write(CFile& file)
{
    // Read expects exactly this order: name, source, counter, compiled flag, locals, body flag,
    // body. The changed flag is neither stored nor cleared here.
    WritePackedString(file, m_name);
    WritePackedString(file, m_source);
    WritePackedInt(file, m_variableCounter);
    WritePackedInt(file, m_compiled);
    m_locals.Write(file);
    WritePackedInt(file, m_body ? 1 : 0);
    if (m_body)
        m_body->Save(file);
}

void ScriptFunction::Call(CVariable* arguments, const CString&, const CString&, COutputBuffer* output,
                          CVariable* result)
{
    // Only a run that writes needs its prefix.
    const auto prefix = [this] {
        CString text;
        text.Format("%s[%s%s%s]%s ", MessageColour(14), MessageColour(13), m_name, MessageColour(14),
                    MessageColour(13));
        return text;
    };
    // Stands in when the caller gives no output, so the code below needs no null tests. It is
    // declared before sink, and so outlives it.
    COutputBuffer nowhere;
    obp<COutputBuffer> sink(output ? output : &nowhere, [&prefix] { return CellText(prefix()); });
    CString text;
    if (!m_body) {
        text.Format("Attempt to call the function %s which hasn't been compiled; compile it from the Editor window.",
                    m_name);
        sink.Write(CellText(text));
        return;
    }
    // Tested before this call is counted: with 200 calls in progress the next one is refused.
    if (g_nesting >= kMaxNesting) {
        text.Format("Script functions were called inside one another more than %d deep; %s was not run and the "
                    "script stops.",
                    kMaxNesting, m_name);
        // Inside a continuing chain the text becomes the reason for aborting it, and ReportAbort
        // writes it to the outermost output. Otherwise it goes to this call's own sink.
        if (ScriptChain::Continues(output)) {
            ScriptChain::Abort(text);
            ReportAbort(prefix());
        } else {
            sink.Write(CellText(text));
        }
        return;
    }
    // Declared outside the try block, so the count still includes this call while the handlers
    // below write their messages, and drops on every way out.
    Running counted;
    const ScriptChain::Link link(output, &sink);
    try {
        ScriptContext context(m_module ? int(m_module->GetId()) : 0,
                              m_module ? m_module->GetModuleVariables() : nullptr, m_name, &m_locals);
        Interpreter interpreter(context, &sink);
        // Use this reference and not m_body for the rest of the run, since compiling again may
        // swap m_body meanwhile.
        const std::shared_ptr<const ParseTree> body = m_body;
        const CString signature = interpreter.ParameterSignature(*body);
        const CString type = EvalResult::SignatureToType(signature);
        EvalResult parameters;
        // Text in the first argument means command-line words. Anything else is one typed value
        // whose type must match exactly, and a null pointer counts as an empty value.
        if (arguments && arguments[0].IsText()) {
            parameters.SetValue(ParametersFromWords(m_name, signature, type, arguments));
        } else {
            const CVariable given = arguments ? arguments[0] : CVariable();
            const CString had = given.GetTypeString();
            if (had != type) {
                text.Format("Incorrect parameters calling function %s; had %s, expected %s.", m_name, had, type);
                throw text;
            }
            parameters.SetValue(given);
        }
        if (interpreter.Run(*body, parameters) && result)
            *result = interpreter.TakeReturned();
    } catch (const CString& error) {
        sink.Write(CellText(error));
    } catch (const ScriptChainAborted&) {
        ReportAbort(prefix());
    } catch (const std::bad_alloc&) {
        sink.Write(CellText("There was not enough memory to go on with the script."));
    }
}

int ScriptFunction::NestingDepth()
{
    return g_nesting;
}

ScriptFunction::Running::Running()
{
    // The old count is tested, so only the outermost call marks the start of a run; nested calls
    // leave the mark alone.
    if (g_nesting++ == 0)
        Interpreter::MarkRunStart();
}

ScriptFunction::Running::~Running()
{
    // A negative count would keep the next outermost call from seeing 0 and marking its start, so
    // it is put back to 0.
    if (--g_nesting < 0) {
        ReportBug("ScriptFunction", 332);
        g_nesting = 0;
    }
}
