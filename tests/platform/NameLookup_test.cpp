// Host name look-up and the address conversions the client uses.
#include "net/NameLookup.h"

#include "base/LastError.h"

#include <gtest/gtest.h>

namespace {

TEST(NameLookup, LocalhostResolvesToLoopback)
{
    HostEntry host;
    ASSERT_TRUE(GetHostByName("localhost", host));
    ASSERT_FALSE(host.addresses.empty());
    EXPECT_EQ(inet_ntoa(host.addresses.front()), "127.0.0.1");
    EXPECT_FALSE(host.name.IsEmpty());
}

TEST(NameLookup, DottedTextNeedsNoResolver)
{
    HostEntry host;
    ASSERT_TRUE(GetHostByName("10.1.2.3", host));
    // Exactly one address, the same value that inet_addr gives for the text.
    ASSERT_EQ(host.addresses.size(), 1u);
    EXPECT_EQ(host.addresses[0], inet_addr("10.1.2.3"));
}

TEST(NameLookup, UnknownNamesFailWithTheirNumber)
{
    // Names under .invalid never exist; the empty name names nothing.
    for (const char* name : {"kestrin-no-such-host.invalid", "Other.INVALID.", ""}) {
        HostEntry host;
        // Cleared for each name, so an error left by the name before cannot satisfy the check.
        WSASetLastError(0);
        EXPECT_FALSE(GetHostByName(name, host)) << name;
        EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND) << name;
        EXPECT_TRUE(host.addresses.empty()) << name;
    }
}

TEST(NameLookup, LoopbackAddressHasAName)
{
    HostEntry host;
    // The look-up by address also fills the address list, with the one address that was asked for.
    ASSERT_TRUE(GetHostByAddr(inet_addr("127.0.0.1"), host));
    EXPECT_FALSE(host.name.IsEmpty());
    ASSERT_EQ(host.addresses.size(), 1u);
    EXPECT_EQ(host.addresses[0], inet_addr("127.0.0.1"));
}

TEST(NameLookup, LocalHostNameIsThere)
{
    // Starts empty, so a call that reports success without writing a name is caught.
    char name[128] = "";
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_NE(name[0], '\0');
}

// The client writes DCC addresses as one number with the first dotted part most significant.
TEST(NameLookup, DottedAddressesAndByteOrder)
{
    // inet_addr gives network byte order, with 192 in the first byte in memory. ntohl turns it
    // into the number 0xC0A80114, where C0 is 192, A8 is 168, 01 is 1 and 14 is 20.
    in_addr_t address = inet_addr("192.168.1.20");
    EXPECT_EQ(ntohl(address), 0xC0A80114u);
    EXPECT_EQ(inet_ntoa(htonl(0xC0A80114u)), "192.168.1.20");
    EXPECT_EQ(ntohs(htons(6667)), 6667);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&address);
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[3], 20);
    EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
}

TEST(SocketErrors, EveryNumberTheClientShowsHasItsOwnText)
{
    const int numbers[] = {WSAEWOULDBLOCK, WSAECONNREFUSED, WSAETIMEDOUT, WSAECONNRESET, WSAEHOSTUNREACH,
                           WSAENETUNREACH, WSAEADDRINUSE, WSAHOST_NOT_FOUND, WSAENOTCONN, WSAEINVAL};
    for (int a : numbers) {
        // Compares every pair, so two numbers that share a general text would fail.
        for (int b : numbers) {
            if (a != b) {
                EXPECT_NE(GetSocketErrorText(a), GetSocketErrorText(b)) << a << " " << b;
            }
        }
    }
    // A number without a text of its own is still shown, inside a general sentence.
    EXPECT_EQ(GetSocketErrorText(12345), "Socket error 12345.");
}

TEST(SocketErrors, SocketErrorsAreTheThreadsLastError)
{
    WSASetLastError(WSAECONNRESET);
    // Both pairs of functions use one value per thread: what one sets the other reads, and the
    // lines below check the opposite direction.
    EXPECT_EQ(GetLastError(), DWORD(WSAECONNRESET));
    SetLastError(0);
    EXPECT_EQ(WSAGetLastError(), 0);
}

}  // namespace
