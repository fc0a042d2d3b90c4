// Text from any peer through the cell conversion, address and highlight
// marking, searching and joining. Nothing may crash or read past a line, and
// no character may come out as a control cell.
// Label: windows
#include "windows/CellText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    CellText text(source.c_str());
    text.MarkLinks(12, 4, "http,www.,x,,\xe9");
    if (text.GetLength() > int(source.size()) || !IsEndCell(*text.GetCell(text.GetLength())))
        std::abort();
    for (int i = 0; i < text.GetLength(); ++i) {
        if (IsControlCell(*text.GetCell(i)))
            std::abort();
    }
    const CellText joined = text + text;
    if (joined.GetLength() != 2 * text.GetLength())
        std::abort();
    for (int start = -1; start <= text.GetLength() + 1; start += 7)
        (void)joined.FindNoCase(source.substr(0, 3).c_str(), start);
    (void)joined.GetPlainText();
    return 0;
}
