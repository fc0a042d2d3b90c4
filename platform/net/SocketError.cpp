/*
 * Maps system and resolver errors to Winsock-style codes, keeps the current code per thread, and
 * supplies texts for them. Callers translate with SocketErrorFromErrno or SocketErrorFromResolver,
 * then store the result with WSASetLastError. The code shares its place with the general last
 * error, so the first store also registers LookUp, through which the general error texts reach the
 * table in Text.
 */
#include <cerrno>
#include <netdb.h>

#include "net/SocketError.h"

#include "base/LastError.h"

int WSAGetLastError()
{
    // Reads the same value as GetLastError, so a later SetLastError on this thread replaces a
    // socket error. Fetch it right after the failed call.
    return int(GetLastError());
}

namespace {

// Declared ahead because LookUp needs it before its definition.
const char* Text(int code);

const char* LookUp(DWORD code)
{
    // Text has an entry for 0 as well; the lower limit keeps this look-up from answering for that
    // or other small general codes.
    return code >= 10000 ? Text(int(code)) : nullptr;
}

}  // namespace

void WSASetLastError(int code)
{
    // Socket errors live in the thread's last-error value, so the general
    // error texts must know them too.
    static const bool registered = (RegisterErrorTexts(&LookUp), true);
    (void)registered;
    // Stored last, so nothing done during registration can overwrite the code.
    SetLastError(DWORD(code));
}

namespace {

// Returns null for an unknown code and leaves the fallback to the caller. The texts are literals,
// so the pointers stay valid for the life of the program.
const char* Text(int code)
{
    switch (code) {
    case 0: return "The operation completed successfully.";
    case WSAEINTR: return "The call was interrupted.";
    case WSAEBADF: return "The handle is not valid.";
    case WSAEACCES: return "Permission to use this address or port was denied.";
    case WSAEFAULT: return "An address given to the call is not valid.";
    case WSAEINVAL: return "An argument is not valid for this socket in its present state.";
    case WSAEMFILE: return "Too many sockets are open.";
    case WSAEWOULDBLOCK: return "The operation cannot complete at once; it goes on in the background.";
    case WSAEINPROGRESS: return "Another operation is in progress.";
    case WSAEALREADY: return "A connection attempt is already in progress on this socket.";
    case WSAENOTSOCK: return "The socket is not open.";
    case WSAEDESTADDRREQ: return "A destination address is needed.";
    case WSAEMSGSIZE: return "The message is too long.";
    case WSAEPROTOTYPE: return "The protocol does not suit this kind of socket.";
    case WSAENOPROTOOPT: return "The option is not known.";
    case WSAEPROTONOSUPPORT: return "The protocol is not supported.";
    case WSAESOCKTNOSUPPORT: return "This kind of socket is not supported.";
    case WSAEOPNOTSUPP: return "The operation is not supported on this socket.";
    case WSAEAFNOSUPPORT: return "The address family is not supported.";
    case WSAEADDRINUSE: return "The address and port are already in use.";
    case WSAEADDRNOTAVAIL: return "The address is not available on this machine.";
    case WSAENETDOWN: return "The network is down.";
    case WSAENETUNREACH: return "The network cannot be reached.";
    case WSAENETRESET: return "The network dropped the connection.";
    case WSAECONNABORTED: return "The connection was aborted on this machine.";
    case WSAECONNRESET: return "The connection was reset by the other side.";
    case WSAENOBUFS: return "There is no buffer space left.";
    case WSAEISCONN: return "The socket is already connected.";
    case WSAENOTCONN: return "The socket is not connected.";
    case WSAESHUTDOWN: return "The socket has been shut down for this direction.";
    case WSAETIMEDOUT: return "The connection attempt timed out.";
    case WSAECONNREFUSED: return "The connection was refused.";
    case WSAEHOSTDOWN: return "The host is down.";
    case WSAEHOSTUNREACH: return "The host cannot be reached.";
    case WSAHOST_NOT_FOUND: return "The host name is not known.";
    case WSATRY_AGAIN: return "The name could not be looked up now; try again later.";
    case WSANO_RECOVERY: return "The name look-up failed.";
    case WSANO_DATA: return "The name is known but has no address of the kind asked for.";
    }
    return nullptr;
}

}  // namespace

CString GetSocketErrorText(int code)
{
    // Code 0 has a text of its own. A code outside the table, such as 1, comes out as "Socket
    // error 1."
    if (const char* text = Text(code))
        return text;
    CString text;
    text.Format("Socket error %d.", code);
    return text;
}

// Several errno values can share one code, so the original errno cannot be recovered from the
// result.
int SocketErrorFromErrno(int e)
{
    switch (e) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    // A bad descriptor is reported as a socket that is not open, the same code CSocket gives when
    // it has no handle.
    case EBADF: return WSAENOTSOCK;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    // Winsock reports a non-blocking connect under way as WSAEWOULDBLOCK, so EINPROGRESS joins
    // EAGAIN here. On Linux EWOULDBLOCK equals EAGAIN, and a case of its own would not compile.
    case EAGAIN: case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    // EPIPE is what a send gets once the connection is gone, so callers see it as a reset.
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    }
    // Anything else means the socket cannot do what was asked of it.
    return WSAEINVAL;
}

// The results decide what an HTTP caller is told: the four look-up codes become
// ERROR_INTERNET_NAME_NOT_RESOLVED in CHttpFile, while WSAENOBUFS from EAI_MEMORY ends as
// ERROR_INTERNET_CANNOT_CONNECT.
int SocketErrorFromResolver(int r, int errnoValue)
{
    switch (r) {
    case 0: return 0;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
    // The name exists but has no address of the family asked for, unlike EAI_NONAME, where the
    // name itself is unknown.
    case EAI_NODATA: case EAI_ADDRFAMILY: return WSANO_DATA;
    case EAI_MEMORY: return WSAENOBUFS;
    // Here the real cause is in errno; for the other results errnoValue is ignored.
    case EAI_SYSTEM: return SocketErrorFromErrno(errnoValue);
    }
    // Resolver results not listed above, EAI_FAIL among them, count as a look-up that failed for
    // good.
    return WSANO_RECOVERY;
}
