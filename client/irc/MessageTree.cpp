/*
 * Builds the tree of message kinds and answers questions about type codes from one shared copy of
 * it. BuildMessageTree adds nodes in a fixed order, and that order alone gives the codes.
 * MessageTypes builds the shared tree on first use, and the two lookups below it go through that
 * tree.
 */
#include "irc/MessageTree.h"

#include "irc/IRCNotifyList.h"

namespace {

// Filter fields offered per kind: channel, sender, type, numeric.
const IRCNotifyList::Attributes kChannel{1, 1, 0, 0};
const IRCNotifyList::Attributes kChannelCTCP{1, 1, 1, 0};
const IRCNotifyList::Attributes kCTCP{0, 1, 1, 0};
const IRCNotifyList::Attributes kNumeric{0, 0, 0, 1};
const IRCNotifyList::Attributes kSender{0, 1, 0, 0};
const IRCNotifyList::Attributes kNone{0, 0, 0, 0};

}  // namespace

// A node's place among its siblings becomes one byte of its code, so inserting, removing or
// reordering a line changes the codes after it. CTCPMessage is the second child of PRIVMSG, 0x201,
// and its fifth child DCCOffer is 0x50201.
void BuildMessageTree(IRCNotifyList& root)
{
    IRCNotifyList* privmsg = root.AddChild("PRIVMSG", kSender);
    IRCNotifyList* normal = privmsg->AddChild("NormalPM", kSender);
    normal->AddChild("PrivateMessage", kSender);
    normal->AddChild("ChannelMessage", kChannel);
    IRCNotifyList* ctcp = privmsg->AddChild("CTCPMessage", kCTCP);
    ctcp->AddChild("PrivateMe", kSender);
    ctcp->AddChild("ChannelMe", kChannel);
    ctcp->AddChild("PrivateCTCP", kCTCP);
    ctcp->AddChild("ChannelCTCP", kChannelCTCP);
    ctcp->AddChild("DCCOffer", kSender);
    // It holds place 6, which keeps DCCChat at 0x70201.
    ctcp->AddChild("DCCRequest", kSender);  // a node only: no kind is ever delivered to it
    ctcp->AddChild("DCCChat", kSender);
    ctcp->AddChild("DCCResume", kSender);
    ctcp->AddChild("DCCAccept", kSender);

    IRCNotifyList* channel = root.AddChild("ChannelEvent", kChannel);
    // The list order counts as well: ChannelKick, third under ChannelEvent (0x2), gets 0x302.
    for (const char* name : {"ChannelJoin", "ChannelPart", "ChannelKick", "ChannelMode", "ChannelName", "ChannelTopic"})
        channel->AddChild(name, kChannel);

    IRCNotifyList* notice = root.AddChild("Notice", kSender);
    IRCNotifyList* normalNotice = notice->AddChild("NormalNotice", kSender);
    normalNotice->AddChild("PrivateNotice", kSender);
    normalNotice->AddChild("ChannelNotice", kChannel);
    notice->AddChild("CTCPReply", kCTCP);

    IRCNotifyList* global = root.AddChild("GlobalEvent", kSender);
    global->AddChild("Nick", kSender);
    global->AddChild("Quit", kSender);
    global->AddChild("NickMode", kNone);

    root.AddChild("Invite", kChannel);
    root.AddChild("ServerNumeric", kNumeric);
    IRCNotifyList* net = root.AddChild("NetSystem", kNone);
    for (const char* name : {"Disconnect", "Connect", "ServicesDown", "ServicesUp"})
        net->AddChild(name, kNone);
    root.AddChild("Error", kNone);
    root.AddChild("ServerNotice", kNone);
    root.AddChild("Kill", kNone);
    root.AddChild("Silence", kNone);
    root.AddChild("Wallops", kSender);
}

const IRCNotifyList& MessageTypes()
{
    // Built once, at the first call, and never deleted, so references to it stay valid until the
    // process ends.
    static const IRCNotifyList* tree = [] {
        auto* root = new IRCNotifyList;
        BuildMessageTree(*root);
        return root;
    }();
    return *tree;
}

bool IsMessageType(DWORD code)
{
    // Zero is the root's own code, which IsCode accepts although it is no kind.
    return code != 0 && MessageTypes().IsCode(code);
}

CString MessageTypeName(DWORD code)
{
    // The check comes first because NameOf reports a bug for a bad code.
    return IsMessageType(code) ? MessageTypes().NameOf(code) : CString();
}
