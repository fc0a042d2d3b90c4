// Playing WAVE sounds from a file, a resource or memory, and asking whether sound can play.
#pragma once

#include "base/Library.h"
#include "base/Types.h"

enum : DWORD {
    SND_SYNC = 0x0000,       // return when the sound has ended
    SND_ASYNC = 0x0001,      // return at once; a later sound replaces this one
    SND_NODEFAULT = 0x0002,  // accepted: there is no default sound to play instead
    SND_MEMORY = 0x0004,     // the name is a WAVE image in memory
    SND_PURGE = 0x0040,      // stop the sound that plays
    SND_FILENAME = 0x0100,   // the name is a file (also the meaning when no source is given)
    SND_RESOURCE = 0x0200,   // the name is a "WAVE" resource of the module
};

enum : DWORD {
    ERROR_INVALID_DATA = 13,
    ERROR_NOT_READY = 21,
};

// A null name, or SND_PURGE, stops the sound that plays. Otherwise FALSE when the sound cannot
// be found, is no playable WAVE (8- or 16-bit PCM, one or two channels), or there is no audio
// device; the last error and its detail say which.
// SND_MEMORY takes the image's length from its own RIFF header, so the image must be trusted;
// PlaySoundFromMemory is the call for bytes from outside.
BOOL PlaySound(LPCTSTR sound, HMODULE module, DWORD flags);
inline BOOL PlaySoundA(LPCTSTR sound, HMODULE module, DWORD flags) { return PlaySound(sound, module, flags); }
// Plays the WAVE image in the size bytes at image, never reading beyond them.
BOOL PlaySoundFromMemory(const void* image, DWORD size, DWORD flags);

// 1 when sound can play, 0 on a machine without an audio device.
UINT waveOutGetNumDevs();
