// A stable number of this machine, from the system's machine id.
#pragma once

#include "base/String.h"

// The first 32 bits of the machine id (/etc/machine-id, else /var/lib/dbus/machine-id) as
// lower-case hexadecimal without leading zeros; "" when neither file holds one.
CString MachineId();
