// Whatever the bots (or anyone posing as them) and the server send to the services windows'
// pages while they wait: ChanServ's page during INFO, the ban list, the AOP and AKICK lists and
// the nick pages, each open in a sheet of its own and fed through the network control. Nothing
// may crash or open a box, and no list grows past its bound. Every input opens its own pages, so
// that what one input left cannot hide another's fault: the runs are few.
// Label: dialogs
// Runs: 400
#include "core/GlobalState.h"
#include "core/NetworkControl.h"
#include "dialogs/ChanInfoAKICKs.h"
#include "dialogs/ChanInfoAOPs.h"
#include "dialogs/ChanInfoBans.h"
#include "dialogs/ChanInfoMain.h"
#include "dialogs/NickInfoNickserv.h"
#include "dialogs/NickInfoUserinfo.h"
#include "dialogs/NickInfoWhois.h"
#include "display/headless/HeadlessDisplay.h"
#include "ui/ListBox.h"
#include "ui/PropertySheet.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define SERVICES_PAGES_LSAN 1
#endif
#endif

namespace {

// The forms a line of the input takes, chosen by its first byte.
const char* const kPrefixes[] = {
    ":ChanServ!services@services.dal.net NOTICE me :",
    ":NickServ!services@services.dal.net NOTICE me :",
    ":irc.test ",
    ":ChanServ!services@elsewhere.example NOTICE me :",
    "",
};

void CheckBound(CPropertyPage& page, int id, int bound)
{
    const HWND list = page.m_hWnd ? ::GetDlgItem(page.m_hWnd, id) : nullptr;
    if (list && ::SendMessage(list, LB_GETCOUNT, 0, 0) > bound) {
        std::fprintf(stderr, "a list grew past %d entries\n", bound);
        std::abort();
    }
}

// The pages open in their sheets, fed the input line by line, checked and closed.
void Run(const std::string& input)
{
    // The sheets outlive their pages.
    std::vector<std::unique_ptr<CPropertySheet>> sheets;
    CChanInfoMain main("#c", nullptr);
    CChanInfoBans bans("#c", true);
    CChanInfoAOPs aops("#c", true);
    CChanInfoAKICKs akicks("#c", true);
    CNickInfoWhois whois("nick");
    CNickInfoNickserv nickserv("nick");
    CNickInfoUserinfo more("nick");
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&main), static_cast<CPropertyPage*>(&bans),
                                static_cast<CPropertyPage*>(&aops), static_cast<CPropertyPage*>(&akicks),
                                static_cast<CPropertyPage*>(&whois), static_cast<CPropertyPage*>(&nickserv),
                                static_cast<CPropertyPage*>(&more)}) {
        sheets.push_back(std::make_unique<CPropertySheet>("Services"));
        sheets.back()->AddPage(page);
        // Hidden: nothing is painted, and the pages wait all the same.
        if (!sheets.back()->Create(nullptr, WS_POPUP | WS_CAPTION))
            std::abort();
    }
    for (std::size_t at = 0; at < input.size();) {
        std::size_t end = input.find('\n', at);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        const char* prefix = kPrefixes[std::size_t(uint8_t(line[0])) % std::size(kPrefixes)];
        g_networkControl->HandleLine(CString(prefix + line.substr(1)));
    }
    CheckBound(aops, aops.ListId(), CChanInfoAccessList::kMaxEntries);
    CheckBound(akicks, akicks.ListId(), CChanInfoAccessList::kMaxEntries);
    CheckBound(bans, CChanInfoBans::kList, CChanInfoBans::kMaxBans);
    for (auto& sheet : sheets)
        sheet->DestroyWindow();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("KESTRIN_DISPLAY", "headless", 1);
    if (HeadlessDisplay* display = HeadlessDisplay::Active()) {
        display->SetUnexpectedBoxHandler([](const HeadlessBox& box) {
            std::fprintf(stderr, "message box from services input: %s\n", box.text.c_str());
            std::abort();
        });
    }
    new CNetworkControl;
    g_state.currentNick = "me";
    // The font library keeps what it loads the first time for the life of the process.
#ifdef SERVICES_PAGES_LSAN
    __lsan_disable();
#endif
    Run("");
#ifdef SERVICES_PAGES_LSAN
    __lsan_enable();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
