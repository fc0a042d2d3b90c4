/*
 * Sends one file over a connection accepted into this socket and counts the peer's
 * acknowledgements until they reach the file's length. Open prepares the file, Start allows
 * sending, and from then on OnSend and OnReceive drive SendMore and the counting. Completion,
 * failure and abort all pass through End, which sets m_released, lets go of the window and
 * schedules the socket's release; later events check that flag.
 */
#include "dcc/DCCDataSocket.h"

#include "dcc/DCCRelease.h"
#include "dcc/DCCWnd.h"
#include "net/SocketError.h"

#include <algorithm>
#include <memory>

CDCCDataSocket::CDCCDataSocket(const CString& path, CDCCWnd* window, ULONGLONG resumePosition)
    : m_path(path), m_sent(resumePosition), m_acknowledged(resumePosition), m_window(window)
{
}

CDCCDataSocket::~CDCCDataSocket() = default;

CDCCDataSocket* CDCCDataSocket::Open(const CString& path, CDCCWnd* window, ULONGLONG resumePosition, CString& error)
{
    std::unique_ptr<CDCCDataSocket> socket(new CDCCDataSocket(path, window, resumePosition));
    if (!socket->m_file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        error = "File could not be opened";
        return nullptr;
    }
    try {
        socket->m_length = socket->m_file.GetLength();
        // A position equal to the length is allowed: nothing is sent then, and OnClose can report
        // completion, as m_acknowledged already starts at the full length.
        if (resumePosition <= socket->m_length) {
            socket->m_file.Seek(LONGLONG(resumePosition), CFile::begin);
            return socket.release();
        }
    } catch (CFileException* e) {
        e->Delete();
    }
    error = "Could not resume send";
    return nullptr;
}

ULONGLONG CDCCDataSocket::WidenAck(uint32_t ack, ULONGLONG sent)
{
    // Takes the upper half from sent and steps back by 2^32 when that overshoots. With sent
    // 0x100000010 and ack 0xFFFFFFF0, the first total is 0x1FFFFFFF0, which is too large, so the
    // result is 0xFFFFFFF0.
    ULONGLONG total = (sent & ~ULONGLONG(0xFFFFFFFF)) | ack;
    if (total > sent && total >= (ULONGLONG(1) << 32))
        total -= ULONGLONG(1) << 32;
    // Nobody can have taken more than went out.
    return std::min(total, sent);
}

void CDCCDataSocket::Start()
{
    m_started = true;
    // A transfer within the host is paced by nothing but the two programs.
    UnpaceWithinHost();
    Report();
    SendMore();
}

void CDCCDataSocket::OnSend(int)
{
    if (m_started && !m_released)
        SendMore();
}

void CDCCDataSocket::SendMore()
{
    // Runs until everything is handed over or the connection is full; WSAEWOULDBLOCK isn't a
    // failure here but a pause until OnSend.
    while (!m_released && m_sent < m_length) {
        // The system copies from the file to the connection; the file's own position stays put.
        const int sent = SendFile(m_file, m_sent, int(std::min<ULONGLONG>(BlockSize, m_length - m_sent)));
        if (sent == SOCKET_ERROR) {
            const int error = GetLastError();
            if (error == WSAEBADF)
                Fail("Error reading file");
            else if (error == WSAECONNRESET || error == WSAECONNABORTED)
                // The peer went with more to come: it cannot have acknowledged the whole file.
                Fail("Connection closed before file transfer complete");
            else if (error != WSAEWOULDBLOCK)
                Fail("Error sending data");
            // Otherwise the rest goes when the connection takes more (OnSend).
            return;
        }
        if (sent == 0) {
            // The file shrank under us: what is gone cannot be sent.
            Fail("Error reading file");
            return;
        }
        m_sent += ULONGLONG(sent);
    }
}

void CDCCDataSocket::OnReceive(int)
{
    if (m_released) {
        char drop[256];
        Receive(drop, sizeof drop);
        return;
    }
    unsigned char buffer[4096];
    const int got = Receive(buffer, sizeof buffer);
    if (got == SOCKET_ERROR && GetLastError() == WSAEWOULDBLOCK)
        return;
    if (got <= 0) {
        if (got == 0) {
            OnClose(0);
            return;
        }
        Fail("Error receiving acknowlegement");
        return;
    }
    bool news = false;
    for (int i = 0; i < got; ++i) {
        // An acknowledgement may arrive split over several reads, so m_ack and m_ackBytes carry
        // the partial bytes over. The highest byte comes first: 00 01 00 00 means 65536.
        m_ack[m_ackBytes++] = buffer[i];
        if (m_ackBytes < 4)
            continue;
        m_ackBytes = 0;
        const uint32_t ack = uint32_t(m_ack[0]) << 24 | uint32_t(m_ack[1]) << 16 | uint32_t(m_ack[2]) << 8 | m_ack[3];
        const ULONGLONG total = WidenAck(ack, m_sent);
        if (total > m_acknowledged)
            m_acknowledged = total;
        news = true;
    }
    if (!news)
        return;
    Report();
    if (m_acknowledged >= m_length) {
        if (m_window)
            m_window->Complete();
        // End without Close: the connection stays open for the peer to close, and the released
        // branch above drains what still comes.
        End();
    }
}

void CDCCDataSocket::OnClose(int)
{
    if (!m_released) {
        if (m_acknowledged < m_length)
            Fail("Connection closed before file transfer complete");
        else {
            if (m_window)
                m_window->Complete();
            End();
        }
    }
    Close();
}

void CDCCDataSocket::Report()
{
    if (m_window)
        m_window->SetSendProgress(m_sent, m_acknowledged);
}

void CDCCDataSocket::Abort()
{
    // Cleared first so that End doesn't call back into the window that is closing.
    m_window = nullptr;
    End();
    Close();
}

void CDCCDataSocket::Fail(const CString& text)
{
    if (m_released)
        return;
    if (m_window)
        m_window->Error(text);
    End();
    Close();
}

void CDCCDataSocket::End()
{
    if (m_released)
        return;
    // Set before DropSockets, so a call back into Fail or End returns at once.
    m_released = true;
    if (m_window)
        m_window->DropSockets();
    m_window = nullptr;
    m_file.Abort();
    DCCRelease::Schedule(this);
}
