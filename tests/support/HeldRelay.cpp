/*
 * Holds one loopback connection until released, then relays it. The constructor opens the
 * listening port and starts a thread, which accepts a client, waits for m_release, connects to the
 * target and copies bytes both ways until one end closes. The threads signal each other only
 * through the atomic flags.
 */
#include "support/HeldRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

HeldRelay::HeldRelay(uint16_t target) : m_target(target)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is 0, so the system picks a free one, which getsockname reads back.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_listener, 1) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

HeldRelay::~HeldRelay()
{
    m_stop = true;
    // The holding loop in Run tests only m_release, so without this the join would wait forever;
    // m_stop then prevents the connection to the target.
    m_release = true;
    m_thread.join();
    close(m_listener);
}

void HeldRelay::Run()
{
    pollfd waiting{m_listener, POLLIN, 0};
    // Waking every 100 ms lets the destructor end the wait when no client comes.
    while (!m_stop && poll(&waiting, 1, 100) == 0) {
    }
    if (m_stop)
        return;
    const int client = accept(m_listener, nullptr, nullptr);
    m_accepted = true;
    while (!m_release)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_target);
    if (!m_stop && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[4096];
        bool open = true;
        while (open && !m_stop) {
            if (poll(ends, 2, 100) <= 0)
                continue;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = read(ends[i].fd, buffer, sizeof buffer);
                open = n > 0 && write(ends[1 - i].fd, buffer, std::size_t(n)) == n;
            }
        }
    }
    close(server);
    close(client);
}
