// CDCCReadSocket: the receiving end of a DCC SEND. It connects to the address the offer named,
// reads the file's bytes in large blocks (moved by the system straight into the file where the
// sink only keeps a file), keeps exactly the announced size (what a peer sends beyond it is
// read and dropped), answers each read with the running total as a 4-byte number (modulo
// 2^32, most significant byte first, as peers expect), and hands the bytes to its sink. Every end
// (completed, failed, cancelled) happens once: the socket closes, lets go of its window and is
// released from the loop, never deleted inside its own notification.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"
#include "net/AsyncSocket.h"

#include <cstdint>
#include <memory>

class CDCCReadSocket : public CAsyncSocket {
public:
    // One read takes at most this much.
    static constexpr int BlockSize = 1024 * 1024;
    // The most blocks one notification reads.
    static constexpr int BlocksPerTurn = 4;

    // The reasons a transfer fails, and their texts.
    enum Reason { ClosedByPeer = 0, ReadFailed = 1, AckFailed = 2, ConnectFailed = 3 };
    static const char* ReasonText(int reason);

    ~CDCCReadSocket() override;

    // The user closed the transfer's window: the connection ends; the sink keeps what arrived.
    virtual void Cancel();

    ULONGLONG GetReceived() const { return m_received; }
    ULONGLONG GetTotal() const { return m_total; }
    BOOL IsFinished() const { return m_finished; }

    void OnConnect(int errorCode) override;
    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

protected:
    CDCCReadSocket(ULONGLONG total, ULONGLONG resumePosition);

    // Creates the socket and starts connecting. FALSE, after reporting through ShowError, when
    // no attempt can start.
    BOOL StartConnecting(uint32_t address, WORD port);

    // Bytes of the file, already counted in the received total. FALSE when the sink could not
    // keep them; it has then ended the transfer (Fail or End).
    virtual BOOL Consume(const char* data, UINT length) = 0;
    // The file a sink that keeps the bytes only there wants them moved into straight from the
    // connection, at its position, instead of through Consume; null when the sink sees them.
    virtual CFile* DirectFile() { return nullptr; }
    // Bytes moved into the direct file, already counted.
    virtual void Stored(UINT) {}
    // The direct file would not take what came: the sink ends the transfer (Fail).
    virtual void StoreFailed() {}
    // Every byte of the file is there and consumed.
    virtual void Completed() = 0;
    virtual void ShowError(const CString& text) = 0;
    // The transfer has ended: the sink lets go of its window.
    virtual void Detach() = 0;

    // Ends the transfer with the text shown.
    void Fail(const CString& text);
    // Ends the transfer: closes the connection (unless the peer may still need our last
    // acknowledgement), detaches and schedules the release. Only once.
    void End(bool closeNow = true);

    ULONGLONG m_received;
    ULONGLONG m_total;
    BOOL m_finished = FALSE;

private:
    void Acknowledge();
    void FlushAck();

    std::unique_ptr<char[]> m_buffer;
    // The acknowledgement on its way: its bytes and how many of them went out. A newer total
    // replaces one that has not started, since each carries all that came before.
    unsigned char m_ack[4] = {};
    int m_ackSent = 4;
    bool m_ackWaiting = false;
    bool m_ackBroken = false;
    uint32_t m_nextAck = 0;
};
