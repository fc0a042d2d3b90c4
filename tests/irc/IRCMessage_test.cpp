// Raw server lines through parsing and classification: the kind, its type
// code and the fields it exports to scripts.
#include "irc/ColourCodes.h"
#include "core/CurrentOutput.h"
#include "irc/IRCMessage.h"
#include "core/RecentSenders.h"
#include "irc/imCTCPMessage.h"
#include "irc/imDCCOffer.h"
#include "irc/imNormalPM.h"
#include "irc/imServerNumeric.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "windows/CellText.h"
#include "script/SystemVariables.h"
#include "support/HeadlessBoxes.h"
#include "support/TempConfig.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test gets a fresh system-variables table and sees what reaches the output pane.
class MessageTest : public ::testing::Test {
protected:
    // Both globals are pointed at members of this fixture. Classify reports lines it can't place
    // through the output observer, which is how the tests see them in m_output.
    void SetUp() override
    {
        g_systemVariables = &m_variables;
        SetCurrentOutputObserver([this](const CString& text) { m_output.push_back(text); });
    }
    void TearDown() override
    {
        // The observer holds this fixture's address and g_systemVariables that of a member, so
        // both must be cleared before the fixture is destroyed, or the next output would reach a
        // dead object.
        SetCurrentOutputObserver(nullptr);
        g_systemVariables = nullptr;
    }

    // The base object needs only the raw line; Classify does the parsing itself. It returns a new
    // object of the matching kind, or null when no kind claims the line, and the caller owns the
    // result. That object outlives the local base, so it can't refer back to it.
    static std::unique_ptr<CIRCMessage> Classify(const char* raw)
    {
        CIRCMessage base;
        base.m_raw = raw;
        return std::unique_ptr<CIRCMessage>(base.Classify());
    }

    // The exported value of a variable, integers as decimal text.
    CString Exported(const char* name)
    {
        CVariable* value = nullptr;
        int access = 0;
        // The order of the tests matters: value is followed only after GetVariable has succeeded,
        // and the component type below is asked for only when there is a first component.
        if (!m_variables.GetVariable(m_variables.FindIndex(name), &value, &access) || value->GetCount() == 0)
            return "<missing>";
        // Integers lose leading zeros on the way, so the reply 001 is expected as "1" in the
        // tables.
        if (value->GetComponentType(0) == kindInteger) {
            CString s;
            s.Format("%i", value->GetInteger());
            return s;
        }
        return value->GetString();
    }

    // Server input never opens a box: any box fails the test.
    HeadlessBoxes m_boxes;
    SystemVariables m_variables;
    std::vector<CString> m_output;
};

// ---------------------------------------------------------------- parsing

struct ParseCase {
    const char* raw;
    const char* sender;
    const char* command;
    std::vector<const char*> params;  // the middle parameters; every slot after them must be empty
    const char* text;
};

class ParseTable : public MessageTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, SplitsLine)
{
    const ParseCase& c = GetParam();
    CIRCMessage m;
    m.m_raw = c.raw;
    ASSERT_TRUE(m.Parse());
    EXPECT_EQ(m.m_sender, c.sender);
    EXPECT_EQ(m.m_command, c.command);
    EXPECT_EQ(m.m_text, c.text);
    // All slots are compared, not just the filled ones, so a value left behind the last parameter
    // fails the row.
    for (int i = 0; i < CIRCMessage::MaxParams; ++i) {
        const char* expected = i < int(c.params.size()) ? c.params[i] : "";
        EXPECT_EQ(m.m_params[i], expected) << "slot " << i;
    }
}

// Uses the same lines as SplitsLine, among them one with strings long enough for heap storage,
// where a faulty move would show differently than with short ones.
TEST_P(ParseTable, FieldsSurviveTheMoveIntoAKind)
{
    const ParseCase& c = GetParam();
    CIRCMessage m;
    m.m_raw = c.raw;
    ASSERT_TRUE(m.Parse());
    // Parse is not what these two fields are checked for. They get values that differ from a new
    // message's, so a move that forgets them is noticed.
    m.m_type = 0x20101;
    m.m_handled = 1;
    // The copy has to be taken before the move, because m's strings can't be relied on once they
    // have been moved from. It also shows that copying keeps the parsed fields.
    const CIRCMessage parsed(m);
    const CIRCMessage moved(std::move(m));
    EXPECT_EQ(moved.m_type, 0x20101);
    EXPECT_EQ(moved.m_handled, 1);
    EXPECT_EQ(moved.m_raw, c.raw);
    EXPECT_EQ(moved.m_sender, parsed.m_sender);
    EXPECT_EQ(moved.m_command, parsed.m_command);
    EXPECT_EQ(moved.m_text, parsed.m_text);
    for (int i = 0; i < CIRCMessage::MaxParams; ++i)
        EXPECT_EQ(moved.m_params[i], parsed.m_params[i]) << "slot " << i;
}

// Two spaces between parameters make an empty parameter, which is why "+o" lands in slot 2 of the
// MODE row. In the last row "me" and A to P are 17 parameters: "me" and A to M fill the 14 slots,
// N, O and P are dropped, and the text after the colon is still found. The command comes out in
// capitals whatever its case on the line.
INSTANTIATE_TEST_SUITE_P(Lines, ParseTable, ::testing::Values(
    ParseCase{":nick!user@host PRIVMSG #x :hello there", "nick!user@host", "PRIVMSG", {"#x"}, "hello there"},
    ParseCase{":old!u@h NICK newnick", "old!u@h", "NICK", {"newnick"}, ""},
    ParseCase{":irc.example.net 001 me :Welcome to IRC", "irc.example.net", "001", {"me"}, "Welcome to IRC"},
    ParseCase{":n!u@h privmsg #x :hi", "n!u@h", "PRIVMSG", {"#x"}, "hi"},
    ParseCase{":n!u@h MODE #x  +o", "n!u@h", "MODE", {"#x", "", "+o"}, ""},
    ParseCase{":n!u@h AWAY", "n!u@h", "AWAY", {}, ""},
    ParseCase{":a-rather-long-nickname!someuser@host.of.some.provider.example KICK #a-long-channel-name "
              "a-rather-long-victim :a reason long enough to live on the heap",
              "a-rather-long-nickname!someuser@host.of.some.provider.example", "KICK",
              {"#a-long-channel-name", "a-rather-long-victim"}, "a reason long enough to live on the heap"},
    ParseCase{":n!u@h PART #x :", "n!u@h", "PART", {"#x"}, ""},
    ParseCase{":n!u@h QUIT :a: b :c", "n!u@h", "QUIT", {}, "a: b :c"},
    // Colons inside the prefix and inside middle parameters are characters.
    ParseCase{":nick!u@2001:db8::1 PRIVMSG #x :hi", "nick!u@2001:db8::1", "PRIVMSG", {"#x"}, "hi"},
    ParseCase{":srv 338 me nick 2001:db8::1 12:30 :is using", "srv", "338", {"me", "nick", "2001:db8::1", "12:30"}, "is using"},
    // More than 14 middle parameters: the surplus is dropped, slot 15 stays the end mark.
    ParseCase{":srv 005 me A B C D E F G H I J K L M N O P :are supported", "srv", "005",
              {"me", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}, "are supported"}));

// A line needs a leading colon, a sender and a command. The last row differs from a double space
// between parameters, which is accepted: here the second space makes the command itself empty.
TEST_F(MessageTest, MalformedLinesDoNotParse)
{
    for (const char* raw : {"", ":", ": PRIVMSG #x :hi", ":sender-only", ":n!u@h ", "PRIVMSG #x :no prefix",
                            ":n!u@h  PRIVMSG #x"}) {
        CIRCMessage m;
        m.m_raw = raw;
        EXPECT_FALSE(m.Parse()) << raw;
    }
}

// ---------------------------------------------------------------- classification

struct KindCase {
    const char* raw;
    int type;
    // Holds only the variables worth checking for the row. An empty map still leaves the type, the
    // raw line and the empty output pane to be checked.
    std::map<std::string, std::string> exported;
};

class KindTable : public MessageTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindTable, ClassifiesAndExports)
{
    const KindCase& c = GetParam();
    std::unique_ptr<CIRCMessage> m = Classify(c.raw);
    // Has to stop the test, since the lines after it use m.
    ASSERT_NE(m, nullptr) << c.raw;
    EXPECT_EQ(m->m_type, c.type) << std::hex << m->m_type;
    EXPECT_EQ(m->m_raw, c.raw);
    m->SetScriptVariables();
    EXPECT_EQ(Exported("sSysRawMessage"), c.raw);
    for (const auto& [name, value] : c.exported)
        EXPECT_EQ(Exported(name.c_str()), value.c_str()) << name;
    // A line that a kind has claimed must not be reported as unrecognised as well.
    EXPECT_TRUE(m_output.empty());
}

// The pieces are joined as separate literals because a hex escape takes in all hex digits that
// follow it: written as one literal, the A and C of ACTION would become part of the escape. The
// argument must therefore be a string literal too.
#define CTCP(x) "\x01" x "\x01"

// A type is read from its low byte up: 0x50201 is top kind 1, its child 2, and that one's child 5.
// The target decides between variants, so "me" gives 0x10101 and "#x" gives 0x20101. The target
// "@#x" counts as a channel for plain text but as private for CTCP. DCC lines become offers, chats
// or resumes only when sent privately and complete; otherwise they stay CTCP requests. The size
// 3000000000 is exported as 2147483647, the largest value a 32-bit script integer can hold.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTable, ::testing::Values(
    KindCase{":nick!user@host PRIVMSG me :hello there", 0x10101,
             {{"sSysText", "hello there"}, {"sSysSenderNick", "nick"}, {"sSysSenderUsername", "user"},
              {"sSysSenderHostname", "host"}, {"iSysHandled", "0"}}},
    KindCase{":n!u@h PRIVMSG me :", 0x10101, {{"sSysText", ""}}},
    KindCase{":n!u@h PRIVMSG #x :hello", 0x20101, {{"sSysChannel", "#x"}, {"sSysText", "hello"}}},
    KindCase{":n!u@h PRIVMSG &local :hi", 0x20101, {{"sSysChannel", "&local"}}},
    KindCase{":n!u@h PRIVMSG @#x :ops only", 0x20101, {{"sSysChannel", "@#x"}}},
    KindCase{":n!u@2001:db8::1 PRIVMSG #x :v6", 0x20101, {{"sSysSenderHostname", "2001:db8::1"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("ACTION waves"), 0x10201, {{"sSysType", "ACTION"}, {"sSysText", "waves"}}},
    KindCase{":n!u@h PRIVMSG #x :" CTCP("ACTION waves at all"), 0x20201,
             {{"sSysType", "ACTION"}, {"sSysText", "waves at all"}, {"sSysChannel", "#x"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("VERSION"), 0x30201, {{"sSysType", "VERSION"}, {"sSysText", ""}}},
    KindCase{":n!u@h PRIVMSG me :\x01VERSION", 0x30201, {{"sSysType", "VERSION"}}},  // no closing 0x01
    KindCase{":n!u@h PRIVMSG me :\x01", 0x30201, {{"sSysType", ""}, {"sSysText", ""}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("dcc SEND f 1 2"), 0x30201, {{"sSysType", "dcc"}}},
    KindCase{":n!u@h PRIVMSG @#x :" CTCP("PING 1"), 0x30201, {{"sSysType", "PING"}}},
    KindCase{":n!u@h PRIVMSG #x :" CTCP("PING 123"), 0x40201, {{"sSysType", "PING"}, {"sSysChannel", "#x"}}},
    KindCase{":n!u@h PRIVMSG #x :" CTCP("DCC SEND f 1 2"), 0x40201, {{"sSysType", "DCC"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND file.txt 3232235777 5000 1024"), 0x50201,
             {{"sSysDCCFilename", "file.txt"}, {"sSysDCCIP", "3232235777"}, {"iSysDCCPort", "5000"},
              {"iSysDCCFilesize", "1024"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND \"my holiday.jpg\" 3232235777 40000"), 0x50201,
             {{"sSysDCCFilename", "my holiday.jpg"}, {"iSysDCCPort", "40000"}, {"iSysDCCFilesize", "0"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC send f.txt ::1 65535 7"), 0x50201,
             {{"sSysDCCIP", "::1"}, {"iSysDCCPort", "65535"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND big.iso 3232235777 5000 3000000000"), 0x50201,
             {{"iSysDCCFilesize", "2147483647"}}},
    // Port 0 asks us to listen (a passive offer): an offer all the same, which the DCC control refuses
    // with a note.
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND f.txt 3232235777 0 1"), 0x50201, {{"iSysDCCPort", "0"}}},
    // Not offers, and no box: still private CTCP requests.
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND f.txt 3232235777 70000 1"), 0x30201, {{"sSysType", "DCC"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND onlyname"), 0x30201, {}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC SEND \"unclosed name 1 2"), 0x30201, {}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC CHATX chat 1 2"), 0x30201, {}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC FOO bar"), 0x30201, {{"sSysText", "FOO bar"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC"), 0x30201, {}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC CHAT chat 3232235777 5001"), 0x70201,
             {{"sSysDCCIP", "3232235777"}, {"iSysDCCPort", "5001"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC RESUME file.txt 5000 1024"), 0x80201,
             {{"sSysDCCFilename", "file.txt"}, {"iSysDCCPort", "5000"}, {"iSysDCCPosition", "1024"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC ACCEPT file.txt 5000 2048"), 0x90201,
             {{"sSysDCCFilename", "file.txt"}, {"iSysDCCPort", "5000"}, {"iSysDCCPosition", "2048"}}},
    KindCase{":n!u@h PRIVMSG me :" CTCP("DCC RESUME file.txt 5000 -5"), 0x30201, {}},
    KindCase{":n!u@h JOIN #x", 0x102, {{"sSysChannel", "#x"}, {"sSysSenderNick", "n"}}},
    KindCase{":n!u@h JOIN :#x", 0x102, {{"sSysChannel", "#x"}}},
    KindCase{":n!u@h PART #x :bye now", 0x202, {{"sSysChannel", "#x"}, {"sSysText", "bye now"}}},
    KindCase{":n!u@h KICK #x victim :too loud", 0x302,
             {{"sSysChannel", "#x"}, {"sSysTargetNick", "victim"}, {"sSysText", "too loud"}}},
    KindCase{":n!u@h MODE #x +o bob", 0x402, {{"sSysFlags", "+o"}, {"sSysParam1", "bob"}, {"sSysParam2", ""}}},
    KindCase{":n!u@h MODE #x +ovb a b c!*@*", 0x402,
             {{"sSysFlags", "+ovb"}, {"sSysParam1", "a"}, {"sSysParam2", "b"}, {"sSysParam3", "c!*@*"}}},
    KindCase{":n!u@h NAME #x", 0x502, {{"sSysTargetNick", ""}}},
    KindCase{":n!u@h TOPIC #x :new topic", 0x602, {{"sSysText", "new topic"}}},
    KindCase{":n!u@h NOTICE me :hi there", 0x10103, {{"sSysText", "hi there"}, {"sSysSenderNick", "n"}}},
    KindCase{":n!u@h NOTICE :empty target", 0x10103, {{"sSysText", "empty target"}}},
    KindCase{":n!u@h NOTICE #x :hi all", 0x20103, {{"sSysChannel", "#x"}}},
    KindCase{":n!u@h NOTICE me :" CTCP("VERSION Foo 1.0"), 0x203, {{"sSysType", "VERSION"}, {"sSysText", "Foo 1.0"}}},
    KindCase{":old!u@h NICK newnick", 0x104, {{"sSysTargetNick", "newnick"}, {"sSysSenderNick", "old"}}},
    KindCase{":old!u@h NICK :newnick", 0x104, {{"sSysTargetNick", "newnick"}}},
    KindCase{":n!u@h QUIT :Gone home", 0x204, {{"sSysText", "Gone home"}}},
    KindCase{":me MODE me :+i", 0x304, {{"sSysFlags", "+i"}}},
    KindCase{":me!u@h MODE me +w", 0x304, {{"sSysFlags", "+w"}}},
    KindCase{":n!u@h INVITE me #x", 0x5, {{"sSysChannel", "#x"}, {"sSysSenderNick", "n"}}},
    KindCase{":n!u@h INVITE me :#x", 0x5, {{"sSysChannel", "#x"}}},
    KindCase{":irc.example.net 001 me :Welcome to IRC", 0x6,
             {{"iSysNumeric", "1"}, {"sSysText", "Welcome to IRC"}, {"sSysSendingServer", "irc.example.net"},
              {"sSysParam1", ""}}},
    KindCase{":irc.example.net 353 me = #x :a b c", 0x6,
             {{"iSysNumeric", "353"}, {"sSysParam1", "="}, {"sSysParam2", "#x"}, {"sSysText", "a b c"}}},
    KindCase{":srv 338 me nick 2001:db8::1 :actually using host", 0x6,
             {{"sSysParam1", "nick"}, {"sSysParam2", "2001:db8::1"}, {"sSysText", "actually using host"}}},
    KindCase{":srv 005 me A B C D E F G H I J K L M N O P :are supported", 0x6,
             {{"sSysParam1", "A"}, {"sSysParam13", "M"}, {"sSysParam14", ""}}},
    KindCase{":irc.example.net NOTICE * :*** Looking up your hostname", 0x9,
             {{"sSysText", "*** Looking up your hostname"}}},
    KindCase{":oper!o@h KILL me :flooding", 0xA, {{"sSysText", "flooding"}, {"sSysKiller", "oper!o@h"}}},
    KindCase{":n!u@h SILENCE :+*!*@bad.example", 0xB, {{"sSysText", "+*!*@bad.example"}}},
    KindCase{":op!o@opers.example WALLOPS :maintenance", 0xC,
             {{"sSysText", "maintenance"}, {"sSysSenderNick", "op"}, {"sSysSenderUsername", "o"},
              {"sSysSenderHostname", "opers.example"}}}));

// The message keeps the size in 64 bits, while the exported script variable is capped at
// 2147483647. Code that needs the real size of a large file must take it from m_size.
TEST_F(MessageTest, OfferSizeKeepsSixtyFourBits)
{
    std::unique_ptr<CIRCMessage> m = Classify(":n!u@h PRIVMSG me :" CTCP("DCC SEND big.iso 1 5000 3000000000"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_type, C_imDCCOffer::Type);
    // The cast is unchecked and holds only because the type was asserted on the line before.
    EXPECT_EQ(static_cast<C_imDCCOffer*>(m.get())->m_size, 3000000000LL);
    // A size that is missing or no number is told apart from an empty file.
    const struct {
        // The first row is too big for 64 bits and gives -1, while 9223372036854775807 just fits
        // and is kept. A size of 0 is a real size. In the last row the extra argument after the
        // size does not disturb the port or the size.
        const char* args;
        long long size;
        int port;
    } cases[] = {
        {"DCC SEND big.iso 1 5000 99999999999999999999999", -1, 5000},
        {"DCC SEND big.iso 1 5000", -1, 5000},
        {"DCC SEND big.iso 1 5000 -5", -1, 5000},
        {"DCC SEND big.iso 1 5000 12ab", -1, 5000},
        {"DCC SEND big.iso 1 5000 0", 0, 5000},
        {"DCC SEND big.iso 1 5000 9223372036854775807", 9223372036854775807LL, 5000},
        {"DCC SEND big.iso 1 0 4096 17", 4096, 0},
    };
    for (const auto& c : cases) {
        // The joined string is a temporary that lives to the end of this statement, so the pointer
        // stays good for the whole call. Classify's result must not keep that pointer.
        m = Classify((std::string(":n!u@h PRIVMSG me :\x01") + c.args + "\x01").c_str());
        ASSERT_NE(m, nullptr) << c.args;
        ASSERT_EQ(m->m_type, C_imDCCOffer::Type) << c.args;
        EXPECT_EQ(static_cast<C_imDCCOffer*>(m.get())->m_size, c.size) << c.args;
        EXPECT_EQ(static_cast<C_imDCCOffer*>(m.get())->m_port, c.port) << c.args;
    }
}

TEST_F(MessageTest, UnrecognisedLinesGoToThePane)
{
    // Some of these lines fail in Parse, others parse but find no kind; both must end in the same
    // note. A channel needs a name after its mark, so "#" alone is refused. An empty target is
    // refused for PRIVMSG, although a NOTICE without one is accepted as private. The numbers 000
    // and 1000 are no replies.
    const char* lines[] = {
        ":n!u@h AWAY",                               // valid, but no kind claims it
        "PRIVMSG #x :no prefix",
        ":sender-only",
        "",
        ":n!u@h PRIVMSG  :empty target",             // no box for an empty target
        ":n!u@h PRIVMSG @x :at without channel",
        ":n!u@h PRIVMSG # :lone mark",
        ":n!u@h NOTICE @x :at without channel",
        ":n!u@h PRIVMSG  :" CTCP("DCC SEND f 1 2 3"),
        ":srv 1000 me :too big a number",
        ":srv 000 me :zero",
        "\x01\x01\x01",
        ",5 starts with a comma",  // must not turn into a background colour
        "42 starts with digits",
    };
    for (const char* raw : lines) {
        // The observer only appends, so the note of the line before has to go for the count of one
        // to mean anything.
        m_output.clear();
        EXPECT_EQ(Classify(raw), nullptr) << raw;
        // Stops the test when there is no note, as the next line reads the first element.
        ASSERT_EQ(m_output.size(), 1u) << raw;
        EXPECT_EQ(m_output[0], CString("- Unrecognised IRC data [") + raw + "]");
    }
}

TEST_F(MessageTest, UnrecognisedDataShowsItsFormattingCodesAsTheyCame)
{
    // The literal is broken up after its codes because "\x02bold" in one piece would take the b
    // into the hex escape.
    const std::string raw = ":n!u@h AWAY \x02" "bold\x03" "4,5colour\x1f" "under\x16" "rev\x0f" "reset\x08" "mark";
    const CellText note = CIRCMessage::UnrecognisedNote(raw.c_str());
    ASSERT_EQ(note.GetPlainText().str(), "- Unrecognised IRC data [" + raw + "]");
    // Shown, not applied: no cell after a code is bold, underlined, reversed, recoloured or marked.
    const int first = 25;
    // The fixed start of the note, up to and including the bracket, is 25 characters long, so cell
    // 25 shows the first raw character. Styles are checked over the whole note, colours only
    // within the raw part, which may differ from the words around it.
    for (int i = 0; i < note.GetLength(); ++i) EXPECT_EQ(note.GetCell(i)->style, 0) << i;
    for (int i = first; i < first + int(raw.size()); ++i) EXPECT_EQ(note.GetCell(i)->colour, note.GetCell(first)->colour) << i;
}

TEST_F(MessageTest, RecentSendersGetUsersOnly)
{
    // Called for its side effect: classifying a line files its sender in g_recentSenders. The
    // returned messages are freed at once, so the list can't depend on them.
    Classify(":server.example NOTICE * :hello");
    Classify(":carol!c@carol.example PRIVMSG #x :hi");
    CString out;
    EXPECT_TRUE(g_recentSenders.FindByNick("carol", out));
    EXPECT_EQ(out, "carol!c@carol.example");
    // The list is global and the fixture does not empty it. This check holds only as long as no
    // other test files a user by that nick.
    EXPECT_FALSE(g_recentSenders.FindByNick("server.example", out));
}

// Follows the full round a script takes: the fields are exported, the script writes the variable,
// and GetScriptVariables brings the change back into the message that later subscribers receive.
TEST_F(MessageTest, ScriptChangesTheTextForLaterSubscribers)
{
    std::unique_ptr<CIRCMessage> m = Classify(":n!u@h PRIVMSG #x :original");
    ASSERT_NE(m, nullptr);
    m->SetScriptVariables();
    m_variables.SetStringByName("sSysText", "changed by a script");
    m->GetScriptVariables();
    EXPECT_EQ(static_cast<C_imNormalPM*>(m.get())->m_messageText, "changed by a script");

    // A CTCP message uses the same variable for another field: sSysText stands for the arguments
    // after the type, so "42" is replaced and PING is left as it is.
    m = Classify(":n!u@h PRIVMSG me :" CTCP("PING 42"));
    ASSERT_NE(m, nullptr);
    m->SetScriptVariables();
    m_variables.SetStringByName("sSysText", "43");
    m->GetScriptVariables();
    EXPECT_EQ(static_cast<C_imCTCPMessage*>(m.get())->m_ctcpArgs, "43");
}

TEST_F(MessageTest, HandledFlagIsExported)
{
    std::unique_ptr<CIRCMessage> m = Classify(":n!u@h JOIN #x");
    ASSERT_NE(m, nullptr);
    // The flag is read when the variables are set, so a change made after SetScriptVariables would
    // not reach the script until the next export.
    m->m_handled = 1;
    m->SetScriptVariables();
    EXPECT_EQ(Exported("iSysHandled"), "1");
}

TEST_F(MessageTest, WithoutVariablesTableNothingIsExported)
{
    // Undoes what SetUp installed. Classify, SetScriptVariables and GetScriptVariables must each
    // cope with a null table, and reading back must leave the text as it was instead of emptying
    // it.
    g_systemVariables = nullptr;
    std::unique_ptr<CIRCMessage> m = Classify(":n!u@h PRIVMSG #x :hi");
    ASSERT_NE(m, nullptr);
    m->SetScriptVariables();
    m->GetScriptVariables();
    EXPECT_EQ(static_cast<C_imNormalPM*>(m.get())->m_messageText, "hi");
}

// With the user's preferences: colours stripped from the text, and the note
// written in the user's colours 14 and 13.
class WithPreferences : public MessageTest {
protected:
    void SetUp() override
    {
        MessageTest::SetUp();
        m_app.SetRegistryKey("Orvanne");
        m_prefs = std::make_unique<CUserPrefs>();
        // Two different values, so that a mix-up of the two preference slots shows in the colours
        // of the note.
        m_prefs->m_Colour[14] = 4;
        m_prefs->m_Colour[13] = 12;
        g_state.userPrefs = m_prefs.get();
    }
    void TearDown() override
    {
        // The global pointer goes first, so that it does not point at freed preferences, and the
        // base fixture is taken down last, in the reverse order of SetUp.
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        MessageTest::TearDown();
    }

    // Members are built from top to bottom and destroyed in reverse. The temporary configuration
    // is thus in place before the application object is made, and it outlasts both that object and
    // the preferences.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    std::unique_ptr<CUserPrefs> m_prefs;
};

TEST_F(WithPreferences, NoteUsesTheUsersColours)
{
    EXPECT_EQ(Classify(":n!u@h AWAY"), nullptr);
    ASSERT_EQ(m_output.size(), 1u);
    // The observer receives plain text only. The colours are therefore checked on a second note,
    // built from the same line, after its text has been found equal to what was output.
    const CellText note = CIRCMessage::UnrecognisedNote(":n!u@h AWAY");
    EXPECT_EQ(m_output[0], note.GetPlainText());
    ASSERT_EQ(note.GetPlainText(), "- Unrecognised IRC data [:n!u@h AWAY]");
    for (int i = 0; i < note.GetLength(); ++i) {
        // The raw line is 11 characters long and fills cells 25 to 35. Cell 36 is the closing
        // bracket and has the colour of the words in front.
        const bool raw = i >= 25 && i < note.GetLength() - 1;
        EXPECT_EQ(note.GetCell(i)->colour, raw ? 12 : 4) << i;
    }
}

TEST_F(WithPreferences, StripColoursOnlyWhenChosen)
{
    // A colour number has two digits at most, so "042 apples" is colour 04 followed by the text "2
    // apples". The code without digits ends the colour and leaves no trace in the stripped text.
    const char* raw = ":n!u@h PRIVMSG #x :\x03" "04,12red\x03 and \x03" "042 apples";
    std::unique_ptr<CIRCMessage> m = Classify(raw);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_text, "\x03" "04,12red\x03 and \x03" "042 apples");
    // The preference is read while a line is classified. Changing it does not touch a message that
    // exists already, so the line is classified again.
    m_prefs->m_StripColours = 1;
    m = Classify(raw);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_text, "red and 2 apples");
    EXPECT_EQ(static_cast<C_imNormalPM*>(m.get())->m_messageText, "red and 2 apples");
    // Only the text is stripped; the raw line keeps its codes for those who want it as it was
    // received.
    EXPECT_EQ(m->m_raw, raw);
}

TEST(ColourCodes, StripReadsAtMostTwoDigitsEach)
{
    // In "123" the digits 12 are the colour and 3 is text. In "1,234" the foreground is 1, the
    // background 23, and 4 is left. A comma belongs to the code only when there is a digit on both
    // sides of it, which is why both ",x" rows keep it.
    const struct { const char* in; const char* out; } cases[] = {
        {"\x03" "4,12word", "word"},
        {"\x03" ",x", ",x"},            // a comma without a digit after it stays
        {"\x03" "4,x", ",x"},
        {"\x03" "04" "2 apples", "2 apples"},
        {"\x03" "123", "3"},
        {"\x03" "1,234", "4"},
        {"a\x03" "b\x03", "ab"},
        {"plain", "plain"},
        {"\x03", ""},
    };
    for (const auto& c : cases) {
        // The text is changed in place, so each row needs a string of its own.
        CString text = c.in;
        StripColourCodes(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

}  // namespace
