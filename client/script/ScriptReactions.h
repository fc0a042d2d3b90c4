// CScriptReactions: the scripting window's page for the stored reactions to IRC events. It
// lists them, adds, deletes and switches them on and off, picks each one's event type from the
// tree of message kinds and the filters that kind has, and makes a script function for one.
// Changes go into the selected reaction at once; the subscriptions are renewed by "Apply
// changes" and when the page is left.
#pragma once

#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "ui/TreeCtrl.h"
#include "windows/HelpButton.h"

class Reaction;
struct NMHDR;

class CScriptReactions : public CPropertyPage {
public:
    enum : int {
        kList = 1094,
        kAdd = 1080,
        kDelete = 1081,
        kCreate = 1082,
        kEnable = 1083,
        kModule = 1084,
        kTree = 1085,
        kAction = 1067,
        kChannelCheck = 1087,
        kChannel = 1086,
        kSenderCheck = 1089,
        kSender = 1088,
        kNumericCheck = 1091,
        kNumeric = 1090,
        kTypeCheck = 1093,
        kType = 1092,
        kApply = 1095,
        kHelp = 1002,
    };

    CScriptReactions();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    int GetSelection() const { return m_selected; }
    // Writes the controls into the selected reaction; FALSE (after a box) when they are not
    // fit to be stored. While the user is still typing (not committing), a sender mask that is
    // not yet whole leaves the stored one as it is instead of asking.
    BOOL StoreSelection(bool commit = true);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnListChange();
    void OnAdd();
    void OnDelete();
    void OnCreate();
    void OnEnable();
    void OnApplyChanges();
    void OnFieldChange();
    void OnTreeChange(NMHDR* header, LRESULT* result);
    LRESULT OnShowTip(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    Reaction* Selected() const;
    void Fill();
    // Writes the rows again; the list keeps its selection.
    void FillList();
    void Select(int index);
    // Enables the filters the event kind has; those it lacks lose their flag.
    void ShowFiltersOf(unsigned long code);
    void EnableFilter(int check, int edit, bool on);

    CListBox m_list;
    CComboBox m_modules;
    CTreeCtrl m_tree;
    CEdit m_action;
    CEdit m_numeric;
    CHelpButton m_help;
    int m_selected = -1;
    // Set while the page puts values into its controls: their change notifications store nothing.
    bool m_filling = false;
};
