// CLinksDialog: the network's servers as a tree, each under the server it links through, from
// the LINKS replies (364, ended by 365). Lives in a "Server links" document window; only one is
// open at a time, and /links asks it afresh. "Change to selected server" runs /server NAME.
#pragma once

#include "base/String.h"
#include "ui/Dialog.h"
#include "ui/TreeCtrl.h"

#include <vector>

struct NMHDR;

class CLinksDialog : public CDialog {
public:
    static constexpr UINT kTemplate = 207;
    static constexpr int kTree = 1240;
    static constexpr int kChangeServer = 1239;
    // A network that sends more servers than this has the rest left out of the tree.
    static constexpr size_t kMaxServers = 20000;

    explicit CLinksDialog(CWnd* parent = nullptr);
    ~CLinksDialog() override;

    // The open links dialog, null when none.
    static CLinksDialog* Current;

    // Opens the dialog in its own window, or empties the open one and waits for the replies
    // again. "LINKS" has been sent already.
    static void Show();

    // Empties the tree and waits for the replies of a LINKS just sent.
    void RequestLinks();

    // The parent index of each server in the tree, -1 for the root: the last server received is
    // the root, every other one hangs under the first server named as its uplink. An uplink that
    // is missing, the server itself, or one that leads round in a circle puts it under the root
    // instead: servers send their lists in different orders, and a hostile one sends anything.
    static std::vector<int> Parents(const std::vector<CString>& names, const std::vector<CString>& uplinks);

    const CString& SelectedServer() const { return m_selected; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnChangeServer();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void DropSubscriptions();
    void BuildTree();

    CTreeCtrl m_tree;
    std::vector<CString> m_names;
    std::vector<CString> m_uplinks;
    std::vector<HTREEITEM> m_items;
    CString m_selected;
    bool m_ownedByWindow = false;
};
