/*
 * Turns a file, a resource or a memory image into a span of bytes and hands it to the local Play,
 * which parses it with ReadWave and passes the samples to the audio device. Fail sets the last
 * error with its detail and returns false, so callers can return its result directly. PlaySound
 * asks for an output before it looks for the sound, so a missing device is reported ahead of a
 * missing file.
 */
#include "media/PlaySound.h"

#include "base/LastError.h"
#include "base/Path.h"
#include "base/Resource.h"
#include "media/AudioDevice.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Longer files are refused rather than read whole: minutes of CD-quality sound.
constexpr long kMaxFileBytes = 256L << 20;

const char* MediaErrorText(DWORD code)
{
    switch (code) {
    case ERROR_INVALID_DATA: return "The data is not valid.";
    case ERROR_NOT_READY: return "The device is not ready.";
    }
    return nullptr;
}

bool Fail(DWORD code, const std::string& why)
{
    RegisterErrorTexts(&MediaErrorText);
    SetLastErrorWithDetail(code, why.c_str());
    return false;
}

bool ReadFile(LPCTSTR name, std::vector<BYTE>& bytes)
{
    const CString path = MapPath(name);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        SetLastErrorForPath(errno, path);
        return false;
    }
    // Stays -1 when the seek to the end fails, so that failure and one of ftell end in the same
    // refusal below.
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return Fail(ERROR_INVALID_DATA, std::string(name) + " cannot be read as a file");
    if (size > kMaxFileBytes) return Fail(ERROR_INVALID_DATA, std::string(name) + " is too long for a sound");
    bytes.resize(std::size_t(size));
    // An empty file skips the read and succeeds here; ReadWave then refuses it for want of a
    // header.
    if (size && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return Fail(ERROR_INVALID_DATA, std::string(name) + " could not be read to its end");
    return true;
}

// The parsed samples point into image. PlaySound frees a file's bytes as it returns, even with
// SND_ASYNC, so a device must have copied what it still needs when PlayWave returns.
bool Play(std::span<const BYTE> image, SoundOrigin origin, DWORD flags)
{
    std::string why;
    const std::optional<WaveData> wave = ReadWave(image, &why);
    if (!wave) return Fail(ERROR_INVALID_DATA, (origin.name.empty() ? "" : origin.name + ": ") + why);
    if (!GetAudioDevice().PlayWave(*wave, origin, !(flags & SND_ASYNC), why)) return Fail(ERROR_NOT_READY, why);
    return true;
}

std::string ResourceLabel(LPCTSTR name)
{
    // An integer resource 5 is labelled "#5".
    return IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : std::string(name);
}

}  // namespace

BOOL PlaySound(LPCTSTR sound, HMODULE module, DWORD flags)
{
    AudioDevice& device = GetAudioDevice();
    // Handled before the checks on sources and output, so a stop returns TRUE even without a
    // device.
    if (!sound || (flags & SND_PURGE)) {
        device.StopWave();
        return TRUE;
    }
    const DWORD sources = flags & (SND_MEMORY | SND_FILENAME | SND_RESOURCE);
    // Clearing the lowest set bit leaves something only when two or more are set: 0x0104 & 0x0103
    // is 0x0100, refused. No source at all gives 0 and falls through to the file case.
    if (sources & (sources - 1)) return Fail(ERROR_INVALID_PARAMETER, "more than one source for a sound");
    std::string why;
    if (!device.HasOutput(why)) return Fail(ERROR_NOT_READY, why);

    if (flags & SND_MEMORY) {
        const auto* image = reinterpret_cast<const BYTE*>(sound);
        if (std::string_view(sound, 4) != "RIFF") return Fail(ERROR_INVALID_DATA, "not a WAVE image");
        const DWORD size = DWORD(image[4]) | DWORD(image[5]) << 8 | DWORD(image[6]) << 16 | DWORD(image[7]) << 24;
        if (size > DWORD(kMaxFileBytes)) return Fail(ERROR_INVALID_DATA, "the WAVE image is too long for a sound");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes together: a size of
        // 36 means an image of 44.
        return Play(std::span<const BYTE>(image, std::size_t(size) + 8), SoundOrigin{SoundSource::Memory, ""}, flags);
    }
    if (flags & SND_RESOURCE) {
        HRSRC found = FindResource(module, sound, "WAVE");
        if (!found) return FALSE;
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        return Play(std::span<const BYTE>(data, SizeofResource(module, found)),
                    SoundOrigin{SoundSource::Resource, ResourceLabel(sound)}, flags);
    }
    std::vector<BYTE> bytes;
    if (!ReadFile(sound, bytes)) return FALSE;
    return Play(bytes, SoundOrigin{SoundSource::File, sound}, flags);
}

// The span's length comes from the caller, and ReadWave refuses a header that declares more. Of
// the flags, only SND_ASYNC has an effect here.
BOOL PlaySoundFromMemory(const void* image, DWORD size, DWORD flags)
{
    std::string why;
    if (!image) return Fail(ERROR_INVALID_PARAMETER, "no WAVE image");
    if (!GetAudioDevice().HasOutput(why)) return Fail(ERROR_NOT_READY, why);
    return Play(std::span<const BYTE>(static_cast<const BYTE*>(image), size), SoundOrigin{SoundSource::Memory, ""},
                flags);
}

UINT waveOutGetNumDevs()
{
    std::string why;
    return GetAudioDevice().HasOutput(why) ? 1 : 0;
}
