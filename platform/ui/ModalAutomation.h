// Answering modal dialogs, file and colour dialogs and popup menus without a user: a test sets
// an automation object that acts on each of them as it comes up and records what it showed.
// With no automation set, the headless display answers nothing: each of them closes at once as
// with Escape (and says so on stderr) instead of waiting for a user who is not there.
#pragma once

#include "base/String.h"
#include "ui/Messages.h"

#include <optional>
#include <vector>

struct MenuItemRecord {
    UINT id = 0;      // 0 for separators and submenus
    UINT flags = 0;   // MF_ flags: MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED, MF_DISABLED
    CString text;
    std::vector<MenuItemRecord> submenu;
};

struct PopupMenuRequest {
    HWND owner = nullptr;
    POINT point{};  // screen co-ordinates
    UINT flags = 0; // TPM_ flags
    std::vector<MenuItemRecord> items;
};

struct FileDialogRequest {
    bool open = true;  // an open dialog; false: a save dialog
    HWND owner = nullptr;
    CString title;
    CString filter;  // "Desc|*.ext|...|"
    CString defaultExt;
    CString initialDir;
    CString fileName;  // the name proposed
    DWORD flags = 0;   // OFN_ flags
};

struct FileDialogAnswer {
    bool ok = false;
    CString path;  // what the user typed or picked; the dialog applies its rules to it
};

struct ColorDialogRequest {
    HWND owner = nullptr;
    COLORREF initial = 0;
    DWORD flags = 0;  // CC_ flags
    CString templateName;  // the program's template, when one was given ("#217" for an id)
};

struct ColorDialogAnswer {
    bool ok = false;
    COLORREF colour = 0;
};

class ModalAutomation {
public:
    virtual ~ModalAutomation() = default;

    // A modal dialog or property sheet is up, initialised and shown, and its loop has handled
    // what was waiting (posted messages, due timers, ready descriptors). Act on it as the user would,
    // through its controls (see Dialog.h for finding them). False when no answer waited for it;
    // it then closes as with Escape. Called again as long as the dialog stays open after an
    // answer.
    virtual bool AnswerDialog(HWND dialog) = 0;
    // Nothing when no answer waited: the dialog is cancelled.
    virtual std::optional<FileDialogAnswer> AnswerFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<ColorDialogAnswer> AnswerColorDialog(const ColorDialogRequest& request) = 0;
    // The command chosen (0: the menu was dismissed); nothing when no answer waited.
    virtual std::optional<UINT> AnswerPopupMenu(const PopupMenuRequest& request) = 0;
};

// The automation in use (null: none). Process-wide; not owned.
void SetModalAutomation(ModalAutomation* automation);
ModalAutomation* GetModalAutomation();
// Modal interfaces are answered without being shown: an automation is set, or the display is
// the headless one, unless interactive mode is on.
bool ModalIsAutomated();
// Interactive mode: modal interfaces run for real even under the headless display, so that a
// test can work them with the display's mouse and keys. Off by default.
void SetModalInteractive(bool interactive);
// Message boxes are drawn as dialogs: the display shows windows, or interactive mode is on.
// Otherwise the headless display answers them from its queue.
bool ModalBoxesShown();
// Says on stderr that a modal interface found no answer and was closed.
void ReportUnansweredModal(const char* kind, const char* caption);
