/*
 * Reduces an offered path to its last part and tests that part for use as a file name.
 */
#include "dcc/OfferedName.h"

namespace OfferedName {

CString Cut(const CString& offered)
{
    CString name = offered;
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    // Searched in what the first cut left: "a\b/c\d.txt" becomes "c\d.txt" and then "d.txt". An
    // offer ending in a separator leaves an empty name, which Problem refuses.
    const int backslash = name.ReverseFind('\\');
    if (backslash >= 0)
        name = name.Mid(backslash + 1);
    return name;
}

bool IsDeviceName(const CString& name)
{
    static const char* const devices[] = {"CON", "PRN", "AUX", "LPT", "LPT1", "LPT2", "COM", "COM1", "COM2", "COM3", "COM4"};
    for (const char* device : devices)
        if (name.CompareNoCase(device) == 0)
            return true;
    return false;
}

CString Problem(const CString& name)
{
    if (name.IsEmpty())
        return "it has no name";
    if (name == "." || name == "..")
        return "the name is a folder's";
    if (name.GetLength() > MaxLength) {
        CString problem;
        problem.Format("the name is longer than %i bytes", MaxLength);
        return problem;
    }
    for (char ch : name.view())
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            return "the name holds control characters";
    // The test for an empty name above makes this access valid.
    const char first = name[0];
    if (name.GetLength() >= 2 && name[1] == ':' && ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')))
        return "the name starts with a drive";
    return CString();
}

}  // namespace OfferedName
