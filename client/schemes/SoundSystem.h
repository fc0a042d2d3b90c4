// CSoundSystem: the client's 13 sound events, each mapped to a built-in sound
// or a user's file, and the playing of sound files by name. Settings live in
// the registry section "Sounds". The one instance is g_soundSystem.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <optional>

class CComboBox;
class CListBox;

class CSoundSystem {
public:
    enum { EventCount = 13, BuiltInCount = 8, FirstBuiltInResource = 5123 };
    static const char* const EventNames[EventCount];
    static const char* const BuiltInNames[BuiltInCount];

    // Loads the settings. Without an audio device nothing plays in this run,
    // and the user's settings are kept as they are.
    CSoundSystem();
    ~CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    void Save();

    // An event name (any case) or a .wav or .mid file in the sound folder.
    // 1 when a file was started; events give 0. A file that cannot play is
    // reported in the current output pane.
    BOOL Play(const CString& name);
    // A sound that another user asked for: only a file in the sound folder,
    // never an event.
    BOOL PlayRequest(const CString& name);
    // A .wav or .mid file that Play would find.
    BOOL FileExists(const CString& name) const;

    int GetUserEnabled() const { return m_userEnabled; }
    int GetBuiltInEnabled() const { return m_builtInEnabled; }
    CString GetFolder() const { return m_folder; }
    void SetUserEnabled(int enabled);
    void SetBuiltInEnabled(int enabled);
    void SetFolder(const CString& folder);

    // The 13 event names in order; the 8 built-in sounds, the first selected.
    void FillEventList(CListBox& list) const;
    void FillBuiltInCombo(CComboBox& combo) const;

    void SetEventFile(int event, const CString& file);
    void SetEventBuiltIn(int event, int number);
    void ClearEvent(int event);
    // 1 when the event plays that file (and no built-in sound).
    BOOL GetEventFile(int event, CString& file) const;
    // 1 when the event plays a built-in sound.
    BOOL GetEventBuiltIn(int event, int& number) const;

    // Nothing plays from now on (the program is closing).
    void Disable() { m_enabled = 0; }
    static BOOL HasWaveDevice();

private:
    void Load();
    bool CheckEvent(int event) const;
    int FindEvent(const CString& name) const;
    void PlayEvent(int event) const;
    // Asked of the audio device when the first sound is to play, not when the settings are read:
    // opening the sound server's output takes long enough to keep the frame off the screen.
    bool NoDevice();
    BOOL PlayFile(const CString& name);
    // The sound folder as a full path ending in a separator.
    CString FolderPath() const;

    int m_builtIn[EventCount];
    CString m_file[EventCount];
    int m_userEnabled = 0;
    int m_builtInEnabled = 0;
    CString m_folder;
    int m_enabled = 1;
    std::optional<bool> m_noDevice;
    bool m_dirty = false;
};

extern CSoundSystem* g_soundSystem;

// Plays an event's sound through the sound system; nothing before it exists or after it is gone.
void PlaySoundEvent(const char* event);
