#include "script/VariableComponent.h"

namespace {

// Every present element of a must be present in b at the same index and equal
// it; extra elements of b do not matter.
template <typename T>
bool ArrayContainedIn(const vec<T>& a, const vec<T>& b)
{
    for (int i = 0; i < a.GetCount(); ++i) {
        if (a.IsNull(i))
            continue;
        if (b.IsNull(i) || !(a.GetAt(i) == b.GetAt(i)))
            return false;
    }
    return true;
}

}  // namespace

VariableComponent& VariableComponent::operator=(const VariableComponent& other)
{
    if (this != &other) {
        kind = other.kind;
        str = other.str;
        num = other.num;
        func = other.func;
        strs.Assign(other.strs);
        nums.Assign(other.nums);
        funcs.Assign(other.funcs);
    }
    return *this;
}

bool VariableComponent::Equals(const VariableComponent& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case kindString: return str == other.str;
    case kindInteger: return num == other.num;
    case kindFunction: return func == other.func;
    case kindStringArray: return ArrayContainedIn(strs, other.strs);
    case kindIntegerArray: return ArrayContainedIn(nums, other.nums);
    case kindFunctionArray: return ArrayContainedIn(funcs, other.funcs);
    default:
        ReportBug("Variable", 504);
        return true;
    }
}
