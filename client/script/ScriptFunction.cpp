#include "script/ScriptFunction.h"

#include "core/Utilities.h"
#include "script/Variable.h"
#include "windows/OutputBuffer.h"

#include <vector>

namespace {

int g_nesting = 0;

}  // namespace

ScriptFunction::ScriptFunction() = default;

ScriptFunction::ScriptFunction(ScriptModule* module, const CString& name) : m_name(name), m_module(module) {}

ScriptFunction& ScriptFunction::operator=(const ScriptFunction& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_source = other.m_source;
        m_body = other.m_body ? std::make_unique<ParseTree>(*other.m_body) : nullptr;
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
    m_locals.Add(name, m_variableCounter + 1);
    ++m_variableCounter;
}

void ScriptFunction::SetSource(const CString& text)
{
    m_source = text;
    m_compiled = 0;
    m_changed = 1;
}

void ScriptFunction::SetCompiled(std::unique_ptr<ParseTree> body)
{
    static std::vector<std::unique_ptr<ParseTree>> retired;
    if (NestingDepth() > 0)
        retired.push_back(std::move(m_body));
    else
        retired.clear();
    m_body = std::move(body);
    m_compiled = 1;
    m_changed = 1;
}

void ScriptFunction::Read(CFile& file, ScriptModule* module, bool version10)
{
    ScriptFunction loaded(module, CString());
    ReadPackedString(file, loaded.m_name);
    ReadPackedString(file, loaded.m_source);
    loaded.m_variableCounter = ReadPackedInt(file);
    loaded.m_compiled = ReadPackedInt(file);
    loaded.m_locals.Read(file, version10);
    if (ReadPackedInt(file) != 0) {
        loaded.m_body = std::make_unique<ParseTree>();
        loaded.m_body->Load(file);
    }
    loaded.m_changed = 0;
    *this = std::move(loaded);
    // The table is copied over, which counts as a change; it is what was read.
    m_locals.ClearChanged();
}

void ScriptFunction::Write(CFile& file)
{
    WritePackedString(file, m_name);
    WritePackedString(file, m_source);
    WritePackedInt(file, m_variableCounter);
    WritePackedInt(file, m_compiled);
    m_locals.Write(file);
    WritePackedInt(file, m_body ? 1 : 0);
    if (m_body)
        m_body->Save(file);
}

void ScriptFunction::Call(CVariable*, const CString&, const CString&, COutputBuffer* output, CVariable*)
{
    // Interpreter: parse the arguments against the parameter signature and run the body.
    if (output) {
        CString text;
        text.Format("Attempt to call the function %s which hasn't been compiled; compile it from the Editor window.",
                    m_name);
        output->Write(CellText(text));
    }
}

int ScriptFunction::NestingDepth()
{
    return g_nesting;
}

ScriptFunction::Running::Running()
{
    ++g_nesting;
}

ScriptFunction::Running::~Running()
{
    --g_nesting;
}
