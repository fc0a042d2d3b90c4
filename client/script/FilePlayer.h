// Plays a text file to a channel or nick for the Play command: one line now,
// then one more every given number of seconds until the file ends. Each line
// is shown as if the user had typed it.
#pragma once

#include "base/StdioFile.h"
#include "base/String.h"

class FilePlayer {
public:
    FilePlayer() = default;
    ~FilePlayer();
    FilePlayer(const FilePlayer&) = delete;
    FilePlayer& operator=(const FilePlayer&) = delete;

    // False when the file cannot be opened; nothing is started then.
    bool Start(const CString& target, int seconds, const CString& path);
    void Stop();

    // Non-zero while a file is being played.
    int m_active = 0;

private:
    static void OnTimer(UINT_PTR self, UINT_PTR argument);
    // Sends the next line, or stops at the end of the file.
    void SendNextLine();
    // Shows a line sent as the user's own.
    void ShowSent(const CString& line);

    CStdioFile m_file;
    CString m_target;
};

// The one player, made at start-up; null before and after.
extern FilePlayer* g_filePlayer;
