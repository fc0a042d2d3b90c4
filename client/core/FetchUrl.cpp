/*
 * Fetches one small file over a blocking exchange: the URL is split and checked before a socket is
 * made, then the request goes out, and the header is read up to its blank line and judged before
 * the rest of the body is read. Each failing step leaves through Fail, which throws the reason, so
 * the code after a check can rely on it.
 */
#include "core/FetchUrl.h"

#include "net/HttpConnection.h"
#include "net/NameLookup.h"
#include "net/Socket.h"

#include <string>

namespace {

[[noreturn]] void Fail(const char* format, const CString& url)
{
    CString reason;
    reason.Format(format, url);
    throw reason;
}

// The digit limit keeps the callers' std::stoul and std::stol from overflowing, and an empty text
// is no number.
bool IsNumber(const CString& text, int maxDigits)
{
    return !text.IsEmpty() && text.GetLength() <= maxDigits &&
           text.SpanIncluding("0123456789").GetLength() == text.GetLength();
}

// The value of a header field, found by name without regard to case; false when absent.
bool FindField(const std::string& header, const char* name, CString& value)
{
    // Starting at the first line end skips the status line. The last field has no line end of its
    // own, so there `end` is npos and the rest is taken.
    for (size_t start = header.find("\r\n"); start != std::string::npos;) {
        start += 2;
        const size_t end = header.find("\r\n", start);
        const CString line(header.substr(start, end == std::string::npos ? std::string::npos : end - start));
        const int colon = line.Find(':');
        if (colon > 0 && line.Left(colon).CompareNoCase(name) == 0) {
            value = line.Mid(colon + 1);
            value.TrimLeft(" \t");
            value.TrimRight(" \t");
            return true;
        }
        start = end;
    }
    return false;
}

}  // namespace

CString FetchUrl(const CString& url, DWORD timeout)
{
    const int start = url.Find("//");
    const int slash = start < 0 ? -1 : url.Find('/', start + 2);
    if (slash < 0)
        Fail("Invalid URL %s", url);
    const CString hostPart = url.Mid(start + 2, slash - start - 2);
    const CString path = url.Mid(slash);
    CString host = hostPart;
    UINT port = 80;
    if (const int colon = hostPart.Find(':'); colon >= 0) {
        host = hostPart.Left(colon);
        const CString number = hostPart.Mid(colon + 1);
        // A port that is not a number becomes 0, which the check below refuses along with
        // five-digit values above 65535.
        port = IsNumber(number, 5) ? UINT(std::stoul(number.str())) : 0;
    }
    if (host.IsEmpty() || port == 0 || port > 65535 || !CHttpConnection::IsObjectName(path) || !CHttpConnection::IsServerName(host))
        Fail("Invalid URL %s", url);

    CSocket socket;
    if (!socket.Create())
        Fail("Failed to create a socket for %s", url);
    socket.SetDeadline(timeout);
    HostEntry entry;
    if (!GetHostByName(host, entry))
        Fail("Couldn't resolve name in %s", url);
    if (!socket.Connect(inet_ntoa(entry.addresses.front()), port))
        Fail("Couldn't connect to read %s", url);

    const CString request = "GET " + path + " HTTP/1.0\r\nHost: " + hostPart + "\r\n\r\n";
    if (socket.Send(request.c_str(), request.GetLength()) != request.GetLength())
        Fail("Error writing request to server for %s", url);

    std::string received;
    size_t headerEnd;
    while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos) {
        // With 8196 bytes and no blank line yet, one could begin at 8193 at the earliest, already
        // past the limit.
        if (received.size() >= size_t(kFetchMaxHeader) + 4)
            Fail("Bad header for %s", url);
        char chunk[2048];
        const int got = socket.Receive(chunk, sizeof chunk);
        if (got <= 0)
            Fail("Error reading header for %s", url);
        received.append(chunk, size_t(got));
    }
    if (headerEnd > size_t(kFetchMaxHeader))
        Fail("Bad header for %s", url);
    const std::string header = received.substr(0, headerEnd);
    // The last read may have brought the start of the body along with the header; it is kept here.
    std::string body = received.substr(headerEnd + 4);

    // "HTTP/1.0 200 OK": the code follows the first space of the status line.
    const std::string status = header.substr(0, header.find("\r\n"));
    const size_t first = status.find(' ');
    if (first == std::string::npos)
        Fail("Bad header for %s", url);
    const size_t second = status.find(' ', first + 1);
    // For "HTTP/1.0 200 OK" the spaces are at 8 and 12, which leaves "200"; without a reason
    // phrase the code runs to the end of the line.
    if (status.substr(first + 1, second == std::string::npos ? second : second - first - 1) != "200")
        Fail("Server responded with error for %s", url);

    CString lengthText;
    if (!FindField(header, "Content-Length", lengthText))
        Fail("Header does not contain Content-Length (%s)", url);
    const long length = IsNumber(lengthText, 6) ? std::stol(lengthText.str()) : 0;
    if (length < 1 || length > kFetchMaxBody)
        Fail("Content-Length field invalid (%s)", url);

    while (body.size() < size_t(length)) {
        char chunk[4096];
        const int got = socket.Receive(chunk, sizeof chunk);
        if (got <= 0)
            Fail("Error reading data for %s", url);
        body.append(chunk, size_t(got));
    }
    // Cuts off whatever the server sent beyond the announced length.
    body.resize(size_t(length));
    return CString(std::move(body));
}
