// CVariable: the one value type of the script language. Either raw text (the
// untouched words of a typed command line) or a list of typed components.
#pragma once

#include "base/String.h"
#include "core/vec.h"
#include "script/VariableComponent.h"

class CFile;

class CVariable {
public:
    CVariable() = default;
    CVariable(const CVariable& other) { *this = other; }
    CVariable& operator=(const CVariable& other);
    // Results and temporaries are handed on without copying their components.
    CVariable(CVariable&&) noexcept = default;
    CVariable& operator=(CVariable&&) noexcept = default;
    ~CVariable() = default;

    bool IsText() const { return m_typed == 0; }
    CString GetText() const;
    void SetText(const CString& text);

    int GetCount() const { return m_components.GetCount(); }
    // Inline: the interpreter reads components at every step.
    VariableComponent& GetComponent(int index)
    {
        return index >= 0 && index < GetCount() ? m_components.GetAt(index) : MissingComponent();
    }
    const VariableComponent& GetComponent(int index) const
    {
        return const_cast<CVariable*>(this)->GetComponent(index);
    }
    int GetComponentType(int index) const;
    CString GetTypeString() const;

    void AddComponent();
    void AddString(const CString& text);
    void AddInteger(int value);
    void Append(const CVariable& other);

    // Component 0 of the matching kind; an empty string or 0 after a report.
    CString GetString() const;
    CString GetFunction() const;
    int GetInteger() const;

    // Rebuilds the components from the type letters that begin name ("sisPair"
    // gives s, i, s). A bad letter throws its message as a CString and keeps
    // the components added before it.
    void SetType(const CString& name);

    // The module-file form. Read throws a CString when the file ends early or
    // holds something no valid module file can.
    void Read(CFile& file);
    void Write(CFile& file) const;

private:
    // A bug report, and a fresh component that belongs to no value.
    static VariableComponent& MissingComponent();

    int m_typed = 1;
    CString m_text;
    vec<VariableComponent> m_components;
};
