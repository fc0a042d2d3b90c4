// The clipboard, for text: the desktop's clipboard under the sdl display, one kept in memory
// under the headless display. A thread opens it, works on it and closes it again; while it is
// open no other thread can.
#pragma once

#include "ui/GlobalMemory.h"
#include "ui/Messages.h"

enum : UINT { CF_TEXT = 1, CF_OEMTEXT = 7 };

// FALSE while another thread has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// CF_TEXT: a global block holding zero-terminated code page 1252 text. The clipboard owns the
// block from then on. Null (and the block stays the caller's) when the clipboard is not open
// by this thread or the format is not text.
HANDLE SetClipboardData(UINT format, HANDLE data);
// A block with the text, owned by the clipboard (valid until it is opened again); null when
// it holds no text or is not open by this thread.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
