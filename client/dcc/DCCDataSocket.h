// CDCCDataSocket: the send side of a DCC SEND once the peer has connected. It streams the file
// from the start or the agreed resume position as fast as the connection takes it, the system
// copying straight from the file to the connection, and reads the peer's 4-byte acknowledgements (totals modulo 2^32, which it
// widens again to 64 bits) for the progress; the transfer is complete when the peer has
// acknowledged the whole file.
#pragma once

#include "base/File.h"
#include "base/Int64.h"
#include "base/String.h"
#include "net/AsyncSocket.h"

#include <cstdint>

class CDCCWnd;

class CDCCDataSocket : public CAsyncSocket {
public:
    // One call hands the system at most this much of the file; it takes what the connection has
    // room for.
    static constexpr int BlockSize = 64 * 1024 * 1024;

    // Opens the file at the resume position; null with the reason when it cannot. The new
    // socket holds no connection yet: the listener accepts into it.
    static CDCCDataSocket* Open(const CString& path, CDCCWnd* window, ULONGLONG resumePosition, CString& error);
    ~CDCCDataSocket() override;

    // Starts sending; the connection has been accepted.
    void Start();
    // The user closed the window: the connection ends.
    void Abort();

    // The whole total an acknowledgement stands for: the one at or below what was sent whose
    // low 32 bits are the acknowledgement.
    static ULONGLONG WidenAck(uint32_t ack, ULONGLONG sent);

    ULONGLONG GetSent() const { return m_sent; }
    ULONGLONG GetAcknowledged() const { return m_acknowledged; }

    void OnSend(int errorCode) override;
    void OnReceive(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    CDCCDataSocket(const CString& path, CDCCWnd* window, ULONGLONG resumePosition);

    void SendMore();
    void Report();
    void Fail(const CString& text);
    void End();

    CFile m_file;
    CString m_path;
    ULONGLONG m_length = 0;
    ULONGLONG m_sent;          // file offset up to which bytes went out
    ULONGLONG m_acknowledged;
    CDCCWnd* m_window;
    unsigned char m_ack[4] = {};
    int m_ackBytes = 0;
    bool m_started = false;
    bool m_released = false;
};
