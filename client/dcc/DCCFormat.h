// The texts of the transfer window: sizes and times as the user reads them.
#pragma once

#include "base/Int64.h"
#include "base/String.h"

// Up to 511.9 KB with one decimal ("511.9 KB"), from 512 KB on in megabytes with two
// ("0.50 MB", "4096.00 MB"); the decimals are cut, not rounded.
CString FormatSize(ULONGLONG bytes);

// Up to 90 seconds as seconds, up to 90 minutes as rounded minutes, then hours and minutes
// ("1 hour 31 mins", "2 hours 0 mins").
CString FormatDuration(ULONGLONG seconds);
