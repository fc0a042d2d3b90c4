// CChannelButtons: the picture-button bar in the corner of every channel window. It shows the
// channel's modes (i, n, t, m, R, s, the key and the limit) and offers the topic, log, save and
// channel-information buttons. It follows the channel's modes itself: it subscribes to the
// channel's mode changes and to the reply to the MODE query it sends when it is made and on
// every connect, and clears them all on a disconnect.
//
// The channel window that holds the bar (its parent) does the buttons' work and answers two
// questions; the bar talks to it only through these messages, sent (not posted) to the parent.
// A parent that does not answer them gets 0: a user who is no operator, a window that is not
// logging, and no action.
//   UM_ChannelIsOperator  nonzero when the user is an operator in this channel;
//   UM_ChannelIsLogging   nonzero while the window is logging (the log button shows it);
//   UM_ChannelButton      a button was released over itself: wParam is its code, lParam the
//                         bar (CChannelButtons*). The codes and what the window does:
//       'T' ask for a topic and set it     'L' start or stop logging   'S' save the contents
//       'I' the channel's information      'k' 'l' and the mode letters: see ModeChange.
#pragma once

#include "base/String.h"
#include "ui/Wnd.h"
#include "windows/ButtonBar.h"

#include <memory>
#include <vector>

class CIRCMessage;
class GlyphFont;

class CChannelButtons : public CWnd, private ButtonBar::Host {
public:
    static constexpr UINT UM_ChannelIsOperator = 0x9200;
    static constexpr UINT UM_ChannelIsLogging = 0x9201;
    static constexpr UINT UM_ChannelButton = 0x9202;
    // The bar's picture: 100 by 79 pixels.
    static constexpr int Width = 100;
    static constexpr int Height = 79;

    explicit CChannelButtons(const CString& channel);
    ~CChannelButtons() override;

    // A visible child named "CChannelButtons".
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    const CString& GetChannel() const { return m_channel; }
    // letter: one of i n t m R s p, or k and l for a key or a limit in force.
    BOOL IsModeOn(char letter) const;
    const CString& GetKey() const { return m_key; }
    int GetLimit() const { return m_limit; }

    // What the channel window does for a released mode button, key or limit: TRUE when it is a
    // plain mode change, the arguments of its SetMode: the letter, on (set it) or off, and the
    // argument (the key, to remove a key). FALSE when the window asks the user first: a key (k)
    // or a limit (l) to set. FALSE also for the codes that are no mode.
    BOOL ModeChange(char code, CString& letters, BOOL& on, CString& argument) const;

    // The button under a client point, or 0.
    char HitTest(POINT point) const { return m_bar.HitTest(point); }
    const ButtonBar& GetButtonBar() const { return m_bar; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnIrcNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL TakesHover(char code) const override;
    BOOL TakesPress(char code) const override;
    void DrawResting(CDC& dc) override;
    void Act(char code) override;

    // The parent's answer; FALSE without one.
    BOOL AskParent(UINT message) const;
    BOOL IsOperator() const;
    BOOL IsLogging() const;
    // The modes of a MODE line or of the 324 reply: the mode letters, then their parameters.
    void ApplyModes(const std::vector<CString>& words);
    void ClearModes();
    void SendModeQuery() const;
    // The image with the rows a non-operator may not use stippled.
    void DrawDisabled(CDC& dc, const RawBitmap& image, BOOL topicLocked) const;
    // Text on a light grey field of that size, put on the bar at (x, y).
    void DrawField(CDC& dc, int x, int y, int width, const CString& text);

    CString m_channel;
    ButtonBar m_bar;
    // i, n, t, m, R, s, k (a key is in force), l (a limit is in force), p.
    int m_modes[9] = {};
    CString m_key;
    int m_limit = 0;
    std::unique_ptr<GlyphFont> m_font;
    int m_modeRequest = 0;
    int m_modeListRequest = 0;
    int m_disconnectRequest = 0;
    int m_connectRequest = 0;
};
