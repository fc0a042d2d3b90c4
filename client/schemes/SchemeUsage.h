// CSchemeUsage: which windows use a scheme: masks for channel names, private
// chat partners' nicks, built-in window class words, and the server last
// connected to (which must match first).
#pragma once

#include "base/String.h"
#include "schemes/SchemeTarget.h"

#include <vector>

class CWnd;

class CSchemeUsage {
public:
    // Modes of the usage page: 0 all channels, 1 all private chats,
    // 2 channels, 3 private chats, 4 built-in windows (2 to 4 listed).
    enum { AllChannels, AllPrivate, Channels, PrivateChats, BuiltIns };

    // Each list holds "*".
    CSchemeUsage();

    BOOL Matches(const CWnd* window) const;
    BOOL Matches(const SchemeTarget& target) const;
    // "#channel", "~ClassWord" or a nick; the server rule is not used.
    BOOL MatchesName(const CString& name) const;

    int GetMode() const;
    // The masks of mode 2, 3 or 4, each followed by a space.
    CString GetModeText() const;
    // Empties the channel, nick and window lists and fills one from text.
    void SetMode(int mode, const CString& text);
    CString GetServerText() const;
    void SetServerText(const CString& text);

    std::vector<CString> m_channels;
    std::vector<CString> m_nicks;
    std::vector<CString> m_windows;
    std::vector<CString> m_servers;

    friend bool operator==(const CSchemeUsage&, const CSchemeUsage&) = default;
};
