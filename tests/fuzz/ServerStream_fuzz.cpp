// What a server sends, cut at any point into reads, through the client's line cutting and the
// network control's handling of every line (PING, ERROR, notices, parsing, delivery). Nothing
// may crash, leak or open a box. The first byte of the input sets the size of the reads.
#include "core/NetworkControl.h"
#include "core/ServerLineBuffer.h"
#include "display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from server input: %s\n", box.text.c_str());
            std::abort();
        });
    }
    new CNetworkControl;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t chunk = std::size_t(data[0]) * 64 + 1;
    ServerLineBuffer buffer;
    std::vector<CString> lines;
    for (std::size_t at = 1; at < size;) {
        const std::size_t count = std::min({chunk, std::size_t(buffer.Room()), size - at});
        std::memcpy(buffer.Space(), data + at, count);
        buffer.Received(int(count), lines);
        at += count;
    }
    buffer.Finish(lines);
    for (CString& line : lines)
        g_networkControl->HandleLine(std::move(line));
    return 0;
}
