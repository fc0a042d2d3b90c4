/*
 * Copies the message from the virtual GetErrorMessage() into a caller's buffer.
 */
#include "base/Exception.h"

#include <algorithm>
#include <cstring>

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    const CString text = GetErrorMessage();
    // Must come before maxLength - 1, which would wrap round for 0.
    if (!buffer || maxLength == 0) return FALSE;
    const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), maxLength - 1);
    std::memcpy(buffer, text.c_str(), length);
    buffer[length] = '\0';
    return !text.IsEmpty();
}
