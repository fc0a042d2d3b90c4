/*
 * Holds a script value in one of two forms, raw text or a list of typed components, with a flag
 * telling which one counts. Components come from the Add methods, from the type letters that begin
 * a variable name, or from a module file. Reading and writing mirror each other: a count, then for
 * each component its kind number and the payload that kind calls for. Wrong use of a getter is
 * reported as a bug and still returns a value, while a bad type letter or an unknown kind in a
 * file throws a CString.
 */
#include "script/Variable.h"

#include "base/File.h"
#include "core/ReportBug.h"
#include "core/Utilities.h"

#include <cstdint>

namespace {

const char* const kCorrupt = "Loading module file failed because it is corrupt (not a valid module file).";

// Indexed by ComponentKind, so the order must follow the enum's numbers.
const char* const kTypeLetters[] = {"s", "i", "f", "as", "ai", "af"};

int32_t ReadInt32(CFile& file) { return ReadPackedInt(file); }

int ReadCount(CFile& file, ULONGLONG itemBytes) { return ReadPackedCount(file, itemBytes); }

CString ReadString(CFile& file)
{
    CString s;
    ReadPackedString(file, s);
    return s;
}

void WriteInt32(CFile& file, int32_t value) { WritePackedInt(file, value); }

void WriteString(CFile& file, const CString& s) { WritePackedString(file, s); }

// Appends to out without clearing it, so callers pass an array that is still empty.
void ReadStrings(CFile& file, vec<CString>& out)
{
    int n = ReadCount(file, 4);
    for (int i = 0; i < n; ++i)
        out.Add(ReadString(file));
}

// The file has no mark for an absent element: a null is stored as an empty string, which keeps the
// later elements at their indices.
void WriteStrings(CFile& file, const vec<CString>& items)
{
    WriteInt32(file, items.GetCount());
    for (int i = 0; i < items.GetCount(); ++i)
        WriteString(file, items.IsNull(i) ? CString() : items.GetAt(i));
}

}  // namespace

CVariable& CVariable::operator=(const CVariable& other)
{
    if (this != &other) {
        m_typed = other.m_typed;
        m_text = other.m_text;
        m_components.Assign(other.m_components);
    }
    return *this;
}

CString CVariable::GetText() const
{
    if (m_typed)
        ReportBug("Variable", 100);
    return m_text;
}

// Changes the form to raw text but leaves the component list alone, so GetCount still counts
// components set earlier.
void CVariable::SetText(const CString& text)
{
    m_typed = 0;
    m_text = text;
}

// The fallback is shared and reset on each call, so what one caller wrote into it does not show up
// for the next. A reference kept from an earlier call sees that reset too.
VariableComponent& CVariable::MissingComponent()
{
    ReportBug("Variable", 112);
    static VariableComponent fallback;
    fallback = VariableComponent();
    return fallback;
}

// A bad index gives kindString after the report, so the result alone does not tell it from a real
// string component.
int CVariable::GetComponentType(int index) const
{
    if (index < 0 || index >= GetCount()) {
        ReportBug("Variable", 118);
        return kindString;
    }
    return m_components.GetAt(index).kind;
}

// Gives back the letters SetType would read: kinds 0, 4, 0 become "sais". Kind numbers outside the
// table add nothing.
CString CVariable::GetTypeString() const
{
    CString type;
    for (int i = 0; i < GetCount(); ++i) {
        int kind = m_components.GetAt(i).kind;
        if (kind >= 0 && kind <= kindFunctionArray)
            type += kTypeLetters[kind];
    }
    return type;
}

void CVariable::AddComponent()
{
    m_components.Add(VariableComponent());
}

void CVariable::AddString(const CString& text)
{
    VariableComponent c;
    c.kind = kindString;
    c.str = text;
    m_components.Add(c);
}

void CVariable::AddInteger(int value)
{
    VariableComponent c;
    c.kind = kindInteger;
    c.num = value;
    m_components.Add(c);
}

void CVariable::Append(const CVariable& other)
{
    // Counted first so that appending a value to itself stops at its old end.
    const int n = other.GetCount();
    // The copy is complete before Add runs, so when a value is appended to itself the argument
    // does not point into the list being grown.
    for (int i = 0; i < n; ++i)
        m_components.Add(VariableComponent(other.m_components.GetAt(i)));
}

CString CVariable::GetString() const
{
    // The count is tested first so that component 0 is not touched in an empty list. Further
    // components are ignored.
    if (GetCount() == 0 || m_components.GetAt(0).kind != kindString) {
        ReportBug("Variable", 211);
        return CString();
    }
    return m_components.GetAt(0).str;
}

CString CVariable::GetFunction() const
{
    if (GetCount() == 0 || m_components.GetAt(0).kind != kindFunction) {
        ReportBug("Variable", 217);
        return CString();
    }
    return m_components.GetAt(0).func;
}

int CVariable::GetInteger() const
{
    if (GetCount() == 0 || m_components.GetAt(0).kind != kindInteger) {
        ReportBug("Variable", 223);
        return 0;
    }
    return m_components.GetAt(0).num;
}

// Walks the letters from the front, taking two for an array and one otherwise. "aisList" gives an
// integer array and a string, then stops at the L. The first character must be a type letter, so
// "List" throws, and so does "sum" at its u. An empty name gives no components.
void CVariable::SetType(const CString& name)
{
    m_components.Assign(vec<VariableComponent>());
    m_typed = 1;
    int i = 0;
    const int n = name.GetLength();
    while (i < n) {
        char ch = name[i];
        VariableComponent c;
        if (ch == 'a') {
            char next = name[i + 1];
            if (next == 'f')
                c.kind = kindFunctionArray;
            else if (next == 'i')
                c.kind = kindIntegerArray;
            else if (next == 's')
                c.kind = kindStringArray;
            else
                throw CString("Invalid type in variable name; expecting i,f,or s after a.");
            i += 2;
        } else if (ch == 'f' || ch == 'i' || ch == 's') {
            c.kind = ch == 'f' ? kindFunction : ch == 'i' ? kindInteger : kindString;
            ++i;
        } else {
            throw CString("Invalid type in variable name; expecting i,f,s, or a.");
        }
        m_components.Add(c);
        // The type is the run of lower-case letters; a capital starts the name proper.
        if (i >= n || name[i] < 'a' || name[i] > 'z')
            break;
    }
}

// The old components are dropped before the first byte is read, so a throw leaves a partly filled
// value that the caller must discard.
void CVariable::Read(CFile& file)
{
    m_components.Assign(vec<VariableComponent>());
    m_typed = 1;
    int count = ReadCount(file, 4);
    for (int i = 0; i < count; ++i) {
        VariableComponent c;
        c.kind = ReadInt32(file);
        switch (c.kind) {
        case kindString: c.str = ReadString(file); break;
        case kindInteger: c.num = ReadInt32(file); break;
        case kindFunction: c.func = ReadString(file); break;
        case kindStringArray: ReadStrings(file, c.strs); break;
        case kindFunctionArray: ReadStrings(file, c.funcs); break;
        case kindIntegerArray: {
            int n = ReadCount(file, 4);
            for (int k = 0; k < n; ++k)
                c.nums.Add(ReadInt32(file));
            break;
        }
        default:
            // Whatever follows would be read out of step; the loader drops the whole module.
            throw CString(kCorrupt);
        }
        m_components.Add(c);
    }
}

void CVariable::Write(CFile& file) const
{
    if (!m_typed)
        ReportBug("Variable", 250);
    WriteInt32(file, GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const VariableComponent& c = m_components.GetAt(i);
        WriteInt32(file, c.kind);
        switch (c.kind) {
        case kindString: WriteString(file, c.str); break;
        case kindInteger: WriteInt32(file, c.num); break;
        case kindFunction: WriteString(file, c.func); break;
        case kindStringArray: WriteStrings(file, c.strs); break;
        case kindFunctionArray: WriteStrings(file, c.funcs); break;
        case kindIntegerArray:
            WriteInt32(file, c.nums.GetCount());
            // Null integers are written as 0, for the same reason as null strings: the count
            // already written must match the elements that follow.
            for (int k = 0; k < c.nums.GetCount(); ++k)
                WriteInt32(file, c.nums.IsNull(k) ? 0 : c.nums.GetAt(k));
            break;
        default:
            ReportBug("Variable", 408);
            break;
        }
    }
}
