// CNamesList: the people in one channel, shown at the right of the channel window. It fills
// itself from the server's NAMES reply and follows joins, parts, quits, kicks, nick changes and
// the operator and voice modes. Operators come first, then voiced people, then the rest, each
// group by nickname: every item is a rank letter ("O" operator and voiced, "o" operator, "v"
// voiced, "z" neither), the nickname and a colour digit, and the list box sorts the items.
#pragma once

#include "base/String.h"
#include "gfx/Brush.h"
#include "ui/ListBox.h"

#include <string>
#include <unordered_map>
#include <vector>

class CIRCMessage;
class CScheme;

class CNamesList : public CListBox {
public:
    explicit CNamesList(const CString& channel);
    ~CNamesList() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    // Index of the item of that nick (compared without regard to case), or -1.
    int FindNick(const CString& nick) const;
    void AddNick(const CString& nick, BOOL op, BOOL voice);
    void RemoveNick(const CString& nick);
    void GetNickModes(const CString& nick, BOOL& op, BOOL& voice) const;
    // Moves the nick to the place of its new rank; a selected entry stays selected.
    void SetNickModes(const CString& nick, BOOL op, BOOL voice);
    // FALSE for a nick not in the list.
    BOOL IsOp(const CString& nick) const;
    BOOL IsVoiced(const CString& nick) const;
    CString GetNickAt(int index) const;
    // Nickname completion: with exactly one nick starting with prefix (without regard to case),
    // prefix becomes the rest of it; with several, prefix becomes empty. FALSE when none does.
    BOOL Complete(CString& prefix) const;
    // The scheme changed: measures the entries again and adds them all anew.
    void Resort();
    // The nicks in list order.
    std::vector<CString> GetNicks() const;

    const CString& GetChannel() const { return m_channel; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    LRESULT OnIrcNotify(CIRCMessage* message, void* cursor);
    void ApplyModes(const CString& modes, const std::vector<CString>& params);
    void SubscribeNames();
    void DropNamesRequests();
    CScheme* Scheme() const;
    int ItemHeight() const;
    void OnRightClick(CPoint point);
    void OnDoubleClick();
    // Every change of the items goes through these, so that the nick set stays true.
    int AddItem(const CString& item);
    void RemoveItem(int index);
    // Takes a nick's item out if it is there, with one look-up in the nick set and one in the
    // list (a part, quit, kick or nick change in a channel of thousands): its rank letter, or 0;
    // wasSelected, when given, tells whether it was the selected item.
    char TakeOut(const CString& nick, bool* wasSelected = nullptr);
    void RemoveAllItems();
    static std::string Folded(const CString& nick);

    CString m_channel;
    // Each nick in the list, folded as FindNick compares them, with its item: a nick is found by
    // halving the sorted items, never by reading them all, which a channel of thousands asks for
    // every join, part and nick change.
    std::unordered_map<std::string, CString> m_items;
    int m_namesRequest = 0;
    int m_endRequest = 0;
    int m_namesReplyRequest = 0;
};
