// One typed component of a script value.
#pragma once

#include "base/String.h"
#include "core/vec.h"

// The kinds in the order of their numbers in module files.
enum ComponentKind {
    kindString = 0,        // s
    kindInteger = 1,       // i
    kindFunction = 2,      // f
    kindStringArray = 3,   // as
    kindIntegerArray = 4,  // ai
    kindFunctionArray = 5, // af
};

class VariableComponent {
public:
    VariableComponent() = default;
    VariableComponent(const VariableComponent& other) { *this = other; }
    VariableComponent& operator=(const VariableComponent& other);
    VariableComponent(VariableComponent&&) noexcept = default;
    VariableComponent& operator=(VariableComponent&&) noexcept = default;

    // Only the member that matches the kind means anything. Array elements
    // may be null (absent).
    bool Equals(const VariableComponent& other) const;

    int kind = kindString;
    CString str;
    int num = 0;
    CString func;
    vec<CString> strs;
    vec<int> nums;
    vec<CString> funcs;
};
