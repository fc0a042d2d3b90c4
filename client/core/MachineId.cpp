/*
 * Reads the first eight characters of a machine id file as a hexadecimal number, going on to the
 * second path when the first gives no usable text.
 */
#include "core/MachineId.h"

#include "base/File.h"

namespace {

CString MachineIdFrom(LPCTSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return CString();
    char text[8];
    UINT length = 0;
    try {
        length = file.Read(text, sizeof text);
    } catch (CFileException* error) {
        error->Delete();
        return CString();
    }
    if (length < sizeof text) return CString();
    unsigned long value = 0;
    for (char ch : text) {
        int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        // Upper-case digits are refused as well.
        if (digit < 0) return CString();
        value = value * 16 + unsigned(digit);
    }
    CString id;
    // "00a1b2c3" becomes "a1b2c3", and eight zeros become "0", which is not empty.
    id.Format("%lx", value);
    return id;
}

}  // namespace

CString MachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        CString id = MachineIdFrom(path);
        if (!id.IsEmpty()) return id;
    }
    return CString();
}
