// Server lines, as any peer can shape them, through the parser, the message
// kinds (CTCP and DCC offers included), the script export and the
// notification tree's filters. Nothing may crash, leak or open a box.
#include "irc/IRCMessage.h"
#include "irc/IRCNotifyList.h"
#include "irc/MessageTree.h"
#include "display/headless/HeadlessDisplay.h"
#include "script/SystemVariables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

IRCNotifyList* g_tree = nullptr;

// Requests of every filter kind; their targets are no windows, so delivery
// matches them all and then skips them.
void Subscribe(DWORD type, int flags, const char* mask, const char* channel, const char* text, int numeric)
{
    IRCNotifyRequest r(type, nullptr, flags, 0);
    r.m_mask.Parse(mask);
    r.m_channel = channel;
    r.m_text = text;
    r.m_numeric = numeric;
    g_tree->AddRequest(r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from server input: %s\n", box.text.c_str());
            std::abort();
        });
    }
    g_systemVariables = new SystemVariables;
    g_tree = new IRCNotifyList;
    BuildMessageTree(*g_tree);
    using R = IRCNotifyRequest;
    Subscribe(0, R::matchSender, "*a*!*@*.*", "", "", 0);
    Subscribe(0, R::matchChannel, "", "#a", "", 0);
    Subscribe(0, R::matchText, "", "", "VERSION", 0);
    Subscribe(0x6, R::matchNumeric | R::matchChannel, "", "#a", "", 353);
    Subscribe(0x201, R::matchText | R::matchSender, "*!*@*", "", "DCC", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CIRCMessage base;
    base.m_raw = CString(std::string_view(reinterpret_cast<const char*>(data), size));
    CIRCMessage* m = base.Classify();
    if (m == nullptr)
        return 0;
    m->SetScriptVariables();
    g_systemVariables->SetStringByName("sSysText", "changed");
    m->GetScriptVariables();
    IRCNotifyList::DeliverNext(g_tree->CollectTargets(*m), m);
    return 0;
}
