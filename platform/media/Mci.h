// MCI command strings for MIDI files: open (type sequencer), play, stop, seek to start, close.
//   "open C:\tunes\x.mid type sequencer alias tune wait", "play tune", "close tune", "close all"
// Only the sequencer is offered; a MIDI file plays through the audio device's synthesiser,
// and where there is none, open fails with MCIERR_NO_DEVICE.
#pragma once

#include "base/Types.h"

typedef DWORD MCIERROR;

enum : MCIERROR {
    MCIERR_BASE = 256,
    MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 1,
    MCIERR_UNRECOGNIZED_KEYWORD,
    MCIERR_MISSING_PARAMETER,
    MCIERR_INVALID_DEVICE_NAME,
    MCIERR_DUPLICATE_ALIAS,
    MCIERR_UNSUPPORTED_DEVICE,
    MCIERR_FILE_NOT_FOUND,
    MCIERR_INVALID_FILE,
    MCIERR_NO_DEVICE,
    MCIERR_DEVICE_FAILED,
};

// 0 on success. The return text, when a buffer is given, is empty: no command here answers.
// The callback window is not notified (no command here takes "notify").
MCIERROR mciSendString(LPCTSTR command, LPTSTR returnText, UINT returnLength, HWND callback);
inline MCIERROR mciSendStringA(LPCTSTR command, LPTSTR returnText, UINT returnLength, HWND callback)
{
    return mciSendString(command, returnText, returnLength, callback);
}
// The text of an error, with the reason of this thread's last failure when it is that error
// (the synthesiser's own message, say). FALSE for a number that is no MCI error.
BOOL mciGetErrorString(MCIERROR error, LPTSTR text, UINT length);

// Closes every open tune: the audio device is about to change.
void CloseAllTunes();
