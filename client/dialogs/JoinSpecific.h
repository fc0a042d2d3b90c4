// CJoinSpecific: the join window's "Specific channel" page: a channel typed by name, with a key
// when it needs one, joined (and kept among the favourites when asked) by "Join" or Return.
#pragma once

#include "ui/PropertyPage.h"
#include "windows/HelpButton.h"
#include "windows/ReturnEdit.h"

class CJoinSpecific : public CPropertyPage {
public:
    static constexpr int kChannel = 1323;
    static constexpr int kAddToFavourites = 1324;
    static constexpr int kKey = 1325;
    static constexpr int kJoin = 1179;
    static constexpr int kWho = 1178;

    CJoinSpecific();

    BOOL OnSetActive() override;

    CString m_channel;
    CString m_key;
    int m_addToFavourites = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnJoin();
    void OnWho();
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    CHelpButton m_help;
    CReturnEdit m_channelEdit;
};
