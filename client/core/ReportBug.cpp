/*
 * Builds a message for a failed internal check and shows it in a box, returning to the caller once
 * the box is closed. The text depends on the source name: one containing "vec.h" gets a crash
 * warning with the call address alone, others also show name and line.
 */
#include "core/ReportBug.h"

#include "base/String.h"
#include "ui/MessageBox.h"

#include <cstdint>
#include <cstring>

// Not inlined, so that the return address names the reporting site.
__attribute__((noinline)) void ReportBug(const char* file, int line)
{
    // The cast keeps the low 32 bits of the address, to fit %x.
    const unsigned site = unsigned(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
    // A null file is shown as an empty name.
    const char* name = file ? file : "";
    for (const char* p = name; *p; ++p) {
        // Both separators count, so "core\\a.cpp" and "core/a.cpp" both give "a.cpp".
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    CString text;
    if (std::strstr(name, "vec.h") != nullptr)
        text.Format("An unexpected error has occured in the program and it will probably crash when you OK this "
                    "dialog box.\n\nIf you report this bug, please give this number/code precisely: %x. Also explain "
                    "what you were doing at the time, and what happens after you click OK on this box (write down "
                    "the code first, though).",
                    site);
    else
        text.Format("An unexpected event has occured in the program. This is probably the result of a bug.\n\nPlease "
                    "note down the following information:\n\n%s %i -- %x\n\nDo not click OK until you have written "
                    "down this information. In your bug report, explain also what happened after you clicked OK here "
                    "(did the program crash or not).",
                    name, line, site);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
