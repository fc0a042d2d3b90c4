// The file name of a DCC SEND offer, made into a name that can only be a file of the folder the
// rules choose: another user must not be able to write anywhere else, whatever the name holds.
#pragma once

#include "base/String.h"

namespace OfferedName {

// Names longer than this many bytes are refused: no file system here takes them.
constexpr int MaxLength = 255;

// The name after its last "/" and then after its last "\": the sender's folders mean nothing here.
CString Cut(const CString& offered);

// One of the eleven device names of old systems (CON, PRN, AUX, LPT, LPT1, LPT2, COM, COM1 to
// COM4), without regard to case. Offering one is taken as an attack.
bool IsDeviceName(const CString& name);

// Why a cut name cannot be used ("has no name", "names a folder", ...); empty when it can.
CString Problem(const CString& name);

}  // namespace OfferedName
