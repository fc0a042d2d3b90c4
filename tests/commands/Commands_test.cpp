/*
 * Feeds slash command lines to a processor holding the built-in command table and compares two
 * results: the lines that reach the fake network window and the lines written to the output sink.
 * The fixture builds the processor, and its run helper clears the network record, processes one
 * line and returns what was shown, so sent lines must be checked before the next run. Two tests
 * pin the table itself, its order, argument kinds and help texts; the others pin behaviour, from
 * refusals to percent expansion and splitting. The commands also read global state (the own nick,
 * the captured message text, the notify list), which the fixture or the test sets up first.
 */
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/SlashCommand.h"
#include "script/Variable.h"
#include "core/GlobalState.h"
#include "core/Notify.h"
#include "windows/OutputBuffer.h"

#include "core/FakeNetworkWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the plain text of every line written to it.
class RecordingSink : public COutputBuffer {
public:
    // Stores a copy as std::string, so the recorded lines outlive both the CellText and the sink,
    // and compares with literals need no knowledge of colours or other formatting.
    void Write(CellText line) override { lines.push_back(line.GetPlainText().c_str()); }
    std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

// The processor as start-up makes it, with the caller's own nick "me" and a network window that
// keeps what is sent.
class CommandsTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so each starts with a freshly filled table as
    // group 0 and with the globals below in a known state.
    CommandsTest()
    {
        // The fixture hands this pointer to the processor and never deletes it; Group() fetches it
        // back from there.
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
        // The old nick has to be saved before the next line overwrites it, because the destructor
        // puts it back for whatever runs later in the same process. The value "me" shows up in the
        // expected echo of /me, "-> #a * me waves".
        m_savedNick = g_state.currentNick;
        g_state.currentNick = "me";
        // A "!" left here by an earlier test would make messages skip their echo, and the expected
        // shown lines would then be missing. TheMessageCaptureTakesTheTextInsteadOfTheEcho leaves
        // exactly that value behind.
        g_sentMessageText.Empty();
    }
    ~CommandsTest() override { g_state.currentNick = m_savedNick; }

    // Runs the line as typed in the window of channel and nick; what reached the sink.
    Lines Run(const char* line, const char* channel = "", const char* nick = "")
    {
        // The sink is new for each call, while the network window is a member that lives as long
        // as the test. Clearing its lines first means that network.lines afterwards holds what
        // this one line sent, and nothing from earlier calls.
        RecordingSink sink;
        network.lines.clear();
        m_processor.ProcessLine(line, channel, nick, &sink);
        return sink.lines;
    }

    // Index 0 is the built-in table only as long as no test inserts another group in front of it.
    // After InsertGroup(..., 0) this returns the newly inserted group instead.
    CommandGroup& Group() { return *m_processor.GetGroup(0); }

    // Declared before the processor, so it is constructed first and destroyed after it. It is not
    // passed to the processor, yet what the commands send lands in it.
    FakeNetworkWindow network;
    CommandProcessor m_processor;

private:
    CString m_savedNick;
};

// Builds the refusal line expected from the processor. The word is the one typed, not the table's
// spelling: "/op" is answered with "Command op" although the table holds "Op", and "/EasterEgg"
// keeps its capitals.
std::string Usage(const char* word, const char* help)
{
    return std::string("! Command ") + word + " received incorrect parameters - " + help;
}

TEST_F(CommandsTest, TheTableHoldsEveryCommandInItsOrderWithItsArgumentKinds)
{
    struct Entry {
        const char* word;
        const char* kinds;  // C channel, I integer, W word, T text, N nick
    };
    // Order is part of the contract. A word with two forms has the channel form first and the nick
    // form after it, so "/msg #a hi" fits the first entry, while "/msg bob hi" fails there, as bob
    // is no channel, and fits the second. If both fail, the help of the later entry is the one
    // shown. A new command needs an entry at the same position here and in the list of help texts.
    const Entry table[] = {
    {"msg", "CT"}, {"msg", "NT"}, {"notice", "CT"}, {"notice", "NT"}, {"raw", "T"}, {"CTCP", "CWT"},
    {"CTCP", "NWT"}, {"join", "CT"}, {"part", "CT"}, {"mode", "CT"}, {"mode", "NT"}, {"Topic", "CT"}, {"quit", "T"},
    {"query", "NT"}, {"echo", "T"}, {"ison", "T"}, {"silence", "W"}, {"whois", "T"}, {"who", "T"}, {"names", "C"},
    {"list", "T"}, {"time", "T"}, {"version", "T"}, {"admin", "T"}, {"stats", "WT"}, {"notify", "N"},
    {"ignore", "N"}, {"dcc", "WNT"}, {"CTCPReply", "NWT"}, {"ChanInfo", "W"}, {"NickInfo", "N"}, {"Kick", "CWT"},
    {"nick", "N"}, {"Ping", "W"}, {"Trace", "T"}, {"GlobOps", "T"}, {"LocOps", "T"}, {"Connect", "T"},
    {"Squit", "T"}, {"Kill", "NT"}, {"Kline", "T"}, {"Server", "WT"}, {"On", "WWIW"}, {"Off", "T"},
    {"OnTimer", "IT"}, {"OffTimer", "T"}, {"StrLeft", "TI"}, {"StrRight", "TI"}, {"StrMid", "TII"},
    {"StrFind", "TT"}, {"StrMatch", "TT"}, {"FileNew", "T"}, {"FileOpen", "T"}, {"FileClose", "I"},
    {"FileReadLine", "II"}, {"FileWriteLine", "IIT"}, {"FileNumLines", "I"}, {"FileRename", "TT"},
    {"FileDelete", "T"}, {"WndTextNew", "WWWW"}, {"WndTextWrite", "WT"}, {"PlumConnect", "N"}, {"FriendLevel", "W"},
    {"Friend", "WT"}, {"DCCSend", "N"}, {"DCCView", "W"}, {"Random", "I"}, {"Oper", "WW"}, {"Rehash", ""},
    {"quote", "T"}, {"lusers", "T"}, {"Op", "CN"}, {"Deop", "CN"}, {"Ban", "CW"}, {"whowas", "N"}, {"Tile", "T"},
    {"Me", "WT"}, {"away", "T"}, {"ScriptReset", ""}, {"links", ""}, {"motd", "T"}, {"Sound", "WWT"}, {"dns", "T"},
    {"Clear", ""}, {"Ns", "T"}, {"Cs", "T"}, {"Ms", "T"}, {"Identify", "T"}, {"NickServ", "T"}, {"ChanServ", "T"},
    {"MemoServ", "T"}, {"Onotice", "CT"}, {"StrCharacter", "I"}, {"StrAscii", "W"}, {"ChanPeople", "C"},
    {"ChanHasOps", "CN"}, {"ChanHasVoice", "CN"}, {"StrSplit", "TT"}, {"SuppressOutput", "I"}, {"PlaySound", "W"},
    {"StrUpper", "T"}, {"StrLower", "T"}, {"StrReplace", "TTT"}, {"WndTextClose", "W"}, {"Run", "WT"},
    {"GetString", "T"}, {"Telnet", "WT"}, {"EasterEgg", ""}, {"Play", "WIT"}, {"SchemeEdit", "W"},
    };
    // Has to stop the test on a mismatch, because the loop runs to the group's count and would
    // otherwise index past the end of the table.
    ASSERT_EQ(Group().GetCount(), int(std::size(table)));
    // Indexed by the numeric value of the argument kind, so the letters must follow the numbering
    // of that enumeration: 0 gives C, 1 I, 2 W, 3 T and 4 N. Kinds 0, 2, 3 thus spell "CWT", as
    // for Kick. Renumbering the kinds makes this test fail even if no command changed, and a kind
    // numbered 5 would pick up the terminating zero byte.
    const char letters[] = "CIWTN";
    for (int i = 0; i < Group().GetCount(); ++i) {
        const CSlashCommand* command = Group().GetAt(i);
        std::string kinds;
        for (int k = 0; k < command->GetArgumentCount(); ++k)
            kinds += letters[command->GetArgumentKind(k)];
        EXPECT_EQ(command->GetWord(), table[i].word) << "position " << i + 1;
        EXPECT_EQ(kinds, table[i].kinds) << table[i].word;
        // Asks only that some help exists; the exact wording is compared in the next test.
        EXPECT_FALSE(command->GetHelp().IsEmpty()) << table[i].word;
    }
}

// The help texts, in the order of the table: the processor prints them after a refusal.
TEST_F(CommandsTest, EveryCommandCarriesItsHelpText)
{
    const char* const script = "(Script command, see help)";
    const char* const ops = "This command is only available to IRCops.";
    // Matched to the commands by position alone, which is why the repeated entries carry the
    // command's word beside them. Texts are compared character for character, including doubled
    // and trailing blanks. Neighbouring literals are joined into one string until the next comma,
    // so losing a comma merges two entries and shifts all that follow; the count check ahead of
    // the loop catches that.
    const char* const helps[] = {
        "This command is used to send messages to a channel. To use: \"/msg #channel what you want to say\". "
         "This command is also used if you just type into a channel window with no command.",
        "This command is used to send messages to a user. To use: \"/msg nickname what you want to say\". "
         "This command is also used if you just type into a message window with no command.",
        "This command is used to send notices to a channel. To use: \"/Notice #channel what you want to "
         "say\". ",
        "This command is used to send notices to a user. To use: \"/Notice nickname what you want to say\". ",
        "This command is used to send raw commands to the server, usually ones that Kestrin doesn't directly "
         "support. To use: \"/raw message that goes to server\" ",
        "This command is used to send CTCPs to a channel. To use: \"/CTCP #channel command and its "
         "parameters\". ",
        "This command is used to send CTCPs to a user. To use: \"/CTCP nickname command and its "
         "parameters\". ",
        "This command is used to join channels. To use: \"/join #channelname\" ",
        "This command is used to leave channels. To use: \"/part #channelname optional message\" ",
        "This command is used to set modes for a channel. To use: \"/mode #channel flags parameters\". ",
        "This command is used to set modes for a user. To use: \"/mode nickname flags\". Note that this "
         "command only works on yourself.",
        "This command is used to change the topic on a channel. To use: \"/topic #channelname New topic\" ",
        "This command is used to quit IRC. To use: \"/quit Optional message\" ",
        "This command is used to open a message window to a user. To use: \"/query nickname\". ",
        "This command is used to display a message on the active window or a channel. To use: \"/echo "
         "message\", or \"/echo #channel message\". ",
        "This command is used to see which of a list of nicknames are present on IRC. To use: \"/ison nick1 "
         "nick2 nick3 ...\" ",
        "This command is used to prevent the server sending you text from a particular person. You can "
         "achieve the same result more easily using Kestrin's 'ignore' facility. To use: \"/silence +nick or "
         "address\" ",
        "This command is used to get information about a particular person who's online now. To use: "
         "\"/whois nick\" ",
        "This command is used to get information about users from a particular hostname or on a particular "
         "channel. To use: \"/who hostmask or #channel\" ",
        "This command is used to list all the users in a channel. To use: \"/names #channel\" ",
        "This command is used to list channels whose names include a certain word. Leave out the word to "
         "list all channels. To use: \"/list *word*\" ",
        "This command is used to find the local time at a given server. Leave out the server to get "
         "information about the current server. To use: \"/time servername\" ",
        "This command is used to find the server version at a given server. Leave out the server to get "
         "information about the current server. To use: \"/version servername\" ",
        "This command is used to find who is the administrator of a given server. Leave out the server to "
         "get information about the current server. To use: \"/admin servername\" ",
        "This command is used to find various  information about a given server. Leave out the server to get "
         "information about the current server. To use: \"/stats keyletter servername\" ",
        "This command is used to add or remove a nickname to the 'notify list'. You are informed whenever "
         "people on that list join or leave IRC. To use: \"/notify nickname\" or \"/notify -nickname\"",
        "This command is used to add a person or address to the list that are ignored. To use: \"/ignore "
         "nick or address\" ",
        "The DCC command is used for chatting or transferring files directly between two users, without "
         "going through the IRC servers.An example: \"/dcc send Nick Filename\" ",
        "This command is used to send CTCP replies to a user. To use: \"/CTCPREPLY nickname command and its "
         "parameters\". ",
        "This command is used to get info about a channel. To use: \"/ChanInfo #channel\". ",
        "This command is used to get info about a nickname. To use: \"/NickInfo nick\". ",
        "This command is used to kick off an irritating person from a channel. To use: \"/kick #channelname "
         "Nick message\" ",
        "This command is used to change your nickname temporarily. (To change it permanently, use the "
         "Preferences window.) To use: \"/nick NewNick\" ",
        "This command is used to determine the time (lag) it takes for a message to go from you to another "
         "person and back. To use:\"/ping Nick\" ",
        "This command lists all the IRC operators currently online on your server.To use: \"/trace\" ",
        ops,  // GlobOps
        ops,  // LocOps
        ops,  // Connect
        ops,  // Squit
        ops,  // Kill
        ops,  // Kline
        "This command allows you to change server, but it's easier to just click the \"Log On\" button.",
        script,  // On
        script,  // Off
        script,  // OnTimer
        script,  // OffTimer
        script,  // StrLeft
        script,  // StrRight
        script,  // StrMid
        script,  // StrFind
        script,  // StrMatch
        script,  // FileNew
        script,  // FileOpen
        script,  // FileClose
        script,  // FileReadLine
        script,  // FileWriteLine
        script,  // FileNumLines
        script,  // FileRename
        script,  // FileDelete
        script,  // WndTextNew
        script,  // WndTextWrite
        "This command lets you chat directly with other people, rather than going through the IRC network. "
         "You can only use it to chat with other Kestrin users.",
        script,  // FriendLevel
        script,  // Friend
        "Use this command to send a file to another on-line user. To use: \"/dccsend Nick\". Do not include "
         "filename, because you'll get a dialog box to choose it.",
        "The DCCView command is used when you want to DCC a file to yourself... ;) This is mostly useful for "
         "viewing files with graphics plugins. Example: \"/dccview pics\\Filename.jpg\" ",
        script,  // Random
        ops,  // Oper
        ops,  // Rehash
        "This command is used to send raw commands to the server, usually ones that Kestrin doesn't directly "
         "support. To use: \"/quote message that goes to server\" ",
        "This command gives information about the number of users on the network and on this server.To use: "
         "\"/lusers\" ",
        "This channel gives operator status to somebody on a channel. (You must be a channel operator "
         "already.) To use: \"/op #channel Nickname\" ",
        "This channel removes operator status from somebody on a channel. (You must be a channel operator.) "
         "To use: \"/deop #channel Nickname\" ",
        "This command bans somebody from a channel. (You must be a channel operator.) To use: \"/ban "
         "#channel Nickname/Mask\" ",
        "This command is used to get information about a particular person who was recently online, but "
         "isn't any more. To use: \"/whowas nick\" ",
        "This command tiles the windows on the Kestrin screen. To use: \"/Tile\" - add h or v for a "
         "horizontal or vertical tile, or c for a cascade.",
        script,  // Me
        "This command is used to mark yourself \"away\". Use with a message that will be sent to people who "
         "try to contact you; use without a message to mark yourself \"not away\".",
        "This command resets the script system. Changes made to modules are saved out, shutdown functions "
         "are run, and init functions are called. Also, user preferences are saved at this point.",
        "This command is used to find out the current organisation of the IRC network, listing all the "
         "servers and showing the tree-structure of their connections. To use: \"/links\" ",
        "This command is used to display the MOTD (informational message) of a given server. Leave out the "
         "server to get information about the current server. To use: \"/motd servername\" ",
        script,  // Sound
        "This command is used to get DNS info about a particular address. You can DNS either a numeric "
         "address or a named address.To use: \"/dns address\" ",
        "This command is used to clear the current output window.To use: \"/clear\" ",
        "This command is used to send text to DALnet's NickServ service. To use: \"/ns command\" ",
        "This command is used to send text to DALnet's ChanServ service. To use: \"/cs command\" ",
        "This command is used to send text to DALnet's MemoServ service. To use: \"/ms command\" ",
        "This command is used to send passwords to DALnet's services. To use: \"/identify password\" ",
        "This command is used to send text to DALnet's NickServ service. To use: \"/NickServ command\" ",
        "This command is used to send text to DALnet's ChanServ service. To use: \"/chanserv command\" ",
        "This command is used to send text to DALnet's MemoServ service. To use: \"/memoserv command\" ",
        "This command is used to send text to all the operators on a channel. To use: \"/onotice channel "
         "text\" ",
        script,  // StrCharacter
        script,  // StrAscii
        script,  // ChanPeople
        script,  // ChanHasOps
        script,  // ChanHasVoice
        script,  // StrSplit
        script,  // SuppressOutput
        "This command plays a sound file on your computer; it doesn't send anything over the IRC network. To "
         "use: \"/PlaySound file.wav\"",
        script,  // StrUpper
        script,  // StrLower
        script,  // StrReplace
        script,  // WndTextClose
        "This command runs a program on your computer. To use: \"/run c:/fullpath/program.exe parameters\".",
        script,  // GetString
        "This command connects to a remote computer. To use: \"/telnet servername [port]\".",
        "(requires 16-bit colour display, switch mode to that first)",
        "This command plays a text file to a channel or nickname. Example (pausing 2 seconds per line): "
         "\"/play #channel 2 c:/fullpath/file.txt\".",
        "This command edits the scheme attached to the given channel, message or built-in window (built-in "
         "windows must be specified with a ~ e.g. ~CTextWindow:blah). Example: \"/SchemeEdit #channel\".",
    };
    ASSERT_EQ(Group().GetCount(), int(std::size(helps)));
    for (int i = 0; i < Group().GetCount(); ++i)
        EXPECT_EQ(Group().GetAt(i)->GetHelp(), helps[i]) << "position " << i + 1;
}

// One typed line with its surroundings and the complete lists expected from it. An empty list for
// what is sent means that nothing may go out. An empty list for what is shown is read differently
// by the tests: if something was sent it demands silence, and among the refusals it asks only for
// the general wording.
struct Case {
    const char* line;
    const char* channel;  // the caller's window
    const char* nick;
    Lines sent;
    Lines shown;
};

TEST_F(CommandsTest, TypedLinesSendTheirIrcLinesAndShowTheirEcho)
{
    // A lone "#" stands for the caller's channel and "$" for the caller's nick, so "/deop #a $"
    // with nick bob gives "MODE #a -o bob". A missing channel is taken from the window too, as in
    // "/join". A mask without "!" or "@" is widened, nobody becoming nobody!*@*. Literals such as
    // "\x01" "ACTION" are split because A to F are hexadecimal digits and would otherwise be read
    // as part of the escape.
    const Case cases[] = {
        // Messaging
        {"/msg #a hello  world", "", "", {"PRIVMSG #a :hello  world"}, {"-> #a: hello  world"}},
        {"/MSG bob hi", "", "", {"PRIVMSG bob :hi"}, {"-> bob: hi"}},
        {"/msg # hi", "#kestrin", "", {"PRIVMSG #kestrin :hi"}, {"-> #kestrin: hi"}},
        {"/msg #a", "", "", {"PRIVMSG #a :"}, {"-> #a: "}},
        {"/notice #a hi", "", "", {"NOTICE #a :hi"}, {"-> -#a- hi"}},
        {"/notice bob hi", "", "", {"NOTICE bob :hi"}, {"-> -bob- hi"}},
        {"/raw PRIVMSG x :y  ", "", "", {"PRIVMSG x :y  "}, {}},
        {"/quote LUSERS", "", "", {"LUSERS"}, {}},
        {"/ctcp bob VERSION", "", "", {"PRIVMSG bob :\x01VERSION\x01"}, {"-> bob: [VERSION] "}},
        {"/ctcp bob ping 123", "", "", {"PRIVMSG bob :\x01ping 123\x01"}, {"-> bob: [ping] 123"}},
        {"/ctcp #a TIME", "", "", {"PRIVMSG #a :\x01TIME\x01"}, {"-> #a: [TIME] "}},
        {"/ctcpreply bob VERSION Kestrin", "", "", {"NOTICE bob :\x01VERSION Kestrin\x01"},
         {"-> bob: [VERSION reply] Kestrin"}},
        {"/ctcpreply bob FINGER", "", "", {"NOTICE bob :\x01" "FINGER\x01"}, {"-> bob: [FINGER reply] "}},
        {"/me #a waves", "", "", {"PRIVMSG #a :\x01" "ACTION waves\x01"}, {"-> #a * me waves"}},
        {"/onotice #a ops only", "", "", {"NOTICE @#a :ops only"}, {"-> -@#a- ops only"}},
        // Channels
        {"/join #a", "", "", {"JOIN #a"}, {}},
        {"/join #a secret", "", "", {"JOIN #a secret"}, {}},
        {"/join", "#kestrin", "", {"JOIN #kestrin"}, {}},
        {"/part", "#kestrin", "", {"PART #kestrin :"}, {}},
        {"/part # bye now", "#kestrin", "", {"PART #kestrin :bye now"}, {}},
        {"/mode # +m", "#kestrin", "", {"MODE #kestrin +m"}, {}},
        {"/mode bob +i", "", "", {"MODE bob +i"}, {}},
        {"/topic #a", "", "", {"TOPIC #a"}, {}},
        {"/topic #a New topic", "", "", {"TOPIC #a :New topic"}, {}},
        {"/kick #a bob go away", "", "", {"KICK #a bob :go away"}, {}},
        {"/kick # bob", "#kestrin", "", {"KICK #kestrin bob :"}, {}},
        {"/op #a bob", "", "", {"MODE #a +o bob"}, {}},
        {"/deop #a $", "", "bob", {"MODE #a -o bob"}, {}},
        {"/ban #a bob!*@*", "", "", {"MODE #a +b bob!*@*"}, {}},
        {"/ban #a nobody", "", "", {"MODE #a +b nobody!*@*"}, {}},
        {"/ban #a bob@", "", "", {}, {"! bob@ is not a valid mask."}},
        // Services
        {"/ns identify secret", "", "", {"PRIVMSG NickServ@services.dal.net :identify secret"}, {}},
        {"/NICKSERV help", "", "", {"PRIVMSG NickServ@services.dal.net :help"}, {}},
        {"/cs op #a", "", "", {"PRIVMSG ChanServ@services.dal.net :op #a"}, {}},
        {"/memoserv list", "", "", {"PRIVMSG MemoServ@services.dal.net :list"}, {}},
        {"/identify", "", "", {"IDENTIFY :"}, {}},
        // Server queries and operators
        {"/quit", "", "", {"QUIT :"}, {}},
        {"/quit see you", "", "", {"QUIT :see you"}, {}},
        {"/silence +bob", "", "", {"SILENCE +bob"}, {}},
        {"/whois bob", "", "", {"WHOIS bob"}, {}},
        {"/who #a", "", "", {"WHO #a"}, {}},
        {"/names", "#kestrin", "", {"NAMES #kestrin"}, {}},
        {"/list", "", "", {"LIST "}, {}},
        {"/list *kes*", "", "", {"LIST *kes*"}, {}},
        {"/time", "", "", {"TIME "}, {}},
        {"/version irc.example", "", "", {"VERSION irc.example"}, {}},
        {"/admin", "", "", {"ADMIN "}, {}},
        {"/stats u", "", "", {"STATS u"}, {}},
        {"/stats u irc.example", "", "", {"STATS u irc.example"}, {}},
        {"/trace", "", "", {"TRACE "}, {}},
        {"/globops hello", "", "", {"GLOBOPS :hello"}, {}},
        {"/locops hello", "", "", {"LOCOPS :hello"}, {}},
        {"/connect irc.b 6667", "", "", {"CONNECT irc.b 6667"}, {}},
        {"/squit irc.b", "", "", {"SQUIT irc.b"}, {}},
        {"/kill bob", "", "", {"KILL bob :"}, {}},
        {"/kill bob flooding", "", "", {"KILL bob :flooding"}, {}},
        {"/kline *@bad.example", "", "", {"KLINE *@bad.example"}, {}},
        {"/oper admin secret", "", "", {"OPER admin :secret"}, {}},
        {"/rehash now please", "", "", {"REHASH"}, {}},
        {"/lusers", "", "", {"LUSERS "}, {}},
        {"/whowas bob", "", "", {"WHOWAS bob"}, {}},
        {"/away", "", "", {"AWAY"}, {}},
        {"/away at lunch", "", "", {"AWAY :at lunch"}, {}},
        {"/motd", "", "", {"MOTD "}, {}},
        {"/motd irc.example", "", "", {"MOTD irc.example"}, {}},
        // Nickname and lists
        {"/nick newname", "", "", {"NICK newname"}, {}},
        {"/nick $", "", "bob", {"NICK bob"}, {}},
        {"/ignore carol", "", "", {}, {"- carol added to idiot list (in Prefs window)."}},
        {"/ignore carol@", "", "", {}, {"! carol@ is not a valid mask."}},
        // Expansion: a doubled percent sign is one.
        {"/msg #a 100%%", "", "", {"PRIVMSG #a :100%"}, {"-> #a: 100%"}},
        {"/raw PRIVMSG #a :%sNoSuchName%", "", "", {"PRIVMSG #a :%sNoSuchName%"}, {}},
    };
    for (const Case& c : cases) {
        const Lines shown = Run(c.line, c.channel, c.nick);
        // Checked for every case, so a line that should send nothing fails as soon as anything
        // goes out. The whole list is compared, which also catches an extra or repeated line.
        EXPECT_EQ(network.lines, c.sent) << c.line;
        if (c.sent.empty() && c.shown.empty())
            continue;  // a refusal: checked below
        // An empty expectation counts here as well: "/join #a" sends its line and must show
        // nothing, since only messages, notices, CTCPs and the like have an echo of their own.
        EXPECT_EQ(shown, c.shown) << c.line;
    }
}

TEST_F(CommandsTest, PingCarriesTheTimeOfSending)
{
    // All three spellings must end in the same request with PING in capitals. The time is filled
    // in only when no parameter is given: "/ctcp bob ping 123" goes out unchanged, as the table of
    // typed lines shows.
    for (const char* line : {"/ping bob", "/ctcp bob PING", "/ctcp bob ping"}) {
        // Read before the line is run, so the stamp can't be smaller. The upper bound leaves five
        // seconds for a slow machine instead of demanding the same second.
        const long long before = time(nullptr);
        Run(line);
        ASSERT_EQ(network.lines.size(), 1u) << line;
        const std::string prefix = "PRIVMSG bob :\x01PING ";
        const std::string& sent = network.lines[0];
        ASSERT_EQ(sent.compare(0, prefix.size(), prefix), 0) << sent;
        ASSERT_EQ(sent.back(), '\x01');
        // Cuts out the digits between the prefix and the closing \x01, which the check above has
        // confirmed. With a ten-digit stamp the line is 30 characters long: 19 of prefix, 10
        // digits and 1 delimiter, so the length passed is 30 - 19 - 1 = 10. If no number stands
        // there, stoll throws and the test fails.
        const long long stamp = std::stoll(sent.substr(prefix.size(), sent.size() - prefix.size() - 1));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, before + 5);
    }
}

TEST_F(CommandsTest, WrongArgumentsShowTheUsageAndSendNothing)
{
    const char* joinHelp = "This command is used to join channels. To use: \"/join #channelname\" ";
    const char* opHelp = "This channel gives operator status to somebody on a channel. (You must be a channel "
                         "operator already.) To use: \"/op #channel Nickname\" ";
    const char* kickHelp = "This command is used to kick off an irritating person from a channel. To use: "
                           "\"/kick #channelname Nick message\" ";
    const char* whowasHelp = "This command is used to get information about a particular person who was recently "
                             "online, but isn't any more. To use: \"/whowas nick\" ";
    const char* nickHelp = "This command is used to change your nickname temporarily. (To change it permanently, use "
                           "the Preferences window.) To use: \"/nick NewNick\" ";
    const char* banHelp = "This command bans somebody from a channel. (You must be a channel operator.) To use: "
                          "\"/ban #channel Nickname/Mask\" ";
    const char* namesHelp = "This command is used to list all the users in a channel. To use: \"/names #channel\" ";
    const char* msgNickHelp = "This command is used to send messages to a user. To use: \"/msg nickname what you want "
                              "to say\". This command is also used if you just type into a message window with no "
                              "command.";
    const Case cases[] = {
        {"/join", "", "", {}, {Usage("join", joinHelp)}},
        {"/op #a #b", "", "", {}, {Usage("op", opHelp)}},
        {"/kick", "#kestrin", "", {}, {Usage("kick", kickHelp)}},
        {"/whowas #a", "", "", {}, {Usage("whowas", whowasHelp)}},
        // Blanks after the command are no argument: no empty nick, mask or channel reaches the server.
        {"/nick  ", "", "", {}, {Usage("nick", nickHelp)}},
        {"/nick   ", "", "", {}, {Usage("nick", nickHelp)}},
        {"/ban #a  ", "", "", {}, {Usage("ban", banHelp)}},
        {"/names #", "", "", {}, {Usage("names", namesHelp)}},
        {"/part #", "", "", {}, {}},
        {"/msg $ hi", "", "", {}, {Usage("msg", msgNickHelp)}},
        {"/msg", "", "", {}, {Usage("msg", msgNickHelp)}},
        {"/frobnicate now", "", "", {}, {"! Couldn't find a frobnicate command."}},
    };
    for (const Case& c : cases) {
        const Lines shown = Run(c.line, c.channel, c.nick);
        EXPECT_TRUE(network.lines.empty()) << c.line << ": sent " << (network.lines.empty() ? "" : network.lines[0]);
        if (!c.shown.empty()) {
            EXPECT_EQ(shown, c.shown) << c.line;
        } else {
            // Reached for a case that gives no expected text, such as "/part #": one line must
            // appear and carry the refusal wording, but its help text is left open. The size check
            // must come first, as shown[0] is read next.
            ASSERT_EQ(shown.size(), 1u) << c.line;
            EXPECT_NE(shown[0].find("received incorrect parameters"), std::string::npos) << c.line;
        }
    }
}

// Every command whose first argument is not free text needs it: a bare line, or one of blanks,
// shows the usage of the word's last command and sends nothing.
TEST_F(CommandsTest, EveryCommandThatNeedsAnArgumentRefusesABareLine)
{
    for (int i = 0; i < Group().GetCount(); ++i) {
        const CSlashCommand* command = Group().GetAt(i);
        // Commands without arguments have nothing to miss, and free text may be empty: "/list"
        // alone is a valid line that sends "LIST ". What remains starts with a channel, integer,
        // word or nick.
        if (command->GetArgumentCount() == 0 || command->GetArgumentKind(0) == CSlashCommand::argText)
            continue;
        const std::string word = command->GetWord().c_str();
        // The help printed is that of the last command of the word.
        const CSlashCommand* last = Group().GetAt(Group().Find(command->GetWord(), i));
        // Walks on through later entries of the same word and keeps the last. For msg at position
        // 0 it visits 0 and 1 and then gets -1, leaving entry 1. Starting from j + 1 is what moves
        // the search on; from j it would find the same entry for ever.
        for (int j = Group().Find(command->GetWord(), i); j != -1; j = Group().Find(command->GetWord(), j + 1))
            last = Group().GetAt(j);
        for (const std::string& line : {"/" + word, "/" + word + "  ", "/" + word + "   "}) {
            // Channel and nick are left empty on purpose: with a channel window the context would
            // fill in the missing argument, and "/join" would join instead of being refused.
            const Lines shown = Run(line.c_str());
            EXPECT_TRUE(network.lines.empty()) << line;
            EXPECT_EQ(shown, Lines{Usage(word.c_str(), last->GetHelp().c_str())}) << line;
        }
    }
}

TEST_F(CommandsTest, BadInputSendsNothingTheUserDidNotMean)
{
    // A line break or other control byte inside a target would end the server line early.
    for (const char* line : {"/kick #a bob\r\nQUIT x", "/nick bob\nQUIT", "/join #a\r\nQUIT", "/op #a b\x07",
                             "/whowas bo\x01b"}) {
        const Lines shown = Run(line);
        EXPECT_TRUE(network.lines.empty()) << line;
        ASSERT_EQ(shown.size(), 1u) << line;
        EXPECT_NE(shown[0].find("received incorrect parameters"), std::string::npos) << line;
    }
    // A channel whose name holds percent signs: the context is never expanded, a typed name is
    // expanded once.
    Run("/part", "#a%sN%b%%");
    // The channel comes from the window and keeps all its percent signs. Had it been expanded, the
    // closing "%%" would have become one. The blank and colon at the end are the empty part
    // message.
    EXPECT_EQ(network.lines, Lines{"PART #a%sN%b%% :"});
    Run("/join #50%%");
    // Typed in the line, the doubled sign is reduced to one.
    EXPECT_EQ(network.lines, Lines{"JOIN #50%"});
    // A script's line keeps every percent sign.
    Run("/join #50%%", "", "!script");
    // The third argument of Run is the caller's nick, and "!script" there is what makes this a
    // script's line. The same text with an empty nick has just given "#50%".
    EXPECT_EQ(network.lines, Lines{"JOIN #50%%"});
    // A line of many more words than a list of fixed size holds loses none of them.
    std::string text;
    // Gives 1890 characters: 10 words of 3, 90 of 4 and 300 of 5, each counted with its blank.
    // That is far beyond the 512 bytes an IRC line may take, so the message has to be split.
    for (int i = 0; i < 400; ++i)
        text += "w" + std::to_string(i) + " ";
    // They go out as lines that the server relays whole, split at blanks.
    Run(("/msg #a " + text).c_str());
    ASSERT_GT(network.lines.size(), 1u);
    std::string rejoined;
    for (const std::string& line : network.lines) {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix: each piece must be a complete message to the channel in its own right.
        ASSERT_EQ(line.rfind("PRIVMSG #a :", 0), 0u) << line;
        // "PRIVMSG #a :" is 12 characters long, so the rest is the text of this piece. The split
        // uses up the blank it falls on, and one is put back between pieces.
        rejoined += (rejoined.empty() ? "" : " ") + line.substr(12);
    }
    // The original text ends in a blank, so equality also shows that the last piece kept it, and
    // that no word was lost, doubled or cut.
    EXPECT_EQ(rejoined, text);
}

// Blanks alone at the end of a line are no text: away with them is back, and a message, notice,
// kick or part carries no blank text. Text around blanks keeps them.
TEST_F(CommandsTest, ATextArgumentOfBlanksAloneIsEmpty)
{
    // One blank after the command or the previous argument is the separator, and the rest is the
    // text. "/away  x " therefore yields " x " with both blanks kept, while "/away  " leaves a
    // single blank, which counts as empty and sends the bare AWAY that ends an absence. For a
    // message, empty text doesn't stop the line; it goes out with nothing after the colon.
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"/away  ", "AWAY"},
        {"/away    ", "AWAY"},
        {"/msg #a   ", "PRIVMSG #a :"},
        {"/msg bob  ", "PRIVMSG bob :"},
        {"/notice #a   ", "NOTICE #a :"},
        {"/notice bob  ", "NOTICE bob :"},
        {"/kick #a bob   ", "KICK #a bob :"},
        {"/part #a  ", "PART #a :"},
        {"/away  x ", "AWAY : x "},
        {"/msg #a  hi  ", "PRIVMSG #a : hi  "},
    };
    for (const auto& c : cases) {
        Run(c.typed, "#a");
        // The quotes around the typed line make trailing blanks visible in a failure message,
        // where the cases would otherwise look alike.
        EXPECT_EQ(network.lines, Lines{c.sent}) << '"' << c.typed << '"';
    }
}

TEST_F(CommandsTest, TheMessageCaptureTakesTheTextInsteadOfTheEcho)
{
    // A value of "!" means that somebody is waiting for the text of the next message. The message
    // then replaces it with its own text and shows nothing.
    g_sentMessageText = "!";
    EXPECT_TRUE(Run("/msg #a hello there", "#a").empty());
    EXPECT_EQ(g_sentMessageText, "hello there");
    // CTCP stores its parameters whether or not a window waits.
    g_sentMessageText = "!";
    // VERSION has no parameters, so the capture ends up empty, and the echo is still held back
    // because "!" was set when the line ran.
    EXPECT_TRUE(Run("/ctcp bob VERSION").empty());
    EXPECT_EQ(g_sentMessageText, "");
    // Depends on the previous step having left the capture empty: with nobody waiting the echo
    // returns, yet the parameter is stored all the same.
    EXPECT_EQ(Run("/ctcp bob CLIENTINFO x"), Lines{"-> bob: [CLIENTINFO] x"});
    EXPECT_EQ(g_sentMessageText, "x");
    // Notices leave it alone.
    g_sentMessageText = "!";
    // The mark must survive a notice, so that a waiting caller still gets the next real message.
    Run("/notice bob hi");
    EXPECT_EQ(g_sentMessageText, "!");
}

TEST_F(CommandsTest, ServerRefusesPortsOutsideTheRange)
{
    // The first number is just too large for a port. The second, with twenty digits, doesn't fit
    // in 64 bits either, so a conversion that overflows must also end in a refusal and not wrap
    // round to some port that looks valid.
    for (const char* line : {"/server irc.example 70000", "/server irc.example 99999999999999999999"}) {
        const Lines shown = Run(line);
        ASSERT_EQ(shown.size(), 1u) << line;
        EXPECT_NE(shown[0].find("is not a port: ports run from 1 to 65535."), std::string::npos) << shown[0];
        EXPECT_TRUE(network.lines.empty());
    }
}

TEST_F(CommandsTest, CommandsWaitingForTheirPartOfTheClientSaySoPlainly)
{
    // The fixture gives g_notify no list, unlike the later notify test, and in that state the
    // command has to answer with a message and do no more.
    for (const char* line : {"/notify bob"}) {
        const Lines shown = Run(line);
        ASSERT_EQ(shown.size(), 1u) << line;
        EXPECT_NE(shown[0].find("command is not available in this version yet."), std::string::npos) << shown[0];
        EXPECT_TRUE(network.lines.empty()) << line;
    }
}

TEST_F(CommandsTest, DnsLooksNamesAndAddressesUp)
{
    EXPECT_EQ(Run("/dns localhost"), Lines{"- localhost resolves to 127.0.0.1"});
    const Lines back = Run("/dns 127.0.0.1");
    ASSERT_EQ(back.size(), 1u);
    // The name found for the loopback address differs between machines, so only the fixed
    // beginning of the answer is compared.
    EXPECT_EQ(back[0].rfind("- 127.0.0.1 resolves to ", 0), 0u) << back[0];
    // The top-level name "invalid" is reserved and never assigned, so this lookup fails on any
    // properly configured network.
    EXPECT_EQ(Run("/dns no-such-host.invalid"), Lines{"! Could not resolve no-such-host.invalid."});
    // Nothing to look up.
    const Lines blank = Run("/dns   ");
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_NE(blank[0].find("received incorrect parameters"), std::string::npos);
    EXPECT_TRUE(network.lines.empty());
}

TEST_F(CommandsTest, TelnetRefusesBadAddressesAndPorts)
{
    // Three groups of digits and dots are judged as a malformed address and not tried as a host
    // name, hence a different message from the unknown host further down. The middle line has a
    // good address and fails on its port alone.
    EXPECT_EQ(Run("/telnet 10.0.1"), Lines{"! Not a valid IP address."});
    EXPECT_EQ(Run("/telnet 10.0.0.1 70000"), Lines{"! 70000 is not a port: ports run from 1 to 65535."});
    EXPECT_EQ(Run("/telnet no-such-host.invalid"), Lines{"! Could not resolve no-such-host.invalid."});
}

TEST_F(CommandsTest, ASoundThatCannotPlayIsSaidAndNotSent)
{
    EXPECT_EQ(Run("/PlaySound missing.wav"), Lines{"- You don't have missing.wav [or sound is off]."});
    // The words are the target #a, the sound "missing" and the text "hello". The name is reported
    // as typed, with no extension added.
    EXPECT_EQ(Run("/Sound #a missing hello"), Lines{"- You don't have missing [or sound is off]."});
    // Run clears the record each time, so this speaks for /Sound, the one of the two that has a
    // target to send to: the channel must not hear of a sound that can't be played.
    EXPECT_TRUE(network.lines.empty());
}

TEST_F(CommandsTest, AWordNoTableKnowsIsReportedOnce)
{
    // The two insertions leave the order empty, built-in, empty. An unknown word is then sought in
    // three groups but may be reported once, after all have failed, and not once for each group.
    // From here on Group() returns the empty group in front.
    m_processor.InsertGroup(new CommandGroup, 1);
    m_processor.InsertGroup(new CommandGroup, 0);
    EXPECT_EQ(Run("/frobnicate"), Lines{"! Couldn't find a frobnicate command."});
    // The empty table in front does not stop the built-in one behind it.
    Run("/whois bob");
    EXPECT_EQ(network.lines, Lines{"WHOIS bob"});
}

TEST_F(CommandsTest, EasterEggShowsItsHelpHere)
{
    // The command takes no arguments, so nothing typed can be wrong; it prints the usage line
    // itself, with its help text as the explanation.
    EXPECT_EQ(Run("/EasterEgg"),
              Lines{Usage("EasterEgg", "(requires 16-bit colour display, switch mode to that first)")});
}

}  // namespace

namespace {

TEST_F(CommandsTest, NotifyChangesTheUsersEntriesAndKeepsTheServicesWatcher)
{
    Notify list;
    // Points the global at a local object, so it must be reset before this function returns. The
    // checks in the loop below are EXPECTs, which carry on after a failure and so always reach the
    // reset.
    g_notify = &list;
    // Each case works on the list the previous ones left, so their order matters. Bob is added,
    // then found again as bob, since case is ignored. "-BOB" removes that entry, after which
    // "-bob" finds nothing. The answers repeat the nick as typed, not as stored. The services
    // entry is present from the start without having been added here.
    const Case cases[] = {
        {"/notify Bob", "", "", {}, {"- Nickname Bob added to notify list."}},
        {"/notify bob", "", "", {}, {"- Nickname bob is already on notify list."}},
        {"/notify carol", "", "", {}, {"- Nickname carol added to notify list."}},
        // The hidden services entry is neither removed nor listed twice.
        {"/notify -nickserv", "", "", {}, {"- Nickname nickserv is not on notify list."}},
        {"/notify NickServ", "", "", {}, {"- Nickname NickServ is already on notify list."}},
        {"/notify -BOB", "", "", {}, {"- Nickname BOB removed from notify list."}},
        {"/notify -bob", "", "", {}, {"- Nickname bob is not on notify list."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line, c.channel, c.nick), c.shown) << c.line;
        EXPECT_TRUE(network.lines.empty()) << c.line;
    }
    // Comes before the ASSERT that follows, because a failing ASSERT leaves the function at once
    // and would leave the global pointing at a destroyed list.
    g_notify = nullptr;
    // Bob came and went, so the services entry remains in front, with carol moved up behind it.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetNick(0), Notify::ServicesNick);
    EXPECT_EQ(list.GetNick(1), "carol");
}

}  // namespace

namespace {

// A script passes its arguments as the components of one value; an empty mask from a script
// (a variable that held nothing) would widen to a ban on everyone.
TEST_F(CommandsTest, AScriptsEmptyBanMaskIsRefused)
{
    // The filled mask is the control: it shows that the same call does send when the mask holds
    // something, so the silence for the empty one is due to the mask and not to badly built
    // arguments.
    for (const char* mask : {"", "bob"}) {
        CVariable args[2];
        // The first value carries channel and mask as two components, and the second is an empty
        // text. This way an empty mask can arrive as an argument of its own, which a typed line
        // can't express, since blanks there are no argument.
        args[0].AddString("#a");
        args[0].AddString(mask);
        args[1].SetText("");
        CVariable result;
        RecordingSink sink;
        // This test goes round Run, so it has to clear the record itself; otherwise lines from an
        // earlier pass would count.
        network.lines.clear();
        // Takes the word without its slash and the arguments already separated, so no line is
        // parsed. The caller's channel and nick are empty and can't fill in for the missing mask.
        m_processor.Dispatch("ban", args, "", "", &sink, &result);
        if (*mask) {
            EXPECT_EQ(network.lines, Lines{"MODE #a +b bob!*@*"});
            continue;
        }
        // The text after << is evaluated only when the check fails, and then there is at least one
        // line, so reading the first one is in range.
        EXPECT_TRUE(network.lines.empty()) << network.lines[0];
        ASSERT_EQ(sink.lines.size(), 1u);
        EXPECT_NE(sink.lines[0].find("received incorrect parameters"), std::string::npos);
    }
}

}  // namespace
