// The recorded server traffic that benchmarks replay (bench/data/irc_traffic.txt, made by
// record_traffic.py from ngircd and two clients), one line each without its line end.
#pragma once

#include "base/String.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<CString> LoadTraffic()
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "irc_traffic.txt";
    std::ifstream in(path, std::ios::binary);
    std::vector<CString> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.emplace_back(line);
    }
    if (lines.empty()) {
        std::fprintf(stderr, "no traffic in %s\n", path.c_str());
        std::exit(1);
    }
    return lines;
}
