// CHttpConnection: one web server (host and port) of a session; it opens the requests.
#pragma once

#include "base/String.h"
#include "net/Internet.h"

class CHttpFile;
class CInternetSession;

class CHttpConnection {
public:
    // Made by CInternetSession::GetHttpConnection, which passes on what it throws: a server that
    // is not a host name (IsServerName) is refused with ERROR_INTERNET_INVALID_URL.
    CHttpConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port);
    virtual ~CHttpConnection() = default;
    CHttpConnection(const CHttpConnection&) = delete;
    CHttpConnection& operator=(const CHttpConnection&) = delete;

    // A request for `object` (a path on the server, "/" added in front when it has none), which
    // the caller deletes. The verb is a word of capital letters and the object passes
    // IsObjectName; anything else (a line break above all) is refused with
    // ERROR_INTERNET_INVALID_URL, so nothing can add a line to the request.
    CHttpFile* OpenRequest(LPCTSTR verb, LPCTSTR object);

    const CString& GetServerName() const { return m_server; }

    // What a request accepts: a host name (letters, digits, ".", "-", "_"), and a path of
    // visible ASCII without spaces.
    static BOOL IsServerName(const CString& name);
    static BOOL IsObjectName(const CString& object);
    INTERNET_PORT GetPort() const { return m_port; }

private:
    CString m_server;
    INTERNET_PORT m_port;
    CString m_agent;
    DWORD m_timeout;
};
