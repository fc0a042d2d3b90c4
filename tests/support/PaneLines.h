// What a text pane holds, line by line, as plain text.
#pragma once

#include "windows/OutputWnd.h"

#include <sstream>
#include <string>
#include <vector>

// Splits the pane's text, read through a buffer of 65536 bytes, at newlines and drops a carriage
// return before them: "a\r\n\r\nb" gives "a", "" and "b".
inline std::vector<std::string> PaneLines(const COutputWnd& pane)
{
    std::vector<char> buffer(1 << 16);
    const int n = pane.GetText(buffer.data(), int(buffer.size()));
    std::vector<std::string> lines;
    std::istringstream in(std::string(buffer.data(), std::size_t(n)));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
