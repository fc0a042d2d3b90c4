// What kestrin-uninstall does: removes the files Installed.list names, the menu entry with its
// icon and the uninstall entry. The user's own files in the folder and Kestrin's settings stay
// unless the user agrees to their removal (one Yes/No box, No by default).
#pragma once

#include <string>
#include <vector>

struct HWND__;
typedef HWND__* HWND;

class Uninstall {
public:
    static const char* const kQuestion;

    // The uninstall entry's command after the program's name: "<folder>,<settings key>,<uninstall
    // key>,,,<menu entry>,". False when it does not have that form.
    bool Parse(const std::string& arguments);
    // The command the uninstall entry in the store holds, after the program's name.
    static std::string FromStore();

    // Asks, then removes. Returns the exit code: 0 when everything named is gone, 1 otherwise
    // (Errors() says what stayed).
    int Run(HWND owner);

    const std::string& Folder() const { return m_folder; }
    const std::string& MenuEntry() const { return m_entry; }
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    void RemoveInstalled();
    void RemoveMenuEntry();
    void RemoveUserFiles();
    void RemoveEmptyFolders();
    void RemoveKey(bool machine, const std::string& path);

    std::string m_folder;  // without a trailing "/"
    std::string m_entry;   // the desktop entry, empty when none was made
    std::vector<std::string> m_errors;
};
