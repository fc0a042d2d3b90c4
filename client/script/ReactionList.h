// ReactionList: the user's stored reactions, in the order in which they are tried, kept in the
// registry section "Reactions" and owned by the user preferences. The script event window is
// the target of their subscriptions and hands them the deliveries that are not its own.
#pragma once

#include "base/String.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CIRCMessage;
class CListBox;
class IRCNotifyDelivery;
class Reaction;

class ReactionList {
public:
    // How many stored entries are read at most, whatever "Count" says.
    static constexpr int MaxCount = 100000;

    // Loads the section. Entries that are missing are skipped with one warning; the rest load.
    ReactionList();
    // Withdraws every subscription; does not save.
    ~ReactionList();
    ReactionList(const ReactionList&) = delete;
    ReactionList& operator=(const ReactionList&) = delete;

    void Save() const;

    // Withdraws the list's own subscriptions (never those of other reactions to the same
    // window) and subscribes every reaction again, to the window when one is given, else to
    // the window it had.
    void Subscribe(HWND window = nullptr);
    // The window has gone and its subscriptions with it: forget them.
    void Detach(HWND window);
    // Offers a delivery to the reactions in order; passes it on when none takes it.
    void Deliver(CIRCMessage* message, IRCNotifyDelivery* cursor);

    int GetCount() const { return int(m_reactions.size()); }
    // An index outside the list is a bug report and null.
    Reaction* At(int index);
    // A new reaction of the "User" module at the index, or at the end for -1 (or any index
    // outside the list).
    Reaction* Add(int index);
    void Remove(int index);
    void RemoveModuleReactions(unsigned int moduleId);

    // One row per reaction: active, owner module, action, event type, filter, tab-separated.
    CString Row(int index) const;
    void FillListBox(CListBox& list) const;

private:
    HWND m_target = nullptr;
    std::vector<std::unique_ptr<Reaction>> m_reactions;
};
