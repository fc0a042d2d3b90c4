/*
 * Translates between type strings and signatures, and keeps a result in one of two forms: a lone
 * scalar in num or str, or components in value. The setters call Detach first, so a computed
 * result designates no variable, and then set signature and scalar to agree with the form they
 * fill. Value() is the step from the scalar form to components.
 */
#include "script/EvalResult.h"

#include "core/ReportBug.h"

#include <utility>

// An 'a' takes the next character with it and gives one capital, so "asi" becomes "Si". An unknown
// letter is reported and dropped, together with an 'a' before it.
CString EvalResult::TypeToSignature(const CString& type)
{
    CString signature;
    const int n = type.GetLength();
    for (int i = 0; i < n; ++i) {
        char ch = type[i];
        if (ch == 'a') {
            if (i + 1 >= n) {
                ReportBug("ParseTree", 38);
                break;
            }
            ch = type[++i];
            if (ch != 's' && ch != 'i' && ch != 'f') {
                ReportBug("ParseTree", 25);
                continue;
            }
            signature += char(ch - 'a' + 'A');
        } else if (ch == 's' || ch == 'i' || ch == 'f') {
            signature += ch;
        } else {
            ReportBug("ParseTree", 25);
        }
    }
    return signature;
}

CString EvalResult::SignatureToType(const CString& signature)
{
    CString type;
    for (int i = 0; i < signature.GetLength(); ++i) {
        switch (signature[i]) {
        case 's': case 'i': case 'f': type += signature[i]; break;
        case 'S': type += "as"; break;
        case 'I': type += "ai"; break;
        case 'F': type += "af"; break;
        default: ReportBug("ParseTree", 56); break;
        }
    }
    return type;
}

CString EvalResult::SignatureOf(const CVariable& value)
{
    // Indexed by the component's kind, so the letters must stay in the order of the kind
    // constants, single values before arrays.
    static const char kLetters[] = "sifSIF";
    CString signature;
    const int n = value.GetCount();
    for (int i = 0; i < n; ++i) {
        int kind = value.GetComponent(i).kind;
        if (kind >= kindString && kind <= kindFunctionArray)
            signature += kLetters[kind];
        else
            ReportBug("ParseTree", 25);
    }
    return signature;
}

void EvalResult::RequireSameType(const EvalResult& other) const
{
    if (signature == other.signature)
        return;
    CString text;
    text.Format("The types %s and %s do not match.", SignatureToType(signature), SignatureToType(other.signature));
    throw text;
}

void EvalResult::Detach()
{
    writable = 0;
    target = nullptr;
    componentOffset = 0;
    arrayIndex = -1;
}

void EvalResult::SetInteger(int n)
{
    Detach();
    SetLetter('i');
    scalar = true;
    num = n;
}

void EvalResult::SetString(const CString& text)
{
    Detach();
    SetLetter('s');
    scalar = true;
    str = text;
}

void EvalResult::SetFunction(const CString& name)
{
    Detach();
    SetLetter('f');
    scalar = true;
    str = name;
}

void EvalResult::SetValue(const CVariable& v)
{
    Detach();
    scalar = false;
    value = v;
    signature = SignatureOf(value);
}

void EvalResult::SetValue(CVariable&& v, const CString& sig)
{
    Detach();
    scalar = false;
    value = std::move(v);
    // The signature is stored as given, so the caller must pass one that matches the components of
    // v.
    signature = sig;
}

void EvalResult::Reset()
{
    Detach();
    scalar = false;
    value = CVariable();
    signature.Empty();
}

CVariable& EvalResult::Value()
{
    // Converts once: with scalar cleared, later calls return value as it stands, and num and str
    // no longer count.
    if (scalar) {
        scalar = false;
        value = CVariable();
        switch (signature[0]) {
        case 'i': value.AddInteger(num); break;
        case 's': value.AddString(str); break;
        default: {
            value.AddComponent();
            VariableComponent& c = value.GetComponent(0);
            c.kind = kindFunction;
            c.func = str;
            break;
        }
        }
    }
    return value;
}
