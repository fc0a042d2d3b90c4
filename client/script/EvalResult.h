// EvalResult: what evaluating one node of a compiled script gives - a value
// with its type signature and, for a place that can be written, the variable
// and the part of it that the value came from.
//
// A lone integer, string or function name is kept in num/str rather than in
// value, so that the usual counting and comparing allocates nothing; Value()
// moves it into value when a rule needs the components as a whole.
#pragma once

#include "base/String.h"
#include "script/Variable.h"

class EvalResult {
public:
    // A value's type string ("s", "i", "f", "as", "ai", "af" run together)
    // as one letter per component, capitals for arrays; and back.
    static CString TypeToSignature(const CString& type);
    static CString SignatureToType(const CString& signature);
    // The signature of a value's components.
    static CString SignatureOf(const CVariable& value);

    // Throws "The types ... do not match." when the signatures differ.
    void RequireSameType(const EvalResult& other) const;

    // A computed value: no target, nothing writable.
    void SetInteger(int n);
    void SetString(const CString& text);
    void SetFunction(const CString& name);
    void SetValue(const CVariable& v);
    void SetValue(CVariable&& v, const CString& sig);
    // Forgets the value and the place (an empty value, signature "").
    void Reset();
    // Keeps the value but designates no place any more.
    void Detach();

    int Count() const { return signature.GetLength(); }
    // Whether the signature is exactly this one letter.
    bool Is(char letter) const { return signature.GetLength() == 1 && signature.c_str()[0] == letter; }
    // Makes the signature one letter, without work when it is that already.
    void SetLetter(char letter)
    {
        if (!Is(letter))
            signature = CString(letter);
    }
    bool IsScalar() const { return scalar; }
    // The components; a scalar is moved into value first.
    CVariable& Value();

    CString signature;
    CVariable value;
    int writable = 0;
    CVariable* target = nullptr;
    int componentOffset = 0;
    int arrayIndex = -1;

    // When scalar: the one component (signature "i" uses num, "s" and "f" str).
    bool scalar = false;
    int num = 0;
    CString str;
};
