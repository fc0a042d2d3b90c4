// Modal dialogs, property sheets, file and colour dialogs and popup menus in headless tests.
// While a HeadlessDialogs object lives, each of them takes the next queued answer, in order:
// a dialog's answer is an action that works its controls as the user would (DialogDriver); a
// file dialog's a path; a colour dialog's a colour; a menu's a command. One that comes with no
// fitting answer fails the test with its caption and closes as with Escape; an answer that no
// dialog took fails the test when the object goes. Everything shown is recorded.
//
//     HeadlessDialogs dialogs;
//     dialogs.ExpectDialog("Add server", [](DialogDriver& d) {
//         d.SetText(1196, "irc.example.net");
//         d.Click(IDOK);
//     });
//     ... code that runs the dialog ...
//     EXPECT_EQ(dialogs.Dialogs().at(0).Control(1197)->text, "7000");
#pragma once

#include "Framework.h"

#include <deque>
#include <functional>
#include <vector>

struct ShownControl {
    UINT id = 0;
    CString kind;  // the class name: "Button", "Edit", "ListBox" ...
    CString text;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    std::vector<CString> items;  // list and combo boxes
    int selection = -1;
};

struct ShownDialog {
    CString caption;
    UINT templateId = 0;
    std::vector<ShownControl> controls;  // in tab order, pages of a sheet included

    // The visible control with that id (else any), or null.
    const ShownControl* Control(UINT id) const;
};

// Works a dialog's controls by id, as the user would: each change sends the notifications the
// user's own action sends. Controls are looked for in the dialog and its pages, visible first; a
// missing one fails the test.
class DialogDriver {
public:
    explicit DialogDriver(HWND dialog) : m_dialog(dialog) {}

    HWND Dialog() const { return m_dialog; }
    HWND Item(int id) const;

    // Replaces the text of an edit (or an editable combo) as if pasted over it.
    void SetText(int id, const char* text);
    // Clicks a button or check box, or a static that reports clicks.
    void Click(int id);
    // Clicks a check box until it shows `state`.
    void SetCheck(int id, int state);
    // Selects an item of a list or combo box, with the selection-change notification.
    void Select(int id, int index);
    void SelectString(int id, const char* text);
    void DoubleClick(int id, int index);
    // Selects the tree item with this text (searched depth first).
    void SelectTreeItem(int id, const char* text);
    // Real keys and typing through the display, handled before this returns; `modifier`
    // (VK_SHIFT, VK_CONTROL, VK_MENU) is held down around the key.
    void Key(UINT vk, UINT modifier = 0);
    void Type(const char* text);
    // Keys held down, in order, around a key (0: none) and the text the desktop types with it.
    void Press(const std::vector<UINT>& held, UINT vk, const char* typed = nullptr);

    CString Text(int id) const;
    int Checked(int id) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    int Selection(int id) const;
    std::vector<CString> Items(int id) const;
    HWND Focus() const { return GetFocus(); }

    ShownDialog Snapshot() const;

private:
    void Notify(HWND control, WORD code) const;
    HWND m_dialog;
};

class HeadlessDialogs : public ModalAutomation {
public:
    using Action = std::function<void(DialogDriver&)>;

    HeadlessDialogs();
    ~HeadlessDialogs() override;
    HeadlessDialogs(const HeadlessDialogs&) = delete;
    HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;

    // The next dialog, which must have this caption (null: any caption).
    void ExpectDialog(const char* caption, Action action);
    // The next dialog, which must come from this template.
    void ExpectDialog(UINT templateId, Action action);
    void ExpectFileDialog(const char* path);
    void ExpectFileDialogCancel();
    void ExpectColorDialog(COLORREF colour);
    void ExpectColorDialogCancel();
    // The next popup menu: its command by id, by text (without & and shortcut), or none.
    void ExpectMenu(UINT id);
    void ExpectMenuItem(const char* text);
    void ExpectMenuDismissed();

    const std::vector<ShownDialog>& Dialogs() const { return m_dialogs; }
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_files; }
    const std::vector<ColorDialogRequest>& ColorDialogs() const { return m_colours; }
    const std::vector<PopupMenuRequest>& Menus() const { return m_menus; }
    // Answers still waiting.
    size_t Pending() const { return m_queue.size(); }

    bool AnswerDialog(HWND dialog) override;
    std::optional<FileDialogAnswer> AnswerFileDialog(const FileDialogRequest& request) override;
    std::optional<ColorDialogAnswer> AnswerColorDialog(const ColorDialogRequest& request) override;
    std::optional<UINT> AnswerPopupMenu(const PopupMenuRequest& request) override;

private:
    enum class Kind { Dialog, File, Colour, Menu };
    struct Answer {
        Kind kind = Kind::Dialog;
        CString caption;  // dialogs; empty: any
        UINT templateId = 0;
        Action action;
        bool ok = true;
        CString path;
        COLORREF colour = 0;
        UINT menuId = 0;
        CString menuText;
    };
    std::optional<Answer> Take(Kind kind, const char* what);

    std::deque<Answer> m_queue;
    std::vector<ShownDialog> m_dialogs;
    std::vector<FileDialogRequest> m_files;
    std::vector<ColorDialogRequest> m_colours;
    std::vector<PopupMenuRequest> m_menus;
    HWND m_lastDialog = nullptr;
    ModalAutomation* m_previous = nullptr;
};
