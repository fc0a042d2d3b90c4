/*
 * Keeps a channel's members in a sorted, owner-drawn list box, each stored as a rank letter, the
 * nick and a colour digit. The map m_items leads from a case-folded nick to that full text, which
 * the list box needs for its search, so additions and removals must change both. Messages arrive
 * through WindowProc at OnIrcNotify: name replies fill the list, and joins, parts, kicks, quits,
 * nick and mode changes then keep it current. The name requests live only until the end of a names
 * list and are renewed on connection, while the others last as long as the window.
 */
#include "windows/NamesList.h"

#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/UserPrefs.h"
#include "base/Cp1252.h"
#include "gfx/DC.h"
#include "irc/IRCAddress.h"
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ModeChanges.h"
#include "irc/ServerFeatures.h"
#include "irc/imChannelJoin.h"
#include "irc/imChannelKick.h"
#include "irc/imChannelMode.h"
#include "irc/imChannelName.h"
#include "irc/imChannelPart.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "irc/imNick.h"
#include "irc/imQuit.h"
#include "irc/imServerNumeric.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "script/UserMenu.h"
#include "windows/DoubleClickCommand.h"
#include "windows/GlobalPalette.h"
#include "windows/GlyphFont.h"
#include "windows/RgbImage.h"

namespace {

constexpr int kPriority = 12000;
constexpr int kDisconnectPriority = 20000;
constexpr int kNamesReply = 353;
constexpr int kEndOfNames = 366;
constexpr int kModeList = 324;
// LBS_HASSTRINGS makes the owner-drawn box store the texts itself, which the sorting, GetText and
// FindStringExact depend on.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                         LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

char RankLetter(BOOL op, BOOL voice)
{
    // As the first character of the item, the letter also sets the order: operators ('O', 'o')
    // come before voiced members ('v'), and those before the rest ('z').
    return op ? (voice ? 'O' : 'o') : (voice ? 'v' : 'z');
}

// The nickname of an item: without its rank letter and colour digit.
CString NickOf(const CString& item)
{
    // "oAnna1" has length 6, so Mid(1, 4) gives "Anna". A text too short to hold letter and digit
    // gives an empty nick.
    return item.GetLength() >= 2 ? item.Mid(1, item.GetLength() - 2) : CString();
}

}  // namespace

CNamesList::CNamesList(const CString& channel) : m_channel(channel) {}

CNamesList::~CNamesList() = default;

BOOL CNamesList::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (!CListBox::Create(kStyle, rect, parent, id))
        return FALSE;
    IRCNotifyRequest::AddByChannel(C_imChannelJoin::Type, this, kPriority, m_channel);
    IRCNotifyRequest::AddByChannel(C_imChannelPart::Type, this, kPriority, m_channel);
    IRCNotifyRequest::AddByChannel(C_imChannelKick::Type, this, kPriority, m_channel);
    IRCNotifyRequest::AddByChannel(C_imChannelMode::Type, this, kPriority, m_channel);
    // Kept apart from the other requests because these are dropped and made again during the
    // window's life.
    SubscribeNames();
    IRCNotifyRequest::AddByNumeric(this, kPriority, m_channel, kModeList);
    // Quits and nick changes name no channel, so they arrive for people who are not in this list,
    // and the handlers must tolerate unknown nicks.
    IRCNotifyRequest::Add(C_imQuit::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imNick::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imDisconnect::Type, this, 0, kDisconnectPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imConnect::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    return TRUE;
}

void CNamesList::SubscribeNames()
{
    // The ids are stored so that DropNamesRequests can remove these three and leave the rest in
    // place.
    m_namesRequest = IRCNotifyRequest::AddByChannel(C_imChannelName::Type, this, kPriority, m_channel);
    m_endRequest = IRCNotifyRequest::AddByNumeric(this, kPriority, m_channel, kEndOfNames);
    m_namesReplyRequest = IRCNotifyRequest::AddByNumeric(this, kPriority, m_channel, kNamesReply);
}

void CNamesList::DropNamesRequests()
{
    for (int* id : {&m_namesRequest, &m_endRequest, &m_namesReplyRequest}) {
        if (*id && ::IsWindow(g_state.networkWnd))
            ::SendMessage(g_state.networkWnd, UM_RemoveNotifyRequest, WPARAM(*id), 0);
        *id = 0;
    }
}

std::string CNamesList::Folded(const CString& nick)
{
    // "Anna" and "ANNA" fold to the same key, so lookups ignore case while the item keeps the
    // spelling it was added with.
    std::string folded = nick.str();
    for (char& ch : folded)
        ch = Cp1252ToLower(ch);
    return folded;
}

int CNamesList::AddItem(const CString& item)
{
    // The nick must not be listed yet: the map would replace its entry, but the list box would
    // gain a second item. Callers check with FindNick or remove the old item first.
    m_items[Folded(NickOf(item))] = item;
    return AddString(item);
}

void CNamesList::RemoveItem(int index)
{
    // The map entry goes first, because its key is read from the item that the next line deletes.
    m_items.erase(Folded(GetNickAt(index)));
    DeleteString(UINT(index));
}

char CNamesList::TakeOut(const CString& nick, bool* wasSelected)
{
    // Returns the rank letter of the removed member, or 0 if the nick is not listed. Unlike
    // RemoveNick it reports nothing then, as suits messages about people from other channels, and
    // it leaves *wasSelected untouched.
    const auto known = m_items.find(Folded(nick));
    if (!m_hWnd || known == m_items.end())
        return 0;
    const int index = FindStringExact(-1, known->second);
    if (index < 0)
        return 0;
    // Rank and selection must be read before the two deletions below, which invalidate the
    // iterator and the index.
    const char rank = known->second[0];
    if (wasSelected)
        *wasSelected = GetCurSel() == index;
    m_items.erase(known);
    DeleteString(UINT(index));
    return rank;
}

void CNamesList::RemoveAllItems()
{
    m_items.clear();
    ResetContent();
}

int CNamesList::FindNick(const CString& nick) const
{
    // A caller knows the nick but not its rank or colour, so the map supplies the full text to
    // search for.
    const auto known = m_items.find(Folded(nick));
    if (!m_hWnd || known == m_items.end())
        return -1;
    // The items are in the list box's order: it finds one by halving them.
    return FindStringExact(-1, known->second);
}

void CNamesList::AddNick(const CString& nick, BOOL op, BOOL voice)
{
    // An operator Anna becomes "oAnna1"; the final 1 is the colour number that DrawItem reads
    // back.
    AddItem(CString(RankLetter(op, voice)) + nick + "1");
}

void CNamesList::RemoveNick(const CString& nick)
{
    const int index = FindNick(nick);
    if (index < 0) {
        ReportBug("NamesList", 244);
        return;
    }
    RemoveItem(index);
}

void CNamesList::GetNickModes(const CString& nick, BOOL& op, BOOL& voice) const
{
    // Cleared first, so an unknown nick leaves both outputs FALSE.
    op = voice = FALSE;
    const auto known = m_items.find(Folded(nick));
    if (!m_hWnd || known == m_items.end()) {
        ReportBug("NamesList", 206);
        return;
    }
    const char rank = known->second[0];
    op = rank == 'O' || rank == 'o';
    voice = rank == 'O' || rank == 'v';
}

void CNamesList::SetNickModes(const CString& nick, BOOL op, BOOL voice)
{
    const int index = FindNick(nick);
    if (index < 0) {
        ReportBug("NamesList", 221);
        return;
    }
    // Takes the spelling from the list, as the caller's may differ in case.
    const CString name = GetNickAt(index);
    const bool selected = GetCurSel() == index;
    // The rank is part of the sort key, so the item cannot be altered in place: "zAnna1" is
    // removed and "vAnna1" added at its own position. The selection is then set again at the new
    // index.
    RemoveItem(index);
    const int added = AddItem(CString(RankLetter(op, voice)) + name + "1");
    if (selected)
        SetCurSel(added);
}

BOOL CNamesList::IsOp(const CString& nick) const
{
    // Asked first because GetNickModes reports a bug for a nick that is not listed; here that is
    // an ordinary FALSE.
    if (FindNick(nick) < 0)
        return FALSE;
    BOOL op = FALSE, voice = FALSE;
    GetNickModes(nick, op, voice);
    return op;
}

BOOL CNamesList::IsVoiced(const CString& nick) const
{
    if (FindNick(nick) < 0)
        return FALSE;
    BOOL op = FALSE, voice = FALSE;
    GetNickModes(nick, op, voice);
    return voice;
}

CString CNamesList::GetNickAt(int index) const
{
    CString item;
    GetText(index, item);
    return NickOf(item);
}

std::vector<CString> CNamesList::GetNicks() const
{
    std::vector<CString> nicks;
    // Before the window exists the result is an empty vector.
    const int count = m_hWnd ? GetCount() : 0;
    for (int i = 0; i < count; ++i)
        nicks.push_back(GetNickAt(i));
    return nicks;
}

BOOL CNamesList::Complete(CString& prefix) const
{
    const int length = prefix.GetLength();
    CString found;
    bool matched = false;
    for (const CString& nick : GetNicks()) {
        // With Anna and Bob listed, "an" matches Anna alone and prefix becomes "na", the part
        // still to be typed. If Andy is there too, prefix is emptied and the result is still TRUE,
        // meaning ambiguous. Without a match the result is FALSE and prefix is unchanged.
        if (nick.Left(length).CompareNoCase(prefix) != 0)
            continue;
        if (matched) {
            prefix.Empty();
            return TRUE;
        }
        matched = true;
        found = nick;
    }
    if (!matched)
        return FALSE;
    prefix = found.Mid(length);
    return TRUE;
}

void CNamesList::Resort()
{
    // The texts are copied out first, since RemoveAllItems clears both the list box and the map.
    std::vector<CString> items;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CString item;
        GetText(i, item);
        items.push_back(item);
    }
    const int selected = GetCurSel();
    // The selection is remembered by text, because indexes can change when the items are added
    // again.
    const CString selectedItem = selected >= 0 ? items[std::size_t(selected)] : CString();
    // The list measures its entries once; a scheme with another font height needs them measured
    // again, or the entries are clipped or overlap.
    SetItemHeight(0, UINT(ItemHeight()));
    RemoveAllItems();
    for (const CString& item : items) {
        const int at = AddItem(item);
        if (!selectedItem.IsEmpty() && item == selectedItem)
            SetCurSel(at);
    }
    Invalidate(FALSE);
}

CScheme* CNamesList::Scheme() const
{
    CWnd* parent = GetParent();
    // The scheme belongs to the parent window. The result can be null, and both ItemHeight and
    // DrawItem provide for that.
    return g_schemeManager && parent ? g_schemeManager->FindSchemeFor(parent) : nullptr;
}

int CNamesList::ItemHeight() const
{
    if (CScheme* scheme = Scheme())
        return std::max(1, scheme->GetFont(0)->GetHeight());
    // Zero means that there is no scheme; MeasureItem then leaves the height already in the
    // structure.
    return 0;
}

void CNamesList::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    if (const int height = ItemHeight())
        item->itemHeight = UINT(height);
}

void CNamesList::DrawItem(LPDRAWITEMSTRUCT item)
{
    // A change of focus alone alters nothing that is drawn here, and an empty list box passes the
    // item number -1.
    if (item->itemAction == ODA_FOCUS || int(item->itemID) < 0)
        return;
    CScheme* scheme = Scheme();
    CString text;
    GetText(int(item->itemID), text);
    if (text.GetLength() < 2)
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    const RECT r = item->rcItem;
    const int width = r.right - r.left;
    if (!scheme) {
        // Without a scheme: plain text, with the rank signs the server uses.
        dc->FillSolidRect(&r, (item->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor((item->itemState & ODS_SELECTED) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const CString shown = (text[0] == 'o' || text[0] == 'O' ? "@" : text[0] == 'v' ? "+" : "") + NickOf(text);
        dc->TextOut(r.left + 2, r.top, shown);
        return;
    }
    // The variant adds 1 for voice and 2 for operator, so 'O' gives 3 and 'z' gives 0.
    const int variant = text[0] == 'O' ? 3 : text[0] == 'v' ? 1 : text[0] == 'o' ? 2 : 0;
    GlyphFont* font = scheme->GetFont(variant);
    const int height = std::max(1, font->GetHeight());
    if (width <= 0)
        return;
    // The row is composed in memory and reaches the screen in a single Draw.
    RgbImage image(width, height);
    image.Fill(0, 0, width, height, scheme->GetBackgroundColour());
    const int colour = text[text.GetLength() - 1] - '0';
    // The font keeps a batch of glyphs for later; this image is gone by then.
    font->DrawText(image, 0, 0, NickOf(text), scheme->GetColourMap().GetColour(colour), -1, TRUE);
    // Inverting after the text is drawn flips text and background together.
    if (item->itemState & ODS_SELECTED)
        image.Invert();
    SelectAppPalette(dc);
    image.Draw(dc, r.left, r.top, 0, 0, width, height);
}

LRESULT CNamesList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_IrcNotify:
        return OnIrcNotify(reinterpret_cast<CIRCMessage*>(wParam), reinterpret_cast<void*>(lParam));
    case WM_RBUTTONUP:
        // The casts to short keep the sign: a coordinate of 0xFFFF is -1, not 65535.
        OnRightClick(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONDBLCLK: {
        // The base class handles the click first, so that the selection is up to date when
        // OnDoubleClick reads it.
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        OnDoubleClick();
        return result;
    }
    case WM_DESTROY:
        if (::IsWindow(g_state.networkWnd))
            ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
        // The message above removes requests by window, so the stored ids no longer stand for
        // anything.
        m_namesRequest = m_endRequest = m_namesReplyRequest = 0;
        return CListBox::WindowProc(message, wParam, lParam);
    case WM_CHAR:
        // Typing while the list has the focus is passed to the parent, which also gets the focus
        // for the keys that follow.
        if (CWnd* parent = GetParent()) {
            parent->PostMessage(WM_CHAR, wParam, lParam);
            parent->SetFocus();
        }
        return 0;
    default:
        return CListBox::WindowProc(message, wParam, lParam);
    }
}

void CNamesList::OnRightClick(CPoint point)
{
    // A list box does not select on a right click, so a left click at the same point is simulated.
    // The button-up is needed too, to end the mouse tracking that the button-down starts.
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    const int selected = GetCurSel();
    if (selected < 0 || !g_state.userPrefs)
        return;
    ClientToScreen(&point);
    if (UserMenu* menu = g_state.userPrefs->GetUserMenu(UserMenu::Both))
        menu->Show(point.x, point.y, GetNickAt(selected), m_channel);
}

void CNamesList::OnDoubleClick()
{
    const int selected = GetCurSel();
    if (selected >= 0)
        RunDoubleClickCommand(m_channel, GetNickAt(selected));
}

void CNamesList::ApplyModes(const CString& modes, const std::vector<CString>& params)
{
    for (const ModeChange& change : ParseModeChanges(modes, params)) {
        // Skipping unlisted nicks here keeps GetNickModes and SetNickModes from reporting a bug.
        if ((change.letter != 'o' && change.letter != 'v') || FindNick(change.param) < 0)
            continue;
        BOOL op = FALSE, voice = FALSE;
        // The rank is read afresh for each change, so several for one nick add up: "+ov Anna Anna"
        // takes her from 'z' to 'o' and then to 'O'.
        GetNickModes(change.param, op, voice);
        if (change.letter == 'o')
            op = change.on;
        else
            voice = change.on;
        SetNickModes(change.param, op, voice);
    }
}

LRESULT CNamesList::OnIrcNotify(CIRCMessage* message, void* cursorPointer)
{
    auto* cursor = static_cast<IRCNotifyDelivery*>(cursorPointer);
    switch (message->m_type) {
    case C_imChannelName::Type: {
        // Every sign the server uses comes off, several of them when it tells every status, before
        // the name is read as an address (a server may give "@nick!user@host", or use "!" as a sign).
        const ServerFeatures::Member member = g_serverFeatures.SplitName(message->m_sender);
        IRCAddress name;
        name.Parse(member.nick);
        // Someone who joined before the names arrived is listed already and must not be added
        // twice.
        if (!name.nick.IsEmpty() && FindNick(name.nick) < 0)
            AddNick(name.nick, member.op, member.voice);
        break;
    }
    case C_imServerNumeric::Type: {
        auto* reply = static_cast<C_imServerNumeric*>(message);
        if (reply->m_numeric == kNamesReply) {
            // The names are added from the C_imChannelName messages, so the reply itself ends
            // here. It returns at once because the delivery must not also go through DeliverNext
            // below.
            IRCNotifyList::EndDelivery(cursor, message);
            return 0;
        }
        if (reply->m_numeric == kEndOfNames) {
            // The list is complete, so later name replies for the channel no longer come here
            // until a connection renews the requests.
            DropNamesRequests();
            message->m_handled = 1;
        } else if (reply->m_numeric == kModeList) {
            // The first parameter is skipped, and the maximum is one less to match. words[0] then
            // holds the mode letters and the remaining words their parameters.
            const std::vector<CString> words = ModeWords(reply->m_replyParams + 1, CIRCMessage::MaxParams - 1, reply->m_replyText);
            if (!words.empty())
                ApplyModes(words[0], {words.begin() + 1, words.end()});
        }
        break;
    }
    case C_imChannelJoin::Type: {
        const CString& nick = static_cast<C_imChannelJoin*>(message)->m_address.nick;
        // The user's own join adds nothing; the own nick comes with its rank in the names list.
        if (FindNick(nick) < 0 && nick != g_state.currentNick)
            AddNick(nick, FALSE, FALSE);
        break;
    }
    case C_imChannelPart::Type:
        TakeOut(static_cast<C_imChannelPart*>(message)->m_address.nick);
        break;
    case C_imQuit::Type:
        TakeOut(static_cast<C_imQuit*>(message)->m_address.nick);
        break;
    case C_imChannelKick::Type:
        TakeOut(static_cast<C_imChannelKick*>(message)->m_kickedNick);
        break;
    case C_imNick::Type: {
        auto* change = static_cast<C_imNick*>(message);
        // The rank and the selection go with the person to the new nick.
        bool selected = false;
        // A rank of 0 means that the person is not in this channel, and the change is ignored.
        if (const char rank = TakeOut(change->m_address.nick, &selected)) {
            const int added = AddItem(CString(rank) + change->m_newNick + "1");
            if (selected)
                SetCurSel(added);
        }
        break;
    }
    case C_imChannelMode::Type: {
        const std::vector<CString> words = ModeWords(message->m_params + 1, CIRCMessage::MaxParams - 1, message->m_text);
        if (!words.empty())
            ApplyModes(words[0], {words.begin() + 1, words.end()});
        break;
    }
    case C_imDisconnect::Type:
        // The members go but the channel requests stay, ready for the next connection.
        RemoveAllItems();
        break;
    case C_imConnect::Type:
        // A nonzero id means that the last names list never reached its end and its requests still
        // stand; subscribing again would double them.
        if (!m_namesRequest)
            SubscribeNames();
        break;
    default:
        break;
    }
    return IRCNotifyList::DeliverNext(cursor, message);
}
