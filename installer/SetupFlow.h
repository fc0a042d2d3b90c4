// What the setup window does, apart from drawing: finds an earlier installation, makes the
// installation folder and its sub-folders, extracts the payload, imports the settings, adds the
// menu entry and the uninstall entry, and offers to start Kestrin. Questions and errors are
// message boxes owned by the window; what the window shows of the work goes to an Observer.
#pragma once

#include "PayloadDirectory.h"

#include "base/FolderHandle.h"
#include "base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct HWND__;
typedef HWND__* HWND;

class SetupFlow {
public:
    // What the window shows while files are extracted.
    struct Observer {
        virtual ~Observer() = default;
        // Status box 1 (reading a file) or 2 (decompressing it) is highlighted or not.
        virtual void Status(int box, bool on) = 0;
        // The progress band is black up to this many pixels of its 292.
        virtual void Progress(int width) = 0;
        // Entry index has been extracted and is in place.
        virtual void Extracted(std::size_t) {}
    };

    static constexpr int kBandWidth = 292;
    static const char* const kSubFolders[11];
    static const char* const kUninstallKey;
    static const char* const kSettingsKey;

    SetupFlow(std::string programPath, PayloadDirectory directory, HWND owner, Observer* observer);

    // The folder the field starts with: $XDG_DATA_HOME/kestrin/ or ~/.local/share/kestrin/.
    static std::string DefaultFolder();
    // The folder of an earlier installation, holding "MajorChannels.dat", looked for in the
    // default folder and in the folder the uninstall entry names; empty when there is none.
    static std::string FindExisting();
    // A typed folder as a path of the system: a leading "~" is the home folder; one trailing
    // separator goes. Empty when it is not absolute.
    static std::string FolderFromField(const std::string& text);
    // How far the progress band is black: done x 292 / total, in 64 bits.
    static int ProgressWidth(uint64_t done, uint64_t total);

    // "Go": installs into the folder typed; fresh is clear when an earlier installation was
    // found. Returns -1 when the user should type another folder (the field comes back),
    // otherwise the program's exit code.
    int Install(const std::string& typed, bool fresh);

    const std::string& Folder() const { return m_folder; }

private:
    bool MakeFolders(bool fresh, int& exitCode);
    bool ExtractAll();
    bool AddMenuEntry(std::string& entryPath);
    bool WriteInstalledList();
    bool WriteUninstallEntry(const std::string& entryPath);
    void OfferStart(bool menuEntry, bool uninstallEntry);
    int Box(const std::string& text, const char* caption, UINT type);

    std::string m_programPath;
    PayloadDirectory m_directory;
    HWND m_owner;
    Observer* m_observer;
    std::string m_folder;  // without a trailing "/"
    FolderHandle m_handle;
};
