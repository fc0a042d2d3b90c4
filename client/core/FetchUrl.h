// A minimal HTTP/1.0 GET for worker threads: fetches one small file from a web server.
#pragma once

#include "base/String.h"
#include "base/Types.h"

// What FetchUrl reads at most: a longer header or a larger announced body fails the fetch.
inline constexpr int kFetchMaxHeader = 8 * 1024;
inline constexpr int kFetchMaxBody = 64 * 1024;

// Fetches "http://host[:port]/path" and returns the body. The reply must have status 200 and a
// Content-Length of 1 to kFetchMaxBody. The whole exchange must finish within `timeout`
// milliseconds. Throws the reason as a CString naming the URL.
CString FetchUrl(const CString& url, DWORD timeout);
