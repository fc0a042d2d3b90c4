/*
 * Puts the ChanServ page on screen and keeps it in step with the notices ChanServ sends back.
 * OnInitDialog subscribes and then asks; answers reach OnIrcNotify, which copies the controls into
 * the fields, and TakeNotice changes the fields and writes them back to the controls. Four flags
 * (m_infoRunning, m_askedStatus, m_founderPending, m_passwordPending) tell which answers are still
 * awaited, and they share one subscription. A flag has to be cleared before DropChanServ is
 * called, or the subscription stays. Access levels learnt on the way are passed to the owning
 * window.
 */
#include "dialogs/ChanInfoMain.h"

#include "base/Resource.h"
#include "core/GlobalState.h"
#include "core/PrivateMessages.h"
#include "core/ReportBug.h"
#include "core/ServicesHost.h"
#include "core/UserPrefs.h"
#include "core/Utilities.h"
#include "dialogs/ChanInfoWindow.h"
#include "dialogs/StringRequestDlg.h"
#include "dialogs/UnregisteredChannelDlg.h"
#include "irc/IRCAddress.h"
#include "irc/IRCNotifyList.h"
#include "irc/IRCNotifyRequest.h"
#include "irc/ServicesReplies.h"
#include "irc/imPrivateNotice.h"
#include "irc/imServicesDown.h"
#include "irc/imServicesUp.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/MessageBox.h"
#include "ui/Static.h"
#include "ui/WinApp.h"
#include "windows/OpenUrl.h"

namespace {

constexpr int kPriority = 20000;
// Edits with this style start read-only; EndOfInfo makes them writable for an access level of 4 or
// more.
constexpr DWORD kEditStyle = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
// Fields with this style have no tab stop and stay read-only at every level, so ReadControls does
// not read them back.
constexpr DWORD kShownStyle = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kButtonStyle = WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON;

using M = CChanInfoMain;
// Buttons start disabled and are enabled as the answers come in. Order matters for the radio
// buttons: WS_GROUP on the first of each set opens a group and the one on "Your level:" closes the
// last, so choosing a topic button does not clear the choice under "Who's allowed in:".
const DialogItemTemplate kItems[] = {
    {"STATIC", 0xFFFF, 6, 6, 50, 9, "Registered:", SS_LEFT},
    {"EDIT", M::kRegistered, 58, 5, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 21, 50, 9, "Used:", SS_LEFT},
    {"EDIT", M::kUsed, 58, 20, 190, 12, "", kShownStyle},
    {"STATIC", 0xFFFF, 6, 36, 50, 9, "Founder", SS_LEFT},
    {"EDIT", M::kFounder, 58, 35, 100, 12, "", kShownStyle},
    {"BUTTON", M::kMakeFounder, 162, 34, 86, 14, "Make me founder...", kButtonStyle},
    {"STATIC", 0xFFFF, 6, 51, 50, 9, "Description", SS_LEFT},
    {"EDIT", M::kDescription, 58, 50, 190, 12, "", kEditStyle},
    {"STATIC", 0xFFFF, 6, 66, 50, 9, "URL", SS_LEFT},
    {"EDIT", M::kUrl, 58, 65, 160, 12, "", kEditStyle},
    {"BUTTON", M::kGo, 222, 64, 26, 14, "Go", kButtonStyle},
    {"STATIC", 0xFFFF, 6, 81, 50, 9, "Mode lock", SS_LEFT},
    {"EDIT", M::kModeLock, 58, 80, 60, 12, "", kEditStyle},
    {"BUTTON", M::kIdent, 124, 80, 124, 12, "IDENT mode (advised for security)",
     WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX},
    {"BUTTON", M::kAopMemos, 124, 94, 124, 12, "AOPS can send channel memos", WS_TABSTOP | WS_DISABLED | BS_AUTOCHECKBOX},
    {"STATIC", 0xFFFF, 6, 97, 80, 9, "Who's allowed in:", SS_LEFT},
    {"BUTTON", M::kInAll, 6, 108, 40, 12, "All", WS_GROUP | WS_TABSTOP | WS_DISABLED | BS_AUTORADIOBUTTON},
    {"BUTTON", M::kInAops, 50, 108, 40, 12, "AOPs", WS_DISABLED | BS_AUTORADIOBUTTON},
    {"STATIC", 0xFFFF, 6, 124, 100, 9, "Topic changes allowed by:", SS_LEFT},
    {"BUTTON", M::kTopicAll, 6, 135, 40, 12, "All", WS_GROUP | WS_TABSTOP | WS_DISABLED | BS_AUTORADIOBUTTON},
    {"BUTTON", M::kTopicSops, 50, 135, 40, 12, "SOPs", WS_DISABLED | BS_AUTORADIOBUTTON},
    {"BUTTON", M::kTopicFounder, 94, 135, 44, 12, "Founder", WS_DISABLED | BS_AUTORADIOBUTTON},
    {"STATIC", 0xFFFF, 6, 155, 44, 9, "Your level:", SS_LEFT | WS_GROUP},
    {"STATIC", M::kLevel, 52, 155, 70, 9, "", SS_LEFT | SS_NOPREFIX},
    {"BUTTON", M::kChangePassword, 124, 152, 70, 14, "Change password...", kButtonStyle},
    {"BUTTON", M::kApply, 198, 152, 50, 14, "Apply", kButtonStyle},
};

const DialogTemplate kDialog{WS_CHILD | WS_CAPTION, 0, 0, 0, 254, 172, "ChanServ details", "MS Sans Serif", 8, kItems};

const ResourceEntry kResources[] = {DialogResource(CChanInfoMain::kTemplate, kDialog)};
// Built during static initialisation, after the kResources table it takes; within one source file
// such objects are built from top to bottom.
const ResourceRegistration kRegistration(kResources);

using ServicesReplies::Has;

}  // namespace

// The radio buttons of one set share a handler, since Apply sends one line for the set whichever
// button was clicked. EN_CHANGE also arrives when the program sets an edit's text, while
// BN_CLICKED does not arrive when it sets a check, so WriteControls marks only the three text
// settings as changed.
BEGIN_MESSAGE_MAP(CChanInfoMain, CPropertyPage)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_IrcNotify, OnIrcNotify)
    ON_BN_CLICKED(kMakeFounder, OnMakeMeFounder)
    ON_BN_CLICKED(kChangePassword, OnChangePassword)
    ON_BN_CLICKED(kApply, OnApplyButton)
    ON_BN_CLICKED(kGo, OnGoUrl)
    ON_EN_CHANGE(kDescription, OnDescriptionChange)
    ON_EN_CHANGE(kModeLock, OnModeLockChange)
    ON_EN_CHANGE(kUrl, OnUrlChange)
    ON_BN_CLICKED(kIdent, OnIdentClick)
    ON_BN_CLICKED(kAopMemos, OnAopMemosClick)
    ON_BN_CLICKED(kInAll, OnAllowedInClick)
    ON_BN_CLICKED(kInAops, OnAllowedInClick)
    ON_BN_CLICKED(kTopicAll, OnTopicClick)
    ON_BN_CLICKED(kTopicSops, OnTopicClick)
    ON_BN_CLICKED(kTopicFounder, OnTopicClick)
END_MESSAGE_MAP()

CChanInfoMain::CChanInfoMain(const CString& channel, CChanInfoWindow* owner)
    : CPropertyPage(kTemplate), m_channel(channel), m_owner(owner)
{
}

CChanInfoMain::~CChanInfoMain() = default;

// The subscriptions come before the questions, so that no answer can slip past the page. Identify
// goes before ACC, so that ChanServ has the stored password before it is asked for the level.
BOOL CChanInfoMain::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetWindowText(m_channel + " Channel Information");
    WriteControls();
    SubscribeChanServ();
    IRCNotifyRequest::Add(C_imServicesDown::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    IRCNotifyRequest::Add(C_imServicesUp::Type, this, 0, kPriority, nullptr, nullptr, nullptr, 0);
    Identify();
    SendIRCLine("PRIVMSG ChanServ :ACC " + m_channel + " " + g_state.currentNick);
    SendIRCLine("PRIVMSG ChanServ :INFO " + m_channel);
    m_infoRunning = true;
    // This covers a ChanServ that sends nothing at all; the first INFO line taken restarts the
    // same timer with the shorter kQuietMs.
    SetTimer(kQuietTimer, kAnswerMs);
    // Filling the edits from the answer sets the marks again: Apply resends what INFO showed.
    m_changedDescription = m_changedModeLock = m_changedUrl = m_changedIdent = m_changedAopMemos = m_changedAllowedIn =
        m_changedTopic = 0;
    return TRUE;
}

// The removal is sent, not posted, so it is handled while the page's window still exists. The
// requests were made with a pointer to this page, and one left behind could be delivered to a page
// that is gone.
void CChanInfoMain::OnDestroy()
{
    if (::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveWindowRequests, reinterpret_cast<WPARAM>(this), 0);
    m_chanServRequest = 0;
    CPropertyPage::OnDestroy();
}

// m_chanServRequest doubles as the mark of being subscribed: while it is nonzero a further call
// adds nothing, so a notice does not reach the page twice.
void CChanInfoMain::SubscribeChanServ()
{
    if (m_chanServRequest)
        return;
    IRCAddress mask;
    mask.Parse(ServicesSenderMask("ChanServ"));
    m_chanServRequest = IRCNotifyRequest::Add(C_imPrivateNotice::Type, this, IRCNotifyRequest::matchSender, kPriority,
                                              &mask, nullptr, nullptr, 0);
}

void CChanInfoMain::DropChanServ()
{
    // One subscription serves INFO, the STATUS question and the founder and password requests:
    // the user may ask before INFO has ended, and the end of one must not leave the other deaf.
    if (m_infoRunning || m_askedStatus || m_founderPending || m_passwordPending)
        return;
    if (m_chanServRequest && ::IsWindow(g_state.networkWnd))
        ::SendMessage(g_state.networkWnd, UM_RemoveNotifyRequest, WPARAM(m_chanServRequest), 0);
    m_chanServRequest = 0;
}

// Without preferences or a stored password nothing is sent. It runs when the page opens and again
// when services come back, so that the user's access does not rest on an identification made
// before the outage.
void CChanInfoMain::Identify()
{
    if (!g_state.userPrefs)
        return;
    const CString password = g_state.userPrefs->GetChannelPassword(m_channel);
    if (!password.IsEmpty())
        SendIRCLine("PRIVMSG " + ServicesAddress("ChanServ") + " :IDENTIFY " + m_channel + " " + password);
}

void CChanInfoMain::Enable(int id, BOOL on)
{
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(on);
}

// Brings the user's edits into the fields. This has to happen before a notice is handled, because
// WriteControls rewrites every setting from the fields: without it, an INFO line for the URL would
// wipe out a description being typed.
void CChanInfoMain::ReadControls()
{
    if (!m_hWnd)
        return;
    GetDlgItemText(kDescription, m_description);
    GetDlgItemText(kModeLock, m_modeLock);
    GetDlgItemText(kUrl, m_url);
    m_ident = IsDlgButtonChecked(kIdent) ? 1 : 0;
    m_aopMemos = IsDlgButtonChecked(kAopMemos) ? 1 : 0;
    m_allowedIn = IsDlgButtonChecked(kInAops) ? 1 : 0;
    // Neither button checked gives 0, the same as All. OnApplyButton turns 0, 1 and 2 into OFF,
    // SOP and FOUNDER.
    m_topic = IsDlgButtonChecked(kTopicFounder) ? 2 : IsDlgButtonChecked(kTopicSops) ? 1 : 0;
}

void CChanInfoMain::WriteControls()
{
    if (!m_hWnd)
        return;
    SetDlgItemText(kRegistered, m_registered);
    SetDlgItemText(kUsed, m_used);
    SetDlgItemText(kDescription, m_description);
    SetDlgItemText(kFounder, m_founder);
    SetDlgItemText(kModeLock, m_modeLock);
    SetDlgItemText(kUrl, m_url);
    SetDlgItemText(kLevel, m_levelText);
    CheckDlgButton(kIdent, m_ident ? 1 : 0);
    CheckDlgButton(kAopMemos, m_aopMemos ? 1 : 0);
    // CheckRadioButton clears the other buttons in the id range, so the ids of a set have to stay
    // consecutive: 1172 to 1173 here, 1169 to 1171 for the topic.
    CheckRadioButton(kInAll, kInAops, m_allowedIn == 1 ? kInAops : kInAll);
    CheckRadioButton(kTopicAll, kTopicFounder, m_topic == 2 ? kTopicFounder : m_topic == 1 ? kTopicSops : kTopicAll);
}

// A level that has no text leaves the previous wording in place, which at first is "(Please
// wait)".
void CChanInfoMain::ShowLevel()
{
    if (const char* text = ServicesReplies::LevelText(m_accessLevel))
        m_levelText = text;
}

// Runs on the end line or from kQuietTimer. The settings open only at level 4 or more, while the
// founder button opens for everyone, since a user without access may still know the password.
// Apply is left to the answer that brings the level.
void CChanInfoMain::EndOfInfo()
{
    m_infoRunning = false;
    KillTimer(kQuietTimer);
    if (m_accessLevel >= 4) {
        for (int id : {kDescription, kModeLock, kUrl})
            if (auto* edit = static_cast<CEdit*>(GetDlgItem(id)))
                edit->SetReadOnly(FALSE);
        for (int id : {kChangePassword, kIdent, kAopMemos, kInAll, kInAops, kTopicAll, kTopicSops, kTopicFounder})
            Enable(id, TRUE);
    }
    Enable(kMakeFounder, TRUE);
    DropChanServ();
}

// A notice the page takes ends its delivery here. Everything else goes on to the next subscriber,
// the services messages included, since other windows may be waiting for those too.
LRESULT CChanInfoMain::OnIrcNotify(WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<CIRCMessage*>(wParam);
    auto* cursor = reinterpret_cast<IRCNotifyDelivery*>(lParam);
    ReadControls();
    if (message->m_type == C_imServicesDown::Type) {
        if (m_accessLevel >= 4)
            Enable(kApply, FALSE);
        Enable(kMakeFounder, FALSE);
        Enable(kChangePassword, FALSE);
        MessageBox("Services just went offline, or you were disconnected.\n\nIf the problem is with services, and they "
                   "return, options in this dialog will be re-enabled.",
                   "Services down or disconnection", MB_OK | MB_ICONSTOP);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (message->m_type == C_imServicesUp::Type) {
        Identify();
        Enable(kApply, TRUE);
        Enable(kMakeFounder, TRUE);
        if (m_accessLevel >= 4)
            Enable(kChangePassword, TRUE);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (message->m_type != C_imPrivateNotice::Type) {
        ReportBug(__FILE__, __LINE__);
        return IRCNotifyList::DeliverNext(cursor, message);
    }
    if (!TakeNotice(message->m_text))
        return IRCNotifyList::DeliverNext(cursor, message);
    IRCNotifyList::EndDelivery(cursor, message);
    return 0;
}

// The order of the tests decides which answer a text is taken for, since they look for phrases
// that several answers can contain. INFO fields come first, then the unregistered channel, the end
// line, the pending requests and the access level, and last any other INFO line.
bool CChanInfoMain::TakeNotice(const CString& received)
{
    const CString text = ServicesReplies::Plain(received);
    // INFO's lines first: a description or topic may say "not registered" itself.
    CString key, value;
    if (m_infoRunning && ServicesReplies::InfoField(text, key, value)) {
        bool taken = true;
        if (key == "Description")
            m_description = value;
        else if (key.CompareNoCase("Mode Lock") == 0)
            m_modeLock = value;
        else if (key == "URL") {
            m_url = value;
            Enable(kGo, !value.IsEmpty());
        } else if (key == "Founder")
            m_founder = value;
        else if (key == "Registered")
            m_registered = value;
        else if (key == "Last opping" || key == "Last used")
            m_used = value;
        else if (key == "Memo level") {
            // m_aopMemos starts at 1, so only a memo level above AOP has to change it.
            if (value == "SOP" || value == "FOUNDER")
                m_aopMemos = 0;
        } else if (key == "Options") {
            // An option only switches a setting on; one that is not listed leaves the field as it
            // was. A value with "Topic Lock(S)" and "Ident" gives m_topic 1 and m_ident 1 and does
            // not touch m_allowedIn. If both locks were named, SOP would win, as it is tested
            // last.
            if (Has(value, "Topic Lock(F)"))
                m_topic = 2;
            if (Has(value, "Topic Lock(S)"))
                m_topic = 1;
            if (Has(value, "Restricted"))
                m_allowedIn = 1;
            if (Has(value, "Ident"))
                m_ident = 1;
        } else if (key == "Last topic" || key == "Topic") {
            // Shown nowhere; read as INFO so that its words are never taken for another answer.
        } else
            taken = Has(key, "Information for channel") || Has(text, "Information for ");
        if (taken) {
            WriteControls();
            // Each line taken starts the 3 seconds anew: if the last one comes 2 seconds after the
            // page opened, the answer counts as ended at 5 seconds.
            SetTimer(kQuietTimer, kQuietMs);
            return true;
        }
    }
    if (Has(text, "not registered") || Has(text, "isn't registered")) {
        // Asked about an unregistered channel, STATUS gets the same words as INFO: the second
        // answer is the page's too, not a stray notice for the main window.
        if (m_unregistered && m_askedStatus) {
            m_askedStatus = false;
            DropChanServ();
            return true;
        }
        m_unregistered = true;
        // The wording picks how the registration dialog is opened later: "isn't registered" sets
        // the flag, "not registered" leaves it false.
        m_registerWithoutPassword = Has(text, "isn't registered");
        m_description = "(Channel unregistered)";
        m_levelText.Empty();
        WriteControls();
        SetDlgItemText(kMakeFounder, "Register...");
        Enable(kMakeFounder, TRUE);
        // The INFO answer ends here without EndOfInfo, so the settings stay closed while the
        // button, now reading "Register...", can be used.
        m_infoRunning = false;
        KillTimer(kQuietTimer);
        DropChanServ();
        return true;
    }
    if (Has(text, "End of info")) {
        EndOfInfo();
        return true;
    }
    // The answers to the founder and password requests count only while one waits: unasked, they
    // would show a box for nothing and store an empty password over the kept one.
    if ((m_founderPending || m_passwordPending) && Has(text, "Access denied to that function")) {
        // Either request pending ends here: no time-out box follows a refusal.
        KillTimer(kPasswordTimer);
        KillTimer(kFounderTimer);
        m_founderPending = m_passwordPending = false;
        Enable(kApply, TRUE);
        DropChanServ();
        // Flags, timers and subscription are settled before the box opens, because its message
        // loop can deliver further notices to this same code.
        MessageBox("Your attempt to become founder of this channel or set the password failed.You must know the "
                   "correct channel password to use this button. If you try again, make sure you correctly type the "
                   "password (upper/lower case DOES matter)",
                   "Founder change failure", MB_OK | MB_ICONSTOP);
        return true;
    }
    // Success sets level 5 directly, without asking ChanServ again, and tells the owner, which may
    // add its list pages now. The typed password is stored only at this point, so a refused one is
    // not kept.
    if (m_founderPending && Has(text, "Founder access user for")) {
        KillTimer(kFounderTimer);
        m_founderPending = false;
        Enable(kApply, TRUE);
        m_founder = g_state.currentNick;
        m_accessLevel = 5;
        ShowLevel();
        if (g_state.userPrefs)
            g_state.userPrefs->SetChannelPassword(m_channel, m_pendingPassword);
        Enable(kChangePassword, TRUE);
        WriteControls();
        if (m_owner)
            m_owner->SetAccessLevel(5);
        DropChanServ();
        return true;
    }
    if (m_passwordPending && Has(text, "Founder access password for")) {
        KillTimer(kPasswordTimer);
        m_passwordPending = false;
        Enable(kApply, TRUE);
        // The new password replaces the stored one only once ChanServ has confirmed it; Identify
        // sends it from then on.
        if (g_state.userPrefs)
            g_state.userPrefs->SetChannelPassword(m_channel, m_pendingPassword);
        DropChanServ();
        MessageBox("The password has successfully been changed.\n\nAlthough Kestrin will keep the password for you, you "
                   "should also *write it down* in a safe place such as your computer manual or your diary.",
                   "Password changed", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // Answers to ACC and STATUS share the tail below: either sets m_accessLevel and falls through
    // to it. A text that yields no level gets a last try as an INFO line and is otherwise passed
    // on.
    if (Has(text, "ACC")) {
        if (ServicesReplies::IsUnknownCommand(text)) {
            // ChanServ without ACC: its STATUS tells the same, asked once.
            if (!m_askedStatus) {
                m_askedStatus = true;
                SendIRCLine("PRIVMSG ChanServ :STATUS " + m_channel + " " + g_state.currentNick);
            }
            return true;
        }
        const int level = ServicesReplies::AccLevel(text);
        if (level != ServicesReplies::kUnknownLevel) {
            m_accessLevel = level;
        } else {
            return TakeOtherInfoLine(text);
        }
    } else if (m_askedStatus) {
        // STATUS replies are read only while one is owed. The flag is cleared when a level has
        // been found, so an unrelated notice in between does not use it up.
        const int level = ServicesReplies::StatusLevel(text);
        if (level == ServicesReplies::kUnknownLevel)
            return TakeOtherInfoLine(text);
        m_askedStatus = false;
        m_accessLevel = level;
    } else {
        return TakeOtherInfoLine(text);
    }
    if (m_accessLevel >= 4) {
        Enable(kChangePassword, TRUE);
        Enable(kApply, TRUE);
    }
    ShowLevel();
    WriteControls();
    if (m_owner)
        m_owner->SetAccessLevel(m_accessLevel);
    // A STATUS answer after the end of INFO is the last the page waited for.
    DropChanServ();
    return true;
}

bool CChanInfoMain::TakeOtherInfoLine(const CString& text)
{
    // The lines of the INFO answer that the page does not show ("Ban type", "Expires") are the
    // answer's all the same; tried last, so that no other answer is taken for one.
    CString key, value;
    if (!m_infoRunning || !ServicesReplies::InfoField(text, key, value))
        return false;
    // A line that is not shown still proves that the answer is going on, so it holds off the end
    // just as a shown one does.
    SetTimer(kQuietTimer, kQuietMs);
    return true;
}

// For an unregistered channel the same button opens the registration dialog. Otherwise the request
// is two lines in a fixed order, identify and then set founder, since the second rests on the
// password sent in the first. The result arrives later, in TakeNotice.
void CChanInfoMain::OnMakeMeFounder()
{
    if (m_unregistered) {
        CUnregisteredChannelDlg dialog(m_channel, m_registerWithoutPassword, this);
        dialog.DoModal();
        return;
    }
    CStringRequestDlg ask("Become channel founder", "You must know the channel password for this command. Enter password:",
                          this);
    // The page can be closed while the question is up, so its window is checked before anything is
    // sent or a timer is set.
    if (ask.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    m_pendingPassword = ask.m_answer;
    // The flag goes up first, so that an answer to something else cannot make DropChanServ end the
    // subscription this request needs. Subscribing again is necessary because the end of INFO may
    // already have dropped it.
    m_founderPending = true;
    SubscribeChanServ();
    SendIRCLine("PRIVMSG " + ServicesAddress("ChanServ") + " :identify " + m_channel + " " + m_pendingPassword);
    SendIRCLine("PRIVMSG ChanServ :set " + m_channel + " founder");
    SetTimer(kFounderTimer, kAnswerMs);
    // Success, refusal or the time-out enables Apply again.
    Enable(kApply, FALSE);
}

// Works like the founder request but sends a single line and no identify, as the button is enabled
// only at level 4 or more.
void CChanInfoMain::OnChangePassword()
{
    CStringRequestDlg ask("Change channel password",
                          "Enter the new password. You'll receive confirmation if the change was successful.", this);
    if (ask.DoModal() != IDOK || !::IsWindow(m_hWnd))
        return;
    m_pendingPassword = ask.m_answer;
    m_passwordPending = true;
    SubscribeChanServ();
    SendIRCLine("PRIVMSG ChanServ :set " + m_channel + " PASSWD " + m_pendingPassword);
    SetTimer(kPasswordTimer, kAnswerMs);
    Enable(kApply, FALSE);
}

// Sends one line for each setting marked as changed. For #chan with m_topic 1 and only the topic
// marked, that is PRIVMSG ChanServ :set #chan TOPICLOCK SOP.
void CChanInfoMain::OnApplyButton()
{
    ReadControls();
    // The button can be enabled below level 4, after a time-out or when services return, so the
    // level is tested here as well.
    if (m_accessLevel < 4)
        return;
    const CString set = "PRIVMSG ChanServ :set " + m_channel;
    if (m_changedDescription)
        SendIRCLine(set + " DESC " + m_description);
    if (m_changedUrl)
        SendIRCLine(set + " URL " + m_url);
    if (m_changedModeLock)
        SendIRCLine(set + " MLOCK " + m_modeLock);
    if (m_changedIdent)
        SendIRCLine(set + (m_ident ? " IDENT ON" : " IDENT OFF"));
    if (m_changedAopMemos)
        SendIRCLine(set + (m_aopMemos ? " MEMO AOP" : " MEMO SOP"));
    if (m_changedAllowedIn)
        SendIRCLine(set + (m_allowedIn == 1 ? " RESTRICT ON" : " RESTRICT OFF"));
    if (m_changedTopic)
        SendIRCLine(set + (m_topic == 0 ? " TOPICLOCK OFF" : m_topic == 1 ? " TOPICLOCK SOP" : " TOPICLOCK FOUNDER"));
}

void CChanInfoMain::OnGoUrl()
{
    // Reading the edit first means that an address changed but not yet applied is the one opened.
    ReadControls();
    OpenNetworkUrl(m_url);
}

void CChanInfoMain::OnTimer(UINT_PTR id)
{
    // Window timers repeat until killed. Killing comes first because the boxes below run a message
    // loop, in which the same timer would otherwise fire again and open another box on top.
    KillTimer(id);
    if (id == kQuietTimer) {
        if (m_infoRunning)
            EndOfInfo();
        // The quiet timer stops here, since the end of INFO has no bearing on Apply, which the
        // other two timers give back.
        return;
    }
    Enable(kApply, TRUE);
    if (id == kPasswordTimer)
        MessageBox("The system hasn't managed to successfully change the password yet.\n\nYou can leave this dialog box "
                   "if you like. Kestrin has not finalised the password change; so if it goes ahead successfully "
                   "*after* you leave the dialog, there will be a problem. If you have trouble gaining access to the "
                   "channel in future, you can use the \"Make me founder\" button, entering the new password.",
                   "Time-out changing password", MB_OK | MB_ICONWARNING);
    else if (id == kFounderTimer)
        MessageBox("The system hasn't responded to your request for a change of founder.\n\nYou can leave this dialog "
                   "box if you like, but you'll have to re-do the procedure for changing founder some other time.",
                   "Time-out changing founder", MB_OK | MB_ICONWARNING);
}
