/*
 * Draws a channel's button bar and keeps the mode state behind it. Creation registers four
 * subscriptions and asks for the channel's modes; from then on OnIrcNotify turns each of their
 * deliveries into a call of ApplyModes, ClearModes or SendModeQuery, and the first two repaint.
 * Window messages pass through m_bar first, which calls back into TakesHover, TakesPress, Act and
 * DrawResting. A click changes no mode here: Act only tells the parent, and m_modes follows once a
 * mode message comes in.
 */
#include "windows/ChannelButtons.h"

#include "base/Utf8.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/Utilities.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ModeChanges.h"
#include "irc/imChannelMode.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imServerNumeric.h"
#include "ui/PaintDC.h"
#include "windows/GlyphFont.h"
#include "windows/RgbImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kSubscriptionPriority = 8000;
constexpr int kConnectionPriority = 20000;
constexpr int kModeListReply = 324;
// A letter's position here is its index in m_modes (i is 0, k is 6, p is 8), so the string and the
// nine-element array must change together.
constexpr char kFlagLetters[] = "intmRsklp";
// The mode buttons: their letters, and the key and the limit.
constexpr char kModeButtons[] = "intmRskl";
constexpr COLORREF kFieldGrey = RGB(192, 192, 192);
constexpr int kFieldHeight = 12;
// More than a field shows; a key from the server may be long.
constexpr int kLongestFieldText = 32;

int FlagIndex(char letter)
{
    // strchr also finds the terminating zero: without the test, letter 0 would give index 9, one
    // past the end of m_modes.
    const char* at = letter ? std::strchr(kFlagLetters, letter) : nullptr;
    return at ? int(at - kFlagLetters) : -1;
}

bool IsModeButton(char code)
{
    return code && std::strchr(kModeButtons, code) != nullptr;
}

// As the runtime's string-to-integer conversion reads it (leading blanks, a sign, the digits
// there are; 0 for none), but held within an int.
int ReadLimit(const CString& text)
{
    // strtol itself stops at the ends of long, so "99999999999" ends as 2147483647 whether long
    // has 32 or 64 bits.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

BEGIN_MESSAGE_MAP(CChannelButtons, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
END_MESSAGE_MAP()

CChannelButtons::CChannelButtons(const CString& channel)
    : m_channel(channel), m_bar(*this, *this, "ChannelButtons", "PW-Chan", "PW-ChanD", "PW-ChanO")
{
    // In hit-test order: the large buttons overlap the tab of the one beside them.
    m_bar.AddButton('L', {RECT{43, 35, 70, 70}, RECT{51, 67, 70, 78}});
    m_bar.AddButton('S', {RECT{71, 36, 99, 70}, RECT{71, 67, 91, 78}});
    // The point (44, 68) lies both in this tab and in the large L rectangle; L was added earlier
    // and gets it.
    m_bar.AddButton('I', {RECT{2, 35, 40, 70}, RECT{10, 67, 46, 78}});
    m_bar.AddButton('T', {RECT{2, 2, 35, 16}});
    m_bar.AddButton('i', {RECT{38, 2, 43, 16}});
    m_bar.AddButton('n', {RECT{44, 2, 55, 16}});
    m_bar.AddButton('t', {RECT{56, 2, 64, 16}});
    m_bar.AddButton('m', {RECT{65, 2, 78, 16}});
    m_bar.AddButton('R', {RECT{79, 2, 88, 16}});
    m_bar.AddButton('s', {RECT{89, 2, 98, 16}});
    m_bar.AddButton('k', {RECT{2, 19, 49, 33}});
    m_bar.AddButton('l', {RECT{52, 19, 98, 33}});
}

// Left to the base destructor, the window would be destroyed after m_bar and the other members are
// gone.
CChannelButtons::~CChannelButtons()
{
    // Destroyed here, so that our own OnDestroy removes the subscriptions and the timer.
    DestroyWindow();
}

BOOL CChannelButtons::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, "CChannelButtons", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

BOOL CChannelButtons::IsModeOn(char letter) const
{
    const int index = FlagIndex(letter);
    return index >= 0 && m_modes[index] != 0;
}

// With the key "abc" in force, 'k' gives "k", FALSE and "abc"; with m off, 'm' gives "m", TRUE and
// an empty argument. When it returns FALSE the output arguments are untouched.
BOOL CChannelButtons::ModeChange(char code, CString& letters, BOOL& on, CString& argument) const
{
    if (!IsModeButton(code))
        return FALSE;
    const bool set = IsModeOn(code);
    // Setting a key or a limit needs the user's value first.
    if ((code == 'k' || code == 'l') && !set)
        return FALSE;
    letters = CString(code);
    on = !set;
    argument = code == 'k' ? m_key : CString();
    return TRUE;
}

LRESULT CChannelButtons::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer, cancel-mode and timer messages are the buttons'.
    if (m_bar.HandleMessage(message, wParam, lParam))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

int CChannelButtons::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The returned ids are kept because all four subscriptions arrive at OnIrcNotify, which tells
    // them apart by id alone.
    m_modeRequest = IRCNotifyRequest::AddByChannel(C_imChannelMode::Type, this, kSubscriptionPriority, m_channel);
    m_modeListRequest = IRCNotifyRequest::AddByNumeric(this, kSubscriptionPriority, m_channel, kModeListReply);
    m_disconnectRequest = IRCNotifyRequest::Add(C_imDisconnect::Type, this, 0, kConnectionPriority, nullptr, nullptr,
                                                nullptr, 0);
    m_connectRequest = IRCNotifyRequest::Add(C_imConnect::Type, this, 0, kConnectionPriority, nullptr, nullptr,
                                             nullptr, 0);
    // Sent after the subscriptions are in place, so that the reply finds its subscriber. A bar
    // made while already connected cannot wait for the next connect message; without a connection
    // this sends nothing.
    SendModeQuery();
    m_bar.StartTimer();
    return 0;
}

void CChannelButtons::OnDestroy()
{
    m_bar.StopTimer();
    // The requests were registered with this object as their target. SendMessage returns only
    // after the network window has handled the removal, so it is done before the object goes away.
    if (IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    CWnd::OnDestroy();
}

void CChannelButtons::SendModeQuery() const
{
    if (g_state.connected)
        SendIRCLine("MODE " + m_channel);
}

LRESULT CChannelButtons::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    const int id = cursor->CurrentId();
    if (id == m_modeRequest) {
        // The first parameter is skipped and the count lowered with it, so that the mode letters
        // come first, where ApplyModes expects them.
        ApplyModes(ModeWords(message->m_params + 1, CIRCMessage::MaxParams - 1, message->m_text));
    } else if (id == m_modeListRequest) {
        const auto* reply = static_cast<const C_imServerNumeric*>(message);
        ApplyModes(ModeWords(reply->m_replyParams + 1, CIRCMessage::MaxParams - 1, reply->m_replyText));
    } else if (id == m_disconnectRequest) {
        ClearModes();
    } else if (id == m_connectRequest) {
        SendModeQuery();
    }
    // Reached whatever the id was, so that handling a message here does not keep it from later
    // subscribers.
    return IRCNotifyList::DeliverNext(cursor, message);
}

// Merges changes into the present state: the words "+tk" and "abc" turn on t and k and store the
// key "abc", while modes not named stay as they were. Letters without a flag, such as o, are
// skipped.
void CChannelButtons::ApplyModes(const std::vector<CString>& words)
{
    if (words.empty())
        return;
    for (const auto& change : ParseModeChanges(words[0], {words.begin() + 1, words.end()})) {
        const int flag = FlagIndex(change.letter);
        if (flag < 0)
            continue;
        m_modes[flag] = change.on;
        // Turning k off drops the key, but turning l off leaves the old number in m_limit, so that
        // number counts only while IsModeOn('l') holds.
        if (change.letter == 'k')
            m_key = change.on ? change.param : CString();
        else if (change.letter == 'l' && change.on)
            m_limit = ReadLimit(change.param);
    }
    Invalidate(FALSE);
}

void CChannelButtons::ClearModes()
{
    std::fill(std::begin(m_modes), std::end(m_modes), 0);
    m_key.Empty();
    m_limit = 0;
    Invalidate(FALSE);
}

// The question is sent, not posted, and the answer is not kept, so each call sees the parent's
// state of that moment.
BOOL CChannelButtons::AskParent(UINT message) const
{
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    return parent && ::SendMessage(parent, message, 0, 0) != 0;
}

BOOL CChannelButtons::IsOperator() const
{
    return AskParent(UM_ChannelIsOperator);
}

BOOL CChannelButtons::IsLogging() const
{
    return AskParent(UM_ChannelIsLogging);
}

BOOL CChannelButtons::TakesHover(char code) const
{
    if (IsModeButton(code))
        return FALSE;
    return code != 'T' || !IsModeOn('t') || IsOperator();
}

// An operator may press every button. Anyone else may press L, S and I, and T only while t is off,
// but no mode button.
BOOL CChannelButtons::TakesPress(char code) const
{
    if (IsOperator())
        return TRUE;
    if (IsModeButton(code))
        return FALSE;
    return code != 'T' || !IsModeOn('t');
}

void CChannelButtons::Act(char code)
{
    // The BYTE cast keeps a signed char from being sign-extended into wParam.
    if (CWnd* parent = GetParent())
        parent->SendMessage(UM_ChannelButton, WPARAM(BYTE(code)), reinterpret_cast<LPARAM>(this));
}

void CChannelButtons::DrawDisabled(CDC& dc, const RawBitmap& image, BOOL topicLocked) const
{
    // The stippling goes on a copy, because the image belongs to m_bar and is drawn again on later
    // paints.
    RawBitmap copy(image);
    // The rectangles read with their right and bottom edges inclusive, so that the key row and
    // the mode row meet.
    if (copy.GetWidth() >= Width && copy.GetHeight() >= Height) {
        if (topicLocked) {
            copy.Stipple(1, 1, 99 + 1, 34 + 1, 0);
        } else {
            // With the topic open, the key row is stippled in full but the mode row only from x =
            // 37, which leaves the T button (x 2 to 35) clear.
            copy.Stipple(1, 18, 99 + 1, 34 + 1, 0);
            copy.Stipple(37, 1, 99 + 1, 17 + 1, 0);
        }
    }
    copy.Draw(&dc, 0, 0);
}

void CChannelButtons::DrawField(CDC& dc, int x, int y, int width, const CString& text)
{
    // The font is made when the first field is drawn and kept for the later ones.
    if (!m_font)
        m_font = std::make_unique<GlyphFont>("Arial", 10, TRUE, FALSE, FALSE, FALSE);
    RgbImage field(width, kFieldHeight);
    field.Fill(0, 0, width, kFieldHeight, kFieldGrey);
    const CString shown(text.view().substr(0, Utf8Prefix(text.view(), kLongestFieldText)));
    m_font->DrawText(field, 1, 0, shown, RGB(0, 0, 0), COLORREF(-1), TRUE);
    field.Draw(&dc, x, y, 0, 0, width, kFieldHeight);
}

// Builds the bar from two whole pictures, each drawn through its own clip region. With only n and
// t on and logging active, the alternate region holds i, m, R, s, k, l and L, and the normal
// region is the rest of the bar.
void CChannelButtons::DrawResting(CDC& dc)
{
    const BOOL operatorHere = IsOperator();
    const BOOL topicLocked = IsModeOn('t');
    // The alternate picture shows the modes that are off, and the log button while logging.
    CRgn alternate;
    // CombineRgn needs a destination region that already exists, so this one starts out empty.
    alternate.CreateRectRgn(0, 0, 0, 0);
    for (const char* code = kModeButtons; *code; ++code) {
        if (!IsModeOn(*code))
            alternate.CombineRgn(&alternate, m_bar.RegionOf(*code), RGN_OR);
    }
    if (IsLogging())
        alternate.CombineRgn(&alternate, m_bar.RegionOf('L'), RGN_OR);
    CRgn normal;
    normal.CreateRectRgn(0, 0, Width, Height);
    normal.CombineRgn(&normal, &alternate, RGN_DIFF);

    const std::pair<CRgn*, const RawBitmap*> parts[] = {{&normal, &m_bar.Normal()}, {&alternate, &m_bar.Pressed()}};
    for (const auto& [region, image] : parts) {
        // RGN_AND narrows the clip already in the DC. The two regions do not overlap, so without
        // the restore after each pass the second picture would be clipped away entirely.
        const int saved = dc.SaveDC();
        dc.SelectClipRgn(region, RGN_AND);
        if (operatorHere)
            image->Draw(&dc, 0, 0);
        else
            DrawDisabled(dc, *image, topicLocked);
        dc.RestoreDC(saved);
    }

    // The fields come after the pictures so that they stay on top. This one spans x 62 to 95 and y
    // 20 to 32, inside the l button's rectangle.
    if (IsModeOn('l')) {
        CString limit;
        limit.Format("%i", m_limit);
        DrawField(dc, 62, 20, 33, limit);
    }
    if (IsModeOn('k'))
        DrawField(dc, 14, 20, 30, m_key);
}

void CChannelButtons::OnPaint()
{
    CPaintDC dc(this);
    m_bar.Paint(dc);
}

BOOL CChannelButtons::OnEraseBkgnd(CDC*)
{
    // The picture covers the bar.
    return TRUE;
}
