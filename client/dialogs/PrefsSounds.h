// CPrefsSounds: the preferences window's "Sounds" page: the built-in sounds and other users' play
// requests switched on or off, the folder requested sounds come from, and for each sound event a
// built-in sound, a file or nothing. Every change goes to the sound system at once.
#pragma once

#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"

class CPrefsSounds : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 195;
    enum : int {
        kBuiltInOn = 1208, kBuiltInOff = 1209, kAccept = 1215, kIgnore = 1216, kFolder = 1133, kEvents = 1210,
        kUseBuiltIn = 1211, kUseFile = 1212, kUseNothing = 1217, kBuiltIns = 1213, kFile = 1141, kSelectFile = 1214,
    };

    CPrefsSounds();

    BOOL OnSetActive() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBuiltInOn();
    void OnBuiltInOff();
    void OnAccept();
    void OnIgnore();
    void OnFolderChange();
    void OnEventSelected();
    void OnUseBuiltIn();
    void OnUseFile();
    void OnUseNothing();
    void OnSelectFile();

    DECLARE_MESSAGE_MAP()

private:
    void Enable(int id, BOOL on);

    CHelpButton m_help;
    CListBox m_events;
    CComboBox m_builtIns;
    bool m_filling = false;
};
