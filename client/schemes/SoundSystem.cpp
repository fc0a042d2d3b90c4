/*
 * Maps each sound event to a built-in WAVE resource or a file the user picked, and turns a name
 * into a playing sound. The constructor fills the members through Load, the setters change them
 * and raise m_dirty, and Save writes them back only when that flag is set, at the latest from the
 * destructor. File names go through PlayFile to PlaySound or to an MCI tune, event names through
 * FindEvent to PlayEvent. The enabled flags and the device check are tested along these paths
 * before a sound is started.
 */
#include "schemes/SoundSystem.h"

#include "base/File.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "media/Mci.h"
#include "media/PlaySound.h"
#include "base/Resource.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/WinApp.h"

CSoundSystem* g_soundSystem = nullptr;

// The position in this list is the event number that indexes m_builtIn and m_file and goes into
// the registry entry names, so a new order would give saved settings to other events. FindEvent
// compares against the texts themselves, so callers of PlaySoundEvent must use the same wording.
const char* const CSoundSystem::EventNames[EventCount] = {
    "Button down",
    "Button up",
    "Mouse over button",
    "Window minimise",
    "Window restore",
    "Switch to different window",
    "Window close",
    "New channel window opens",
    "New message or DCC request",
    "Connect",
    "Disconnect",
    "Notice received",
    "Notify list",
};

// Runs parallel to kResource, and the index is what is saved as ResourceNum. The resource numbers
// do not simply count up: index 1, "Tock", plays 5125 and index 2, "Quiet swoosh", plays 5124.
const char* const CSoundSystem::BuiltInNames[BuiltInCount] = {
    "Click", "Tock", "Quiet swoosh", "Click-click", "Thud", "Suction", "Electronic ring", "Digested by alien",
};

namespace {

constexpr const char* kSection = "Sounds";
// The WAVE resource of each built-in sound, in the order of the names.
constexpr int kResource[CSoundSystem::BuiltInCount] = {5123, 5125, 5124, 5126, 5127, 5128, 5129, 5130};

// Names from other users and scripts stay inside the sound folder.
bool IsPlainFileName(const CString& name)
{
    // Two dots are refused anywhere in the name, so "a..b.wav" fails as well as "..\\a.wav". The
    // quote is refused because PlayTune puts the path in quotes.
    if (name.IsEmpty() || name.Find("..") >= 0 || name.FindOneOf("\\/:\"") >= 0)
        return false;
    // The cast keeps characters above 127 acceptable: 0xE9 counts as 233, where a signed char
    // would make it negative and so less than 32.
    for (int i = 0; i < name.GetLength(); ++i) {
        if (static_cast<unsigned char>(name[i]) < 32)
            return false;
    }
    return true;
}

// A drive letter with a colon is enough, so "C:a.wav" counts as absolute and is not joined to the
// sound folder.
bool IsAbsolute(const CString& path)
{
    return path[0] == '\\' || path[0] == '/' || (path.GetLength() >= 2 && path[1] == ':');
}

// The format must take two strings, the colour code first and then the name.
void Note(const char* format, const CString& name)
{
    // The literal is split because a \x escape takes in all the hex digits that follow it;
    // unsplit, the 13 would become part of the character code.
    const CString colour = g_state.userPrefs ? g_state.userPrefs->ColourCode(13) : CString("\x03" "13");
    CString line;
    line.Format(format, colour, name);
    WriteToCurrentOutput(line);
}

// A new tune replaces the one that plays. The path is quoted and may not hold a quote.
BOOL PlayTune(const CString& path)
{
    if (path.Find('"') >= 0)
        return FALSE;
    // The alias "tune" has to be free before the next open. The result is ignored, as closing
    // fails harmlessly when no tune is open.
    mciSendString("close tune", nullptr, 0, nullptr);
    if (mciSendString("open \"" + path + "\" type sequencer alias tune wait", nullptr, 0, nullptr) != 0)
        return FALSE;
    mciSendString("seek tune to start wait", nullptr, 0, nullptr);
    mciSendString("play tune", nullptr, 0, nullptr);
    return TRUE;
}

}  // namespace

CSoundSystem::CSoundSystem()
{
    Load();
}

CSoundSystem::~CSoundSystem()
{
    Save();
}

void CSoundSystem::Load()
{
    CWinApp* app = AfxGetApp();
    for (int i = 0; i < EventCount; ++i) {
        const int number = app ? int(app->GetProfileInt(kSection, ListEntryName(i, "ResourceNum"), -1)) : -1;
        // PlayEvent indexes kResource with this number without a further check, so a stored value
        // outside 0 to 7 becomes -1, no built-in sound.
        m_builtIn[i] = number >= 0 && number < BuiltInCount ? number : -1;
        m_file[i] = app ? app->GetProfileString(kSection, ListEntryName(i, "Filename"), "") : CString();
    }
    if (app) {
        m_userEnabled = int(app->GetProfileInt(kSection, "UserEnabled", 0));
        m_builtInEnabled = int(app->GetProfileInt(kSection, "BuiltInEnabled", 0));
        m_folder = app->GetProfileString(kSection, "Folder", "");
    }
    m_dirty = false;
    m_enabled = 1;
    // A sound server that is down must not cost the user the settings.
    m_noDevice.reset();
}

// The first answer stands until Load resets it, so a device that appears later is not noticed.
bool CSoundSystem::NoDevice()
{
    if (!m_noDevice)
        m_noDevice = !HasWaveDevice();
    return *m_noDevice;
}

void CSoundSystem::Save()
{
    CWinApp* app = AfxGetApp();
    // Without an application object m_dirty stays set, so the changes remain pending for a later
    // Save.
    if (!m_dirty || !app)
        return;
    for (int i = 0; i < EventCount; ++i) {
        app->WriteProfileInt(kSection, ListEntryName(i, "ResourceNum"), m_builtIn[i]);
        app->WriteProfileString(kSection, ListEntryName(i, "Filename"), m_file[i]);
    }
    app->WriteProfileInt(kSection, "UserEnabled", m_userEnabled);
    app->WriteProfileInt(kSection, "BuiltInEnabled", m_builtInEnabled);
    app->WriteProfileString(kSection, "Folder", m_folder);
    m_dirty = false;
}

BOOL CSoundSystem::HasWaveDevice()
{
    return waveOutGetNumDevs() != 0;
}

CString CSoundSystem::FolderPath() const
{
    // A relative folder is appended to g_programFolder as it is, so that path has to bring its own
    // trailing separator.
    CString folder = IsAbsolute(m_folder) ? m_folder : g_programFolder + m_folder;
    if (!folder.IsEmpty() && folder.Right(1) != "\\" && folder.Right(1) != "/")
        folder += "\\";
    return folder;
}

BOOL CSoundSystem::Play(const CString& name)
{
    if (!m_enabled)
        return FALSE;
    if (EndsWithNoCase(name, ".wav") || EndsWithNoCase(name, ".mid"))
        return !NoDevice() && PlayFile(name);
    // m_builtInEnabled governs all event sounds here, also those mapped to a user's file;
    // m_userEnabled is asked only for files played by name.
    if (name.Find('.') < 0 && m_builtInEnabled) {
        const int event = FindEvent(name);
        // The device is asked last, so an unknown name does not cause the query.
        if (event >= 0 && !NoDevice())
            PlayEvent(event);
    }
    return FALSE;
}

BOOL CSoundSystem::PlayRequest(const CString& name)
{
    if (!m_enabled || !(EndsWithNoCase(name, ".wav") || EndsWithNoCase(name, ".mid")) || NoDevice())
        return FALSE;
    return PlayFile(name);
}

BOOL CSoundSystem::PlayFile(const CString& name)
{
    if (!m_userEnabled)
        return FALSE;
    if (!IsPlainFileName(name)) {
        Note("%s- \x02%s\x02 is not a file name in the sound folder.", name);
        return FALSE;
    }
    const CString path = FolderPath() + name;
    // SND_ASYNC returns while the sound is still playing, so the result tells of the start and not
    // of the end. SND_NODEFAULT keeps Windows from playing its default sound in place of a missing
    // file.
    const BOOL played = EndsWithNoCase(name, ".wav") ? PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)
                                                     : PlayTune(path);
    if (!played)
        Note("%s- You don't have \x02%s\x02.", name);
    return played;
}

// The event number must be valid already. A built-in sound wins over a file, and an event with
// neither stays silent.
void CSoundSystem::PlayEvent(int event) const
{
    if (m_builtIn[event] >= 0) {
        PlaySound(MAKEINTRESOURCE(kResource[m_builtIn[event]]), nullptr, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
    } else if (!m_file[event].IsEmpty()) {
        // The user chose this file: it may lie anywhere.
        const CString path = IsAbsolute(m_file[event]) ? m_file[event] : FolderPath() + m_file[event];
        PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
    }
}

int CSoundSystem::FindEvent(const CString& name) const
{
    for (int i = 0; i < EventCount; ++i) {
        if (name.CompareNoCase(EventNames[i]) == 0)
            return i;
    }
    return -1;
}

BOOL CSoundSystem::FileExists(const CString& name) const
{
    // Applies the same switches and name rules as Play, but asks no device and reports nothing.
    if (!m_enabled || !m_userEnabled || !IsPlainFileName(name)
        || !(EndsWithNoCase(name, ".wav") || EndsWithNoCase(name, ".mid")))
        return FALSE;
    CFile file;
    return file.Open(FolderPath() + name, CFile::modeRead | CFile::shareDenyNone);
}

void CSoundSystem::FillEventList(CListBox& list) const
{
    list.ResetContent();
    for (const char* name : EventNames)
        list.AddString(name);
}

void CSoundSystem::FillBuiltInCombo(CComboBox& combo) const
{
    combo.ResetContent();
    for (const char* name : BuiltInNames)
        combo.AddString(name);
    combo.SetCurSel(0);
}

// Like the other setters, this changes memory only; the registry is written by Save.
void CSoundSystem::SetUserEnabled(int enabled)
{
    m_userEnabled = enabled;
    m_dirty = true;
}

void CSoundSystem::SetBuiltInEnabled(int enabled)
{
    m_builtInEnabled = enabled;
    m_dirty = true;
}

void CSoundSystem::SetFolder(const CString& folder)
{
    m_folder = folder;
    m_dirty = true;
}

bool CSoundSystem::CheckEvent(int event) const
{
    if (event >= 0 && event < EventCount)
        return true;
    ReportBug(__FILE__, __LINE__);
    return false;
}

void CSoundSystem::SetEventFile(int event, const CString& file)
{
    if (!CheckEvent(event))
        return;
    // PlayEvent looks at the built-in number first, so it must be -1 for the file to be heard.
    m_builtIn[event] = -1;
    m_file[event] = file;
    m_dirty = true;
}

void CSoundSystem::SetEventBuiltIn(int event, int number)
{
    if (!CheckEvent(event))
        return;
    // -1 is accepted and means no built-in sound.
    if (number < -1 || number >= BuiltInCount) {
        ReportBug(__FILE__, __LINE__);
        return;
    }
    // m_file is left alone, so setting -1 later brings the event's earlier file back into use.
    m_builtIn[event] = number;
    m_dirty = true;
}

void CSoundSystem::ClearEvent(int event)
{
    if (!CheckEvent(event))
        return;
    m_builtIn[event] = -1;
    m_file[event].Empty();
    m_dirty = true;
}

BOOL CSoundSystem::GetEventFile(int event, CString& file) const
{
    if (!CheckEvent(event))
        return FALSE;
    // For a valid event the file is filled in even when the result is 0, which happens when a
    // built-in sound hides it.
    file = m_file[event];
    return m_builtIn[event] == -1 && !file.IsEmpty();
}

BOOL CSoundSystem::GetEventBuiltIn(int event, int& number) const
{
    if (!CheckEvent(event))
        return FALSE;
    number = m_builtIn[event];
    return number != -1;
}

void PlaySoundEvent(const char* event)
{
    if (g_soundSystem != nullptr)
        g_soundSystem->Play(event);
}
