// CPrefsDCC: the preferences window's "Files" page: whether files may be received and from whom
// without asking, the file-type rules (save to a folder, save and open with a helper program, or
// hand to a DCC plug-in) and the installed DCC plug-ins. Every change goes to the DCC controller at
// once; it saves itself with the preferences.
#pragma once

#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsDCC : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 162;
    enum : int {
        kAllowYes = 1130, kAllowNo = 1131, kAllowFriends = 1132,
        kAcceptNobody = 1125, kAcceptFriends = 1126, kAcceptEverybody = 1127,
        kTypes = 1128, kAddType = 1080, kDeleteType = 1081,
        kSaveToFolder = 1129, kViewWith = 1134, kUsePlugIn = 1135,
        kFolder = 1133, kHelper = 1136, kSetHelper = 1137, kTypePlugIn = 1138,
        kPlugIns = 1139, kInstall = 1096, kSetup = 1102, kRemove = 1103,
    };

    CPrefsDCC();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnAllow(UINT id);
    void OnAccept(UINT id);
    void OnActionFolder();
    void OnActionHelper();
    void OnActionPlugIn();
    void OnAction(int action);
    void OnTypeSelected();
    void OnFolderChange();
    void OnTypePlugIn();
    void OnSetHelper();
    void OnAddType();
    void OnDeleteType();
    void OnPlugInSelected();
    void OnInstall();
    void OnSetup();
    void OnRemove();

    DECLARE_MESSAGE_MAP()

private:
    void FillPlugIns();
    void Enable(int id, BOOL on);

    CHelpButton m_help;
    CListBox m_types;
    CComboBox m_typePlugIn;
    CComboBox m_plugIns;
    bool m_filling = false;
};
