/*
 * Runs one HTTP exchange over a socket and hands out the body piece by piece. SendRequest clears
 * the old state, connects, sends, and lets ReadHeader take in the status, the fields and any body
 * bytes that arrived early. Read gives out those early bytes first, then reads from the socket,
 * with m_bodyRead counting both against the announced length or the cap. Errors go through Fail,
 * which closes the socket before it throws.
 */
#include "net/HttpFile.h"

#include "net/InternetException.h"

#include <algorithm>
#include <cstring>

namespace {

bool AllDigits(const CString& text)
{
    return !text.IsEmpty() && text.SpanIncluding("0123456789").GetLength() == text.GetLength();
}

CString Trimmed(const std::string& text)
{
    CString value(text.c_str());
    value.TrimLeft(" \t");
    value.TrimRight(" \t");
    return value;
}

// Picks out time-outs and failed name look-ups. Zero means there is no special match, and
// FailFromSocket then uses its caller's error.
DWORD ErrorFromSocket(int socketError)
{
    switch (socketError) {
    case WSAETIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case WSAHOST_NOT_FOUND:
    case WSANO_DATA:
    case WSATRY_AGAIN:
    case WSANO_RECOVERY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    }
    return 0;
}

}  // namespace

CHttpFile::CHttpFile(const CString& server, INTERNET_PORT port, const CString& request, DWORD timeout)
    : m_server(server), m_port(port), m_request(request), m_timeout(timeout)
{
}

void CHttpFile::Close()
{
    m_socket.Close();
}

void CHttpFile::Fail(DWORD error)
{
    Close();
    AfxThrowInternetException(error);
}

void CHttpFile::FailFromSocket(DWORD otherwise)
{
    // The socket's error is fetched before Fail closes the connection.
    const DWORD error = ErrorFromSocket(WSAGetLastError());
    Fail(error ? error : otherwise);
}

BOOL CHttpFile::SendRequest()
{
    // CSocket::Create refuses a socket that is still open, so a repeated request has to close the
    // old one first.
    Close();
    m_status = 0;
    m_fields.clear();
    m_pending.clear();
    m_length = -1;
    m_bodyRead = 0;
    m_ended = false;
    if (!m_socket.Create())
        Fail(ERROR_INTERNET_CANNOT_CONNECT);
    // Set before Connect, so that connecting, sending and the later reads share one time limit.
    m_socket.SetDeadline(m_timeout);
    if (!m_socket.Connect(m_server, m_port))
        FailFromSocket(ERROR_INTERNET_CANNOT_CONNECT);
    if (m_socket.Send(m_request.c_str(), m_request.GetLength()) == SOCKET_ERROR)
        FailFromSocket(ERROR_INTERNET_CONNECTION_ABORTED);
    ReadHeader();
    return TRUE;
}

void CHttpFile::ReadHeader()
{
    static const char kEnd[] = "\r\n\r\n";
    std::string received;
    size_t end = std::string::npos;
    // The search starts again from the front after each chunk, because the blank line may be split
    // between two chunks.
    while ((end = received.find(kEnd)) == std::string::npos) {
        if (received.size() >= size_t(kMaxHeader) + 4)
            Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        char chunk[4096];
        const int got = m_socket.Receive(chunk, int(sizeof chunk));
        if (got == SOCKET_ERROR)
            FailFromSocket(ERROR_INTERNET_CONNECTION_ABORTED);
        if (got == 0)
            Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        received.append(chunk, size_t(got));
    }
    // The last chunk can carry the blank line past the cap: 8195 bytes held plus 4096 more may put
    // it well beyond 8192.
    if (end > size_t(kMaxHeader))
        Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    // Whatever follows the four end bytes already belongs to the body.
    m_pending = received.substr(end + 4);

    // "HTTP/1.x 200 OK", then "Name: value" lines.
    const std::string header = received.substr(0, end);
    size_t lineEnd = header.find("\r\n");
    const std::string status = header.substr(0, lineEnd);
    if (status.compare(0, 5, "HTTP/") != 0)
        Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    const size_t space = status.find(' ');
    // For "HTTP/1.1 200 OK" space is 8, the code is at 9 to 11 and index 12 must be a blank or the
    // end of the line. "2000" is refused, and stoul sees three digits.
    if (space == std::string::npos || status.size() < space + 4 ||
        !AllDigits(CString(status.substr(space + 1, 3).c_str())) ||
        (status.size() > space + 4 && status[space + 4] != ' '))
        Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    m_status = DWORD(std::stoul(status.substr(space + 1, 3)));
    // A header with nothing but a status line has lineEnd at npos and skips the loop. Lines
    // without a colon are dropped.
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = header.find("\r\n", start);
        const std::string line = header.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            m_fields.emplace_back(Trimmed(line.substr(0, colon)), Trimmed(line.substr(colon + 1)));
    }

    if (const CString* length = Field("Content-Length")) {
        // Checked before anything is kept for it: a length the client would not read is refused.
        if (!AllDigits(*length) || length->GetLength() > 9 || std::stoll(length->str()) > kMaxBody)
            Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
        m_length = std::stoll(length->str());
        // Bytes beyond the announced length are not part of the body and are cut off.
        if (m_pending.size() > size_t(m_length))
            m_pending.resize(size_t(m_length));
    } else if (m_pending.size() > size_t(kMaxBody)) {
        Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    }
}

const CString* CHttpFile::Field(const char* name) const
{
    // When a field is repeated, the first one wins. The pointer refers into m_fields and is no
    // longer valid once SendRequest clears them.
    for (const auto& [fieldName, value] : m_fields)
        if (fieldName.CompareNoCase(name) == 0)
            return &value;
    return nullptr;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const
{
    // The status is 0 until a status line has been parsed, so FALSE means there is no reply to ask
    // about.
    status = m_status;
    return m_status != 0;
}

BOOL CHttpFile::QueryInfo(DWORD level, CString& value) const
{
    const CString* field = level == HTTP_QUERY_LAST_MODIFIED ? Field("Last-Modified") : nullptr;
    if (!field)
        return FALSE;
    value = *field;
    return TRUE;
}

UINT CHttpFile::Read(void* buffer, UINT count)
{
    if (count == 0 || m_status == 0)
        return 0;
    long long wanted = count;
    if (m_length >= 0)
        wanted = std::min(wanted, m_length - m_bodyRead);
    if (wanted <= 0)
        return 0;
    // May return less than count even though more is to come; callers read on until they get 0.
    if (!m_pending.empty()) {
        const size_t taken = std::min(size_t(wanted), m_pending.size());
        std::memcpy(buffer, m_pending.data(), taken);
        m_pending.erase(0, taken);
        m_bodyRead += (long long) taken;
        return UINT(taken);
    }
    if (m_ended)
        return 0;
    // Without an announced length one byte beyond the cap is asked for, to tell a body that
    // ends there from one that goes on.
    if (m_length < 0)
        wanted = std::min(wanted, kMaxBody - m_bodyRead + 1);
    const int got = m_socket.Receive(buffer, int(std::min<long long>(wanted, 1 << 30)));
    if (got == SOCKET_ERROR)
        FailFromSocket(ERROR_INTERNET_CONNECTION_ABORTED);
    if (got == 0) {
        // The peer closed before the announced length was reached. Without such a length, closing
        // is the normal end of the body.
        if (m_length >= 0)
            Fail(ERROR_INTERNET_CONNECTION_ABORTED);
        m_ended = true;
        Close();
        return 0;
    }
    m_bodyRead += got;
    if (m_length < 0 && m_bodyRead > kMaxBody)
        Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    // The announced body is complete, so the connection can go at once; later calls stop at the
    // wanted check.
    if (m_length >= 0 && m_bodyRead == m_length)
        Close();
    return UINT(got);
}
