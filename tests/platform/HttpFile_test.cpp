// The HTTP client classes against a canned web server on loopback: the request they send, the
// reply they read, and the caps and time-outs on what a server can make them read.
#include "net/HttpConnection.h"
#include "net/HttpFile.h"
#include "net/InternetException.h"
#include "net/InternetSession.h"

#include "support/CannedHttpPeer.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Drives the HTTP client classes through whole requests and checks both the bytes the server got
// and what the caller reads back. Fetch takes the full path from session to connection to request
// to body, and folds the outcome into one number: 0 for a finished exchange, whatever its HTTP
// status, or the negated error of the exception. The peers send a fixed answer, and in some cases
// stay silent, pause or send slowly. Limits are tested from both sides, at the cap and just over
// it.
struct Reply {
    DWORD status = 0;
    CString lastModified;
    bool hasLastModified = false;
    std::string body;
};

// One request for object over a connection to port; an exception's error number comes back
// as the negative result.
long Fetch(UINT port, const char* object, Reply& reply, DWORD timeout = 10000, const char* verb = "GET")
{
    // Declared outside the try block, so the session outlives the connection and the file, which
    // are destroyed in reverse order when that block is left.
    CInternetSession session("Orvanne Kestrin 1.5");
    session.SetTimeout(timeout);
    try {
        std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection("127.0.0.1", INTERNET_PORT(port)));
        std::unique_ptr<CHttpFile> file(connection->OpenRequest(verb, object));
        file->SendRequest();
        // Results go straight into reply, so what was stored before a later call throws stays
        // there.
        file->QueryInfoStatusCode(reply.status);
        reply.hasLastModified = file->QueryInfo(HTTP_QUERY_LAST_MODIFIED, reply.lastModified);
        char buffer[1000];
        // Read returns 0 at the end of the body. The data has no terminator, so the count decides
        // how much is appended; a body of 2500 bytes takes at least three turns.
        while (UINT got = file->Read(buffer, sizeof buffer))
            reply.body.append(buffer, got);
        file->Close();
    } catch (CInternetException* e) {
        // The number is copied before Delete, which frees the exception. It is made a signed long
        // first, because negating the unsigned DWORD would wrap round instead of giving a negative
        // number.
        const long error = -long(e->m_dwError);
        e->Delete();
        return error;
    }
    return 0;
}

// The length is worked out from body, so the two agree: Ok("x") announces 1 byte. Lines passed in
// extra must each bring their own line end.
std::string Ok(const std::string& body, const std::string& extra = "")
{
    return "HTTP/1.0 200 OK\r\n" + extra + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(HttpFile, SendsOneRequestWithHostAndAgentAndReadsTheReply)
{
    // Field names in odd case, spaces around a value and bytes after the announced length: the
    // value must come back trimmed and the body must stop after 5 bytes.
    CannedHttpPeer peer("HTTP/1.0 200 OK\r\nlast-modified:  Tue, 01 Apr 2025 10:00:00 GMT \r\n"
                        "CONTENT-LENGTH: 5\r\n\r\nhello and more than announced");
    Reply reply;
    // The object has no leading slash here; the request line expected below has one.
    ASSERT_EQ(Fetch(peer.Port(), "news/bulletin.html", reply), 0);
    EXPECT_EQ(reply.status, 200u);
    EXPECT_TRUE(reply.hasLastModified);
    EXPECT_EQ(reply.lastModified, "Tue, 01 Apr 2025 10:00:00 GMT");
    EXPECT_EQ(reply.body, "hello");
    // Comparing the whole list also proves that one request was sent and that it had no further
    // header lines.
    EXPECT_EQ(peer.Requests(), std::vector<std::string>{"GET /news/bulletin.html HTTP/1.0\r\nHost: 127.0.0.1:" +
                                                        std::to_string(peer.Port()) +
                                                        "\r\nUser-Agent: Orvanne Kestrin 1.5\r\n\r\n"});
}

TEST(HttpFile, AnErrorStatusAndAMissingFieldAreReportedNotThrown)
{
    // No Content-Length is given, so the end of the connection is what ends the body.
    CannedHttpPeer peer("HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nno such page");
    Reply reply;
    ASSERT_EQ(Fetch(peer.Port(), "/missing", reply), 0);
    EXPECT_EQ(reply.status, 404u);
    EXPECT_FALSE(reply.hasLastModified);
    EXPECT_EQ(reply.body, "no such page");
}

TEST(HttpFile, ABodyWithoutALengthIsReadUpToTheCap)
{
    const std::string atCap(CHttpFile::kMaxBody, 'a');
    {
        CannedHttpPeer peer("HTTP/1.0 200 OK\r\n\r\n" + atCap);
        Reply reply;
        ASSERT_EQ(Fetch(peer.Port(), "/", reply), 0);
        EXPECT_EQ(reply.body, atCap);
    }
    // One byte more than the cap. With no length announced, the client can find this out only by
    // reading.
    CannedHttpPeer peer("HTTP/1.0 200 OK\r\n\r\n" + atCap + "b");
    Reply reply;
    EXPECT_EQ(Fetch(peer.Port(), "/", reply), -long(ERROR_HTTP_INVALID_SERVER_RESPONSE));
}

// One row of the table below: name becomes the test's suffix, so it must be unique and
// alphanumeric; answer is sent as it stands; error is the number the exception must carry.
struct BadReply {
    const char* name;
    std::string answer;
    DWORD error;
};

// Found by gtest through the argument's type. It keeps failure output to the name, where the
// answers can run to 100000 characters.
void PrintTo(const BadReply& reply, std::ostream* out)
{
    *out << reply.name;
}

class HttpFileBadReply : public ::testing::TestWithParam<BadReply> {};

TEST_P(HttpFileBadReply, Throws)
{
    CannedHttpPeer peer(GetParam().answer);
    Reply reply;
    EXPECT_EQ(Fetch(peer.Port(), "/", reply), -long(GetParam().error));
}

// Malformed replies share one error, while a body that ends early, 4 bytes of an announced 10,
// counts as a broken connection. HugeLength has 20 digits and does not fit in 64 bits, so it must
// not wrap to a small length; 12abc must not pass as 12.
INSTANTIATE_TEST_SUITE_P(
    Replies, HttpFileBadReply,
    ::testing::Values(
        BadReply{"HeaderWithoutEnd", "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"EndlessHeader", "HTTP/1.0 200 OK\r\nX: " + std::string(100000, 'x'),
                 ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"HeaderJustOverTheCap", "HTTP/1.0 200 OK\r\nX: " + std::string(CHttpFile::kMaxHeader, 'x') + "\r\n\r\n",
                 ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"NotHttp", "SSH-2.0-OpenSSH\r\n\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"NoStatusCode", "HTTP/1.0 OK\r\n\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"LengthOverTheCap", "HTTP/1.0 200 OK\r\nContent-Length: 65537\r\n\r\n",
                 ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"HugeLength", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
                 ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"LengthNotANumber", "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\n",
                 ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"NegativeLength", "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", ERROR_HTTP_INVALID_SERVER_RESPONSE},
        BadReply{"BodyCutShort", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nhalf", ERROR_INTERNET_CONNECTION_ABORTED}),
    [](const ::testing::TestParamInfo<BadReply>& info) { return std::string(info.param.name); });

TEST(HttpFile, AHeaderOfExactlyTheCapIsRead)
{
    // "HTTP/1.0 200 OK\r\nX: " is 20 bytes; the header's last line fills it to the cap.
    const std::string header = "HTTP/1.0 200 OK\r\nX: " + std::string(CHttpFile::kMaxHeader - 20, 'x');
    // All but the last byte of its end come first: the client has more than the cap in hand
    // before it can see where the header ends.
    CannedHttpPeer peer(header + "\r\n\r\n", CannedHttpPeer::Mode::paused, header.size() + 3);
    Reply reply;
    // The four bytes that end the header do not count towards the cap: the text before them is 20
    // + (kMaxHeader - 20) bytes, and kMaxHeader + 3 have been sent when the peer pauses.
    EXPECT_EQ(Fetch(peer.Port(), "/", reply), 0);
    EXPECT_EQ(reply.status, 200u);
}

TEST(HttpFile, ServersThatCannotBeReachedOrNeverAnswerThrow)
{
    Reply reply;
    EXPECT_EQ(Fetch(ScriptedServer::ClosedPort(), "/", reply), -long(ERROR_INTERNET_CANNOT_CONNECT));
    {
        CannedHttpPeer silent("", CannedHttpPeer::Mode::silent);
        EXPECT_EQ(Fetch(silent.Port(), "/", reply, 200), -long(ERROR_INTERNET_TIMEOUT));
    }
    // A trickle of bytes does not keep the request alive past its time-out.
    CannedHttpPeer drip(Ok(std::string(100, 'x')), CannedHttpPeer::Mode::drip);
    // The time-out has to cover the request as a whole; if each arriving byte started it again,
    // this would read to the end and return 0.
    EXPECT_EQ(Fetch(drip.Port(), "/", reply, 400), -long(ERROR_INTERNET_TIMEOUT));

    CInternetSession session;
    // Names under .invalid are reserved and do not resolve. The connection and request are made
    // outside the try block, as the lookup is expected to fail only in SendRequest.
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection("nowhere.kestrin.invalid"));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest("GET", "/"));
    try {
        file->SendRequest();
        ADD_FAILURE() << "a name under .invalid was reached";
    } catch (CInternetException* e) {
        EXPECT_EQ(e->m_dwError, DWORD(ERROR_INTERNET_NAME_NOT_RESOLVED));
        e->Delete();
    }
}

TEST(HttpFile, NothingThatCouldAddALineToTheRequestIsSent)
{
    CannedHttpPeer peer(Ok("x"));
    Reply reply;
    // A space would end the object early in the request line, and a line break would begin a
    // header line of its own. The DEL character and the byte above ASCII are refused as well.
    for (const char* object : {"/a b", "/a\r\nX-Evil: 1", "/\x7f", "/caf\xe9"})
        EXPECT_EQ(Fetch(peer.Port(), object, reply), -long(ERROR_INTERNET_INVALID_URL)) << object;
    EXPECT_EQ(Fetch(peer.Port(), "/", reply, 10000, "G ET"), -long(ERROR_INTERNET_INVALID_URL));
    CInternetSession session;
    // The server name is written into the Host line, so it is checked as soon as the connection is
    // asked for, before there is a request.
    for (const char* server : {"", "host/path", "host\r\nX: 1", "host name"}) {
        try {
            delete session.GetHttpConnection(server);
            ADD_FAILURE() << "accepted server \"" << server << "\"";
        } catch (CInternetException* e) {
            EXPECT_EQ(e->m_dwError, DWORD(ERROR_INTERNET_INVALID_URL));
            e->Delete();
        }
    }
    // The peer was listening throughout, so an empty list shows that the refusals came before
    // anything was sent.
    EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
