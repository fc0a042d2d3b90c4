// CHttpFile: one HTTP/1.0 request and its reply. SendRequest sends it on a connection of its
// own and reads the reply's header; Read then gives the body. What is read is capped (the
// header at kMaxHeader bytes, the body at kMaxBody), and the whole exchange must finish within
// the session's time-out. Failures throw CInternetException*.
#pragma once

#include "base/String.h"
#include "net/Internet.h"
#include "net/Socket.h"

#include <string>
#include <utility>
#include <vector>

class CHttpFile {
public:
    static constexpr int kMaxHeader = 8 * 1024;
    static constexpr int kMaxBody = 64 * 1024;

    // Made by CHttpConnection::OpenRequest: request is the complete request text.
    CHttpFile(const CString& server, INTERNET_PORT port, const CString& request, DWORD timeout);
    virtual ~CHttpFile() = default;
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    // Sends the request and reads the reply's header; a reply that announces a body larger than
    // kMaxBody is refused. Sending again starts the exchange over.
    BOOL SendRequest();
    // The reply's status code (200 ...).
    BOOL QueryInfoStatusCode(DWORD& status) const;
    // A field of the reply's header (HTTP_QUERY_LAST_MODIFIED); FALSE when the reply has none.
    BOOL QueryInfo(DWORD level, CString& value) const;
    // Up to count bytes of the body; 0 at its end. A body cut short of its announced length,
    // or running past kMaxBody, throws.
    UINT Read(void* buffer, UINT count);
    void Close();

private:
    void ReadHeader();
    // Closes the connection and throws.
    [[noreturn]] void Fail(DWORD error);
    // Fail with the error the socket's last failure stands for, or `otherwise`.
    [[noreturn]] void FailFromSocket(DWORD otherwise);
    // The value of a header field by name, without regard to case; null when absent.
    const CString* Field(const char* name) const;

    CString m_server;
    INTERNET_PORT m_port;
    CString m_request;
    DWORD m_timeout;
    CSocket m_socket;
    DWORD m_status = 0;
    std::vector<std::pair<CString, CString>> m_fields;
    std::string m_pending;   // body bytes that came with the header
    long long m_length = -1; // the announced body length, -1 when none
    long long m_bodyRead = 0;
    bool m_ended = false;
};
