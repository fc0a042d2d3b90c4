// What another client sends to the inter-client listener, cut into pieces and
// read through a real connection (one end of a socket pair) into a chat offer
// or user information. Nothing may crash, leak, hang or open a box; a frame
// whose body splits is made again byte for byte from its fields, and user
// information that splits reaches the open page unchanged.
//
// Input: first byte: bits 0-2 the size of the first piece (up to 7 bytes, so
// that the length and the type can arrive cut), bits 3-5 the number of pieces
// the rest comes in less one, bit 6 a user information page open. The rest is
// what the peer sends before it closes.
// The system's socket header before the platform's.
#include <sys/socket.h>
#include <unistd.h>

#include "core/InterClientFrame.h"
#include "core/InterClientSocket.h"
#include "core/UserInfoReceiver.h"
#include "display/headless/HeadlessDisplay.h"
#include "ui/MessageLoop.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Page : public UserInfoReceiver {
public:
    void SetUserInfo(const CString (&fields)[FieldCount]) override { received.assign(fields, fields + FieldCount); }
    std::vector<CString> received;
};

class Connection : public CInterClientSocket {
public:
    explicit Connection(bool& gone) : CInterClientSocket(nullptr), m_gone(gone) {}
    ~Connection() override { m_gone = true; }

private:
    bool& m_gone;
};

void PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// The fields of user information in the first frame of what is sent, when its
// body splits into them.
std::optional<std::vector<CString>> UserInfoFields(std::string_view sent)
{
    if (sent.size() < 2)
        return std::nullopt;
    const std::size_t length = std::size_t(uint8_t(sent[0])) | std::size_t(uint8_t(sent[1])) << 8;
    if (length < InterClientFrame::MinLength || length > InterClientFrame::MaxLength || sent.size() < 2 + length)
        return std::nullopt;
    const std::string_view frame = sent.substr(0, 2 + length);
    const std::string_view type = frame.substr(2, 4);
    std::optional<std::vector<CString>> info;
    for (int count : {3, UserInfoReceiver::FieldCount}) {
        std::vector<CString> fields;
        if (!InterClientFrame::Split(frame.substr(6), count, fields))
            continue;
        if (InterClientFrame::Make(type, fields) != frame)
            std::abort();
        if (type == "UInf" && count == UserInfoReceiver::FieldCount)
            info = fields;
    }
    return info;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from another client's input: %s\n", box.text.c_str());
            std::abort();
        });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view sent(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t first = std::min<std::size_t>(data[0] & 7, sent.size());
    const std::size_t pieces = ((data[0] >> 3) & 7) + 1;
    const std::optional<std::vector<CString>> info = UserInfoFields(sent);

    Page page;
    if (data[0] & 0x40)
        g_userInfoPage = &page;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        std::abort();
    bool gone = false;
    auto* connection = new Connection(gone);
    if (!connection->Attach(ends[0]))
        std::abort();
    connection->Accepted(0x7F000001, 60000);
    for (std::size_t i = 0, at = 0; i <= pieces && !gone; ++i) {
        const std::size_t end = i == 0 ? first : first + (sent.size() - first) * i / pieces;
        if (end == at)
            continue;
        // The connection may have finished with the frame and closed.
        if (send(ends[1], sent.data() + at, end - at, MSG_NOSIGNAL) != ssize_t(end - at))
            break;
        at = end;
        PumpPending();
    }
    close(ends[1]);
    for (int turn = 0; turn < 1000 && !gone; ++turn)
        PumpPending();
    if (!gone) {
        std::fprintf(stderr, "the connection never finished\n");
        std::abort();
    }
    g_userInfoPage = nullptr;
    g_userInfoRequestTime = 0;
    if ((data[0] & 0x40) && info && page.received != *info)
        std::abort();
    return 0;
}
