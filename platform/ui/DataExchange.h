// CDataExchange and the exchange functions a dialog's DoDataExchange calls: each DDX_ moves one
// value between a control and a variable (into the control when loading, out of it when saving);
// each DDV_ checks the value just saved and, when it is out of bounds, tells the user, gives the
// control the focus and stops the exchange (Fail).
#pragma once

#include "base/Exception.h"
#include "base/String.h"
#include "ui/Messages.h"

class CWnd;

// Thrown by Fail; UpdateData catches it.
class CUserException : public CException {
public:
    CUserException() = default;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control the next checks apply to; a missing control is a programming error reported
    // on stderr (null comes back).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Gives the last prepared control the focus (selecting an edit's text) and throws.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// Texts.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
// Check boxes: 0, 1, or 2 for the third state.
void DDX_Check(CDataExchange* dx, int id, int& value);
// A radio group that starts at control id: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// List and combo boxes: the selected index, or the selected item's text (loading selects the
// first item that starts with the text; a combo that can be typed into shows the text).
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// The object takes over the control (see Subclass.h), the first time only.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Checks of the value just exchanged.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD min, DWORD max);
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
