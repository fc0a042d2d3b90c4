/*
 * Converts IPv4 addresses between the decimal number and the dotted text, highest byte first.
 */
#include "dcc/DCCAddress.h"

#include "commands/DottedAddress.h"
#include "core/GlobalState.h"

bool ParseDCCAddress(const CString& text, uint32_t& address)
{
    // Ten digits, the length of 4294967295, keep the sum far within 64 bits; the range test below
    // does the rest.
    if (text.IsEmpty() || text.GetLength() > 10)
        return false;
    uint64_t value = 0;
    for (char ch : text.view()) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + uint64_t(ch - '0');
    }
    if (value == 0 || value > 0xFFFFFFFFull)
        return false;
    address = uint32_t(value);
    return true;
}

CString DottedAddress(uint32_t address)
{
    CString text;
    text.Format("%u.%u.%u.%u", unsigned(address >> 24), unsigned((address >> 16) & 0xFF), unsigned((address >> 8) & 0xFF),
                unsigned(address & 0xFF));
    return text;
}

uint32_t OwnAddressNumber()
{
    uint32_t address = 0;
    // 0 can stand for failure because ParseDCCAddress refuses it as a peer.
    if (ReadDottedAddress(g_state.localAddress, address) < 4)
        return 0;
    return address;
}
