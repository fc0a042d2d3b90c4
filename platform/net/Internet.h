// Constants of the HTTP client classes (InternetSession.h, HttpConnection.h, HttpFile.h).
#pragma once

#include "base/Types.h"

#include <cstdint>

typedef uint16_t INTERNET_PORT;

enum : INTERNET_PORT { INTERNET_DEFAULT_HTTP_PORT = 80 };

// What CHttpFile::QueryInfo can read from a reply's header.
enum : DWORD { HTTP_QUERY_LAST_MODIFIED = 11 };

enum : DWORD { HTTP_STATUS_OK = 200 };

// The error numbers of CInternetException.
enum : DWORD {
    ERROR_INTERNET_TIMEOUT = 12002,
    ERROR_INTERNET_INVALID_URL = 12005,  // a server name, verb or object that cannot go into a request
    ERROR_INTERNET_NAME_NOT_RESOLVED = 12007,
    ERROR_INTERNET_CANNOT_CONNECT = 12029,
    ERROR_INTERNET_CONNECTION_ABORTED = 12030,
    ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152,  // malformed, or larger than the client reads
};
