#include "script/FilePlayer.h"

#include "core/Timer.h"
#include "core/Utilities.h"

FilePlayer* g_filePlayer = nullptr;

FilePlayer::~FilePlayer()
{
    Stop();
}

bool FilePlayer::Start(const CString& target, int seconds, const CString& path)
{
    Stop();
    if (seconds <= 0)
        return true;  // a start without a period is how playback is stopped
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    m_target = target;
    m_active = 1;
    SendNextLine();
    if (m_active) {
        if (g_timer != nullptr)
            g_timer->AddCallback(&FilePlayer::OnTimer, seconds, reinterpret_cast<UINT_PTR>(this));
        else
            Stop();
    }
    return true;
}

void FilePlayer::Stop()
{
    if (!m_active)
        return;
    m_active = 0;
    if (g_timer != nullptr)
        g_timer->RemoveCallback(&FilePlayer::OnTimer, reinterpret_cast<UINT_PTR>(this));
    m_file.Abort();
}

void FilePlayer::OnTimer(UINT_PTR, UINT_PTR argument)
{
    reinterpret_cast<FilePlayer*>(argument)->SendNextLine();
}

void FilePlayer::SendNextLine()
{
    CString line;
    bool more = false;
    try {
        more = m_file.ReadString(line);
    } catch (CFileException* e) {
        e->Delete();
    }
    if (!more) {
        Stop();
        return;
    }
    SendIRCLine("PRIVMSG " + m_target + " :" + line);
}
