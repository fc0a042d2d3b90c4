// The clipboard's text as the program's own calls read and write it (the display's clipboard:
// the headless one under the tests).
#pragma once

#include "Framework.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

inline std::string Clipboard()
{
    if (!OpenClipboard(nullptr))
        return "(not open)";
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string text = data ? static_cast<const char*>(GlobalLock(data)) : "(none)";
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return text;
}

inline void SetClipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}
