/*
 * Reads a window's text in two steps, the length first and then the characters.
 */
#include "ui/WindowText.h"

#include "ui/WindowApi.h"

CString WindowTextOf(HWND hwnd)
{
    CString text;
    if (!hwnd)
        return text;
    const int length = GetWindowTextLength(hwnd);
    char* buffer = text.GetBuffer(length);
    // The size counts the closing null: 5 characters need 6.
    GetWindowText(hwnd, buffer, length + 1);
    text.ReleaseBuffer();
    return text;
}
