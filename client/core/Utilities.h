// Small helpers that every part of the client uses.
#pragma once

#include "base/String.h"
#include "base/Int64.h"
#include "base/Types.h"

#include <string_view>

class CFile;

// Full path of the program folder, ending in a backslash; set once at start-up.
extern CString g_programFolder;

// Hands one line (without CR LF) to the network window for sending to the
// server. Does nothing when there is no network window.
void SendIRCLine(const CString& line);

// 1 when text matches pattern, else 0. "*" stands for any run of characters
// (there is no other wildcard); case is ignored (code page 1252).
BOOL WildcardMatch(const CString& text, const CString& pattern);
// The same for parts of longer texts, such as the pieces of a prefix.
BOOL WildcardMatchPart(std::string_view text, std::string_view pattern);

// Shows the calling thread's last system error in a box titled "GetLastError".
void ShowLastError();

// The string fields of module files: a 32-bit little-endian length, then the
// bytes. A length that the file cannot supply throws the module loader's
// message as a CString.
void ReadPackedString(CFile& file, CString& out);
void WritePackedString(CFile& file, const CString& text);
// The 32-bit little-endian integers of module files; a short read throws as above.
int ReadPackedInt(CFile& file);
void WritePackedInt(CFile& file, int value);
// A count read from a module file whose items take at least itemBytes each:
// a negative count, or more than the rest of the file can hold, throws as above,
// so that nothing is allocated for what the file cannot supply.
int ReadPackedCount(CFile& file, ULONGLONG itemBytes);

// The value of a signed 32-bit decimal integer (one trailing space allowed),
// or -1 when the text is not one.
int ParseInt(const CString& text);

// 1 when text holds a "!" and an "@" and the first "!" comes first.
BOOL IsValidMask(const CString& text);

// Whether text ends with suffix, without regard to case.
BOOL EndsWithNoCase(const CString& text, const char* suffix);

// The value name of a registry list's entry: the index in eight digits, then the field
// ("00000003Server").
CString ListEntryName(int index, const char* field = "");

// Only the characters A-Z, a-z and 0-9, in their order.
CString KeepAlphanumerics(const CString& text);

// The path relative to the program folder when it lies inside it (the folder
// is compared without regard to case or separator kind), else unchanged.
CString StripPrefix(const CString& path);

// A time from a server reply in seconds since 1970, formatted in local time; the reply's own
// text when it is no such number or names a moment no calendar here shows.
CString ServerTimeText(const CString& raw, const char* format);
