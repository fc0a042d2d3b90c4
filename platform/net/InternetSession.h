// CInternetSession: where HTTP requests start. It names the program to web servers (the
// User-Agent header) and bounds the time each request may take.
#pragma once

#include "base/String.h"
#include "net/Internet.h"

class CHttpConnection;

class CInternetSession {
public:
    explicit CInternetSession(LPCTSTR agent = nullptr);
    virtual ~CInternetSession() = default;
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // How long one request may take, from SendRequest to its last Read (default 30 s).
    void SetTimeout(DWORD milliseconds) { m_timeout = milliseconds; }
    DWORD GetTimeout() const { return m_timeout; }
    const CString& GetAgent() const { return m_agent; }

    // A connection to an HTTP server, which the caller deletes. Nothing goes over the network
    // until a request is sent. Throws CInternetException* for a server name that is no host name.
    CHttpConnection* GetHttpConnection(LPCTSTR server, INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT);

private:
    CString m_agent;
    DWORD m_timeout = 30000;
};
