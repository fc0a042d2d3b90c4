// CAsyncSocket: a non-blocking IPv4 socket whose readiness arrives as virtual
// notifications from the message loop of the thread that uses it (the one that
// connects, listens or accepts), also inside modal loops.
//
// Notification rules the client relies on:
// - Connect reports through OnConnect, also when it succeeded at once, and with
//   the error number when it failed; OnSend follows once a connection stands.
// - OnReceive repeats while unread data remains; while one runs, the next waits
//   until the handler calls Receive or returns.
// - OnClose comes once, after every received byte has been read.
// - OnSend comes again after a Send that could not take everything.
// - OnAccept repeats while connections wait to be accepted.
// - A handler may delete its socket (or Close it); nothing touches it afterwards.
// Urgent data is not reported apart: OnOutOfBandData never comes.
#pragma once

#include "base/File.h"
#include "base/String.h"
#include "base/Types.h"
#include "net/Sockets.h"

#include <memory>

class CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    enum { receives = 0, sends = 1, both = 2 };

    // Makes the socket and binds it to port (0: any) on address (null or "": any).
    BOOL Create(UINT port = 0, int type = SOCK_STREAM,
                long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE,
                LPCTSTR address = nullptr);
    BOOL Bind(UINT port, LPCTSTR address = nullptr);
    // host is a name or dotted text. Returns FALSE with WSAEWOULDBLOCK while the
    // attempt goes on; OnConnect tells the outcome.
    BOOL Connect(LPCTSTR host, UINT port);
    BOOL Listen(int backlog = 5);
    // connected must not hold a socket; it takes the listener's notification kinds.
    virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* addressLength = nullptr);
    virtual int Send(const void* data, int length, int flags = 0);
    // Sends at most length bytes of the open file from offset on, copied by the system without
    // passing through this program; the file's position does not move. Returns the bytes sent
    // like Send (SOCKET_ERROR with WSAEWOULDBLOCK when the connection takes no more now, and
    // OnSend follows), 0 when offset is at or past the file's end, and SOCKET_ERROR with
    // WSAEBADF when the file cannot be read.
    int SendFile(const CFile& file, ULONGLONG offset, int length);
    virtual int Receive(void* buffer, int length, int flags = 0);
    // On a connection whose two ends are both on this host, lets sends go out unpaced: a
    // congestion control that paces (the system's default may) arms a timer for every packet,
    // which within the host costs more than moving the bytes, with no link there to spare.
    // TRUE when it applied; any other connection, or a system that refuses, is left as it was.
    BOOL UnpaceWithinHost();
    // Moves at most maxBytes received bytes into the open file at its position (which moves on
    // past them), by the system through a pipe the socket keeps, without passing them through
    // this program; where the system cannot (the file is opened for appending, say), they are
    // read and written. Never takes more than maxBytes off the connection. Returns the bytes
    // written like Receive (0: the peer's end; SOCKET_ERROR with WSAEWOULDBLOCK: nothing there
    // now), and SOCKET_ERROR with WSAEBADF when the file cannot take them (not open for writing,
    // a full disk); bytes already read off the connection are then lost with the file.
    int ReceiveToFile(CFile& file, int maxBytes);
    virtual void Close();
    BOOL ShutDown(int how = sends);
    BOOL AsyncSelect(long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);

    BOOL GetSockName(CString& address, UINT& port);
    BOOL GetPeerName(CString& address, UINT& port);

    BOOL Attach(SOCKET socket, long events = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE);
    SOCKET Detach();

    BOOL SetSockOpt(int option, const void* value, int length, int level = SOL_SOCKET);
    BOOL GetSockOpt(int option, void* value, int* length, int level = SOL_SOCKET);
    // FIONREAD: the bytes that can be read at once.
    BOOL IOCtl(long command, DWORD* argument);

    static int GetLastError();

    // Notifications; the error number is 0 or one of the WSAE... numbers.
    virtual void OnReceive(int errorCode);
    virtual void OnSend(int errorCode);
    virtual void OnOutOfBandData(int errorCode);
    virtual void OnAccept(int errorCode);
    virtual void OnConnect(int errorCode);
    virtual void OnClose(int errorCode);

    SOCKET m_hSocket = INVALID_SOCKET;

private:
    enum class State { none, created, connecting, connected, listening };
    struct Life {
        CAsyncSocket* socket;
    };

    void Adopt(SOCKET socket, State state, long events);
    void Ready(unsigned ready);
    void ReadyToRead(unsigned ready);
    static bool Gone(const std::shared_ptr<Life>& life, unsigned generation);
    void UpdateWatch();
    static BOOL Fail(int socketError);
    // Why nothing can be sent now (0: something can).
    int SendError() const;
    // The result of a send call that took sent bytes of length (-1: none, for lack of room).
    int Sent(long long sent, int length);
    static int FailCount(int socketError);
    // ReceiveToFile's two ways: through the pipe, and through memory.
    long long SpliceToFile(int file, int maxBytes, int& error);
    long long CopyToFile(int file, int maxBytes, int& error);
    void ClosePipe();

    State m_state = State::none;
    long m_events = 0;
    int m_watch = 0;
    unsigned m_watched = 0;
    unsigned m_generation = 0;
    bool m_readArmed = false;    // a read (or close) may be reported
    bool m_writeArmed = false;   // a write may be reported
    bool m_acceptArmed = false;
    bool m_closed = false;       // the peer's end was reported (OnClose)
    bool m_shutSends = false;
    int m_connectError = 0;      // a failure found before the loop reports it
    int m_pipe[2] = {-1, -1};    // ReceiveToFile's way from the connection to the file
    int m_pipeSize = 0;
    bool m_noSplice = false;     // the system would not move them: copied from then on
    int m_receiveError = 0;      // a failure met after some bytes were moved, told next time
    std::unique_ptr<char[]> m_copyBuffer;
    std::shared_ptr<Life> m_life;
};
