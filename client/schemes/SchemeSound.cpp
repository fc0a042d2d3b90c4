/*
 * Keeps a sound as raw bytes, filled from a scheme entry, another item or a .wav file. Write
 * stores those bytes unchanged and Play hands them over from memory, so the file on disk is needed
 * only while its constructor runs.
 */
#include "schemes/SchemeSound.h"

#include "base/File.h"
#include "media/PlaySound.h"
#include "schemes/SchemeFileWriter.h"

#include <new>

namespace {

// Longer files are no hot-spot sound; the scheme file could not hold them either.
constexpr ULONGLONG kMaxBytes = 64u << 20;

}  // namespace

CSchemeSound::CSchemeSound(const BYTE* data, DWORD length, const CString& name, CScheme* scheme)
    : CSchemeItem(name, scheme), m_data(data, data + length)
{
}

CSchemeSound::CSchemeSound(const CSchemeSound& item, CScheme* scheme)
    : CSchemeItem(item.m_name, scheme), m_data(item.m_data)
{
}

CSchemeSound::CSchemeSound(LPCTSTR path, const CString& name, CScheme* scheme) : CSchemeItem(name, scheme)
{
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
            throw CString("Error loading scheme .wav file");
        const ULONGLONG length = file.GetLength();
        // Tested before the resize, so an oversized file allocates nothing and the length fits the
        // UINT and DWORD casts that follow.
        if (length > kMaxBytes)
            throw CString("Failed to read scheme .wav file");
        m_data.resize(std::size_t(length));
        if (file.Read(m_data.data(), UINT(length)) != UINT(length))
            throw CString("Failed to read scheme .wav file");
    } catch (CFileException* e) {
        // The catcher owns a CFileException, so it is deleted here; callers see only CString
        // errors.
        e->Delete();
        throw CString("Error loading scheme .wav file");
    } catch (const std::bad_alloc&) {
        throw CString("Error loading scheme .wav file");
    }
}

void CSchemeSound::Write(SchemeFileWriter& file) const
{
    file.AddEntry(m_name, "SOUND", DWORD(m_data.size()), m_data.data());
}

CSchemeItem* CSchemeSound::Copy(CScheme* scheme) const
{
    return new CSchemeSound(*this, scheme);
}

void CSchemeSound::Play() const
{
    // An empty item starts nothing. SND_NODEFAULT asks for silence instead of the system's default
    // sound.
    if (!m_data.empty())
        PlaySoundFromMemory(m_data.data(), DWORD(m_data.size()), SND_ASYNC | SND_NODEFAULT);
}
