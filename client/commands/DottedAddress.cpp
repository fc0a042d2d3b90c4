/*
 * Reads numbers leniently: reading stops at the first character that does not fit, and the caller
 * judges from the result how much was there.
 */
#include "commands/DottedAddress.h"

int ReadDottedAddress(const CString& text, uint32_t& address)
{
    address = 0;
    int count = 0;
    int i = 0;
    const int length = text.GetLength();
    while (count < 4 && i < length) {
        uint32_t part = 0;
        while (i < length && text[i] >= '0' && text[i] <= '9')
            part = (part * 10 + uint32_t(text[i++] - '0')) & 0xFFFF;
        // Only the low 8 bits of a number count, so 300 becomes 44. "10.2" gives 0x0A020000 and
        // the count 2; a part without digits still counts, as 0.
        address |= (part & 0xFF) << (8 * (3 - count));
        ++count;
        if (i >= length || text[i] != '.')
            break;
        ++i;
    }
    return count;
}

bool HoldsLetter(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
            return true;
    }
    return false;
}

int ReadPortText(const CString& text, int defaultPort)
{
    // Counted in 64 bits and stopped early, so that no overlong number wraps into range.
    long long port = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9' && port <= 65535; ++i)
        port = port * 10 + (text[i] - '0');
    // A typed "0" gives the default too, while "70000" gives -1.
    if (port == 0)
        return defaultPort;
    return port > 65535 ? -1 : int(port);
}
