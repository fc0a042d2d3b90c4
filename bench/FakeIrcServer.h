// A fake IRC server on loopback for benchmarks: it sends a block of lines as many times as
// asked, as fast as the socket takes it. With it, a subscriber that counts deliveries and a loop
// that runs until a condition holds.
#pragma once

// The system's socket headers first: the framework's socket header allows them only before it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackListener.h"

#include "core/NetworkControl.h"
#include "core/PrivateMessages.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageLoop.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// Sends the block as many times as asked, as fast as the socket takes it, and reads (and
// drops) whatever the client sends. A prologue (a channel's NAMES, say) goes first, once.
class FakeServer {
public:
    explicit FakeServer(std::string block, std::string prologue = {})
        : m_block(std::move(block)), m_prologue(std::move(prologue))
    {
        m_listener = ListenOnLoopback(m_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeServer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
        close(m_listener);
    }

    uint16_t Port() const { return m_port; }

    void SendBlocks(int count)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pending += count;
        }
        m_wake.notify_all();
    }

private:
    void Run()
    {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        SendAll(client, m_prologue);
        char drain[4096];
        for (;;) {
            int blocks;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop || m_pending > 0; });
                if (m_stop) break;
                blocks = m_pending;
                m_pending = 0;
            }
            while (recv(client, drain, sizeof drain, MSG_DONTWAIT) > 0) {
            }
            for (int b = 0; b < blocks; ++b)
                SendAll(client, m_block);
        }
        close(client);
    }

    static void SendAll(int client, const std::string& data)
    {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t put = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += std::size_t(put);
        }
    }

    std::string m_block;
    std::string m_prologue;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_pending = 0;
    bool m_stop = false;
    std::thread m_thread;
};


// Counts every delivery that reaches it: a subscription at the tree's root, at that priority.
class Counter : public CWnd {
public:
    explicit Counter(int priority = 0)
    {
        CreateEx(0, nullptr, "counter", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        g_networkControl->AddRequest(new IRCNotifyRequest(0, m_hWnd, 0, priority));
    }
    long long delivered = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        ++delivered;
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), reinterpret_cast<CIRCMessage*>(wParam));
    }
};

inline void PumpUntil(const std::function<bool()>& done)
{
    MSG msg;
    while (!done() && GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The program's main frame, 1000 x 740 and shown, as the application's main window.
inline CMDIFrameWnd* MakeMainFrame(CWinApp& app)
{
    auto* frame = new CMDIFrameWnd;
    frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 740});
    app.m_pMainWnd = frame;
    return frame;
}
