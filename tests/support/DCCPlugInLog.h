// What the test DCC plug-in (tests/dcc/fixtures/TestDCCPlugIn.cpp) writes for a finished
// transfer: its handle, status, the count of bytes Data brought and their FNV-1a sum.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string PlugInFinishLine(int handle, int status, const std::string& bytes)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", hash);
    return "Finish " + std::to_string(handle) + " " + std::to_string(status) + " " + std::to_string(bytes.size()) +
           " " + sum;
}
