#include "dcc/DCCReadSocket.h"

#include "dcc/DCCAddress.h"
#include "dcc/DCCRelease.h"
#include "net/SocketError.h"

#include <algorithm>

namespace {

// The sender closed, or reset the connection by closing with our acknowledgements unread.
bool IsPeerGone(int error)
{
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN;
}

}  // namespace

const char* CDCCReadSocket::ReasonText(int reason)
{
    switch (reason) {
    case ClosedByPeer: return "Connection closed by other end";
    case ReadFailed: return "Failure reading data";
    case AckFailed: return "Failure sending acknowledgement";
    default: return "Connection attempt failed";
    }
}

CDCCReadSocket::CDCCReadSocket(ULONGLONG total, ULONGLONG resumePosition)
    : m_received(resumePosition), m_total(total), m_buffer(new char[BlockSize])
{
}

CDCCReadSocket::~CDCCReadSocket() = default;

BOOL CDCCReadSocket::StartConnecting(uint32_t address, WORD port)
{
    if (!Create(0, SOCK_STREAM, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE)) {
        Fail("Couldn't create reading socket.");
        return FALSE;
    }
    const CString dotted = DottedAddress(address);
    if (!Connect(dotted, port) && GetLastError() != WSAEWOULDBLOCK) {
        Fail("Couldn't connect to required address " + dotted);
        return FALSE;
    }
    return TRUE;
}

void CDCCReadSocket::OnConnect(int errorCode)
{
    if (m_finished)
        return;
    if (errorCode != 0) {
        Fail(ReasonText(ConnectFailed));
        return;
    }
    // Nothing to come (an empty file, or a resume at its end): the sender hears so at once.
    if (m_received >= m_total) {
        Acknowledge();
        Completed();
        End(false);
    }
}

void CDCCReadSocket::OnReceive(int)
{
    // What the socket holds is read in one turn (a bounded number of blocks, so that the rest of
    // the program keeps its turn) and acknowledged once: a pass of the loop per block would
    // make the loop's round trips, not the connection, the limit.
    bool consumed = false;
    for (int block = 0; block < BlocksPerTurn; ++block) {
        // Never more than the file's rest is taken: what follows it is read and dropped below.
        const bool keeping = !m_finished && m_received < m_total;
        CFile* const file = keeping ? DirectFile() : nullptr;
        const int want = keeping ? int(std::min<ULONGLONG>(BlockSize, m_total - m_received)) : BlockSize;
        const int got = file ? ReceiveToFile(*file, want) : Receive(m_buffer.get(), want);
        if (got == SOCKET_ERROR) {
            const int error = GetLastError();
            if (error == WSAEWOULDBLOCK)
                break;
            if (file && error == WSAEBADF) {
                StoreFailed();
                return;
            }
            if (consumed && !m_finished)
                Acknowledge();
            if (IsPeerGone(error))
                OnClose(error);
            else if (!m_finished)
                Fail(ReasonText(ReadFailed));
            return;
        }
        if (got == 0) {
            if (consumed && !m_finished)
                Acknowledge();
            OnClose(0);
            return;
        }
        // After the end, what still comes is read and dropped until the peer closes.
        if (!keeping)
            continue;
        m_received += ULONGLONG(got);
        if (file)
            Stored(UINT(got));
        else if (!Consume(m_buffer.get(), UINT(got)))
            return;
        consumed = true;
        if (m_received >= m_total)
            break;
    }
    if (!consumed || m_finished)
        return;
    Acknowledge();
    if (m_finished)
        return;
    if (m_received >= m_total) {
        Completed();
        End(false);
    }
}

void CDCCReadSocket::OnSend(int)
{
    FlushAck();
}

void CDCCReadSocket::OnClose(int)
{
    if (!m_finished) {
        // An empty file is whole when the sender closes.
        if (m_received >= m_total) {
            Completed();
            End();
        } else {
            Fail(ReasonText(ClosedByPeer));
        }
    }
    Close();
}

void CDCCReadSocket::Cancel()
{
    if (m_finished)
        return;
    Detach();
    End();
}

void CDCCReadSocket::Acknowledge()
{
    m_nextAck = uint32_t(m_received);
    m_ackWaiting = true;
    FlushAck();
}

void CDCCReadSocket::FlushAck()
{
    if (m_hSocket == INVALID_SOCKET || m_ackBroken)
        return;
    for (;;) {
        if (m_ackSent == 4) {
            if (!m_ackWaiting)
                return;
            m_ack[0] = (unsigned char)(m_nextAck >> 24);
            m_ack[1] = (unsigned char)(m_nextAck >> 16);
            m_ack[2] = (unsigned char)(m_nextAck >> 8);
            m_ack[3] = (unsigned char)m_nextAck;
            m_ackSent = 0;
            m_ackWaiting = false;
        }
        const int sent = Send(m_ack + m_ackSent, 4 - m_ackSent);
        if (sent == SOCKET_ERROR) {
            const int error = GetLastError();
            // A sender that has gone may still have left bytes to read: the reads tell the end.
            if (IsPeerGone(error))
                m_ackBroken = true;
            else if (error != WSAEWOULDBLOCK && !m_finished)
                Fail(ReasonText(AckFailed));
            return;
        }
        m_ackSent += sent;
    }
}

void CDCCReadSocket::Fail(const CString& text)
{
    if (m_finished)
        return;
    ShowError(text);
    End();
}

void CDCCReadSocket::End(bool closeNow)
{
    if (m_finished)
        return;
    m_finished = TRUE;
    Detach();
    // A completed receive stays open until the sender, which waits for the last
    // acknowledgement, closes; the release ends it at the latest.
    if (closeNow)
        Close();
    DCCRelease::Schedule(this);
}
