/*
 * Checks the parts of an HTTP request and joins them into its text, without touching the network.
 * The constructor vets the server and port, OpenRequest vets the verb and path, and the finished
 * text goes to a CHttpFile that holds its own server, port and time-out.
 */
#include "net/HttpConnection.h"

#include "net/HttpFile.h"
#include "net/InternetException.h"
#include "net/InternetSession.h"

namespace {

bool IsVerb(const CString& verb)
{
    if (verb.IsEmpty())
        return false;
    for (char c : verb.str())
        if (c < 'A' || c > 'Z')
            return false;
    return true;
}

}  // namespace

BOOL CHttpConnection::IsServerName(const CString& name)
{
    // SpanIncluding gives the leading run of allowed characters, so "a:80" yields 1 against a
    // length of 4 and is refused.
    static const char kAllowed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_";
    return !name.IsEmpty() && name.SpanIncluding(kAllowed).GetLength() == name.GetLength();
}

BOOL CHttpConnection::IsObjectName(const CString& object)
{
    // Bytes above 127 fail whether char is signed or not. An empty object passes, and OpenRequest
    // turns it into "/".
    for (char c : object.str())
        if (c <= ' ' || c > '~')
            return FALSE;
    return TRUE;
}

CHttpConnection::CHttpConnection(const CInternetSession& session, LPCTSTR server, INTERNET_PORT port)
    : m_server(server ? server : ""), m_port(port), m_agent(session.GetAgent()), m_timeout(session.GetTimeout())
{
    if (!IsServerName(m_server) || m_port == 0)
        AfxThrowInternetException(ERROR_INTERNET_INVALID_URL);
}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR verb, LPCTSTR object)
{
    const CString word(verb ? verb : "");
    CString path(object ? object : "");
    if (!IsVerb(word) || !IsObjectName(path))
        AfxThrowInternetException(ERROR_INTERNET_INVALID_URL);
    if (path.IsEmpty() || path[0] != '/')
        path = "/" + path;
    CString host = m_server;
    // Port 80 is implied by HTTP and left out; 8080 gives "name:8080".
    if (m_port != INTERNET_DEFAULT_HTTP_PORT) {
        CString port;
        port.Format(":%u", unsigned(m_port));
        host += port;
    }
    CString request = word + " " + path + " HTTP/1.0\r\nHost: " + host + "\r\n";
    if (!m_agent.IsEmpty())
        request += "User-Agent: " + m_agent + "\r\n";
    request += "\r\n";
    return new CHttpFile(m_server, m_port, request, m_timeout);
}
