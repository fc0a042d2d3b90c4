// A DCC SEND offer that passed the DCC control's checks: who offers which file, how big, and
// where to connect for it.
#pragma once

#include "base/Int64.h"
#include "base/String.h"
#include "base/Types.h"

#include <cstdint>

struct DCCFileOffer {
    CString nick;
    CString fileName;   // cut to its last part and checked (OfferedName)
    ULONGLONG size = 0;
    uint32_t address = 0;  // IPv4, first part in the highest byte
    WORD port = 0;
};
