// The lines a text pane holds, as plain text without line ends.
#pragma once

#include "windows/OutputWnd.h"

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> PaneLines(const COutputWnd& pane)
{
    std::string text(1 << 20, '\0');
    text.resize(std::size_t(pane.GetText(text.data(), int(text.size()))));
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
