/*
 * Turns a help request into a page of the local help folder and opens it through OpenUrl.
 * HelpTopicPage looks the context id up in a fixed table and falls back to the contents page.
 * ShowHelp splits that result at the '#', builds a file URL from the path and puts the anchor back
 * behind it. If opening fails, a message box tells the user where the pages are.
 */
#include "windows/HelpTopics.h"

#include "base/Path.h"
#include "core/Utilities.h"
#include "ui/MessageBox.h"
#include "ui/Wnd.h"
#include "windows/OpenUrl.h"

namespace {

// Keeps dialog ids clear of the range 1000 to 1010. CHelpButton adds the same number to its
// dialog's id, so the two must change together.
constexpr DWORD_PTR DialogHelp = 0x20000;

struct HelpTopic {
    DWORD_PTR context;
    const char* page;
};

// The first match wins, so a context listed twice would hide its second page. The entries 1000 to
// 1010 follow the order of CHelpTypeDialog::kTopics, whose row i is requested as 1000 + i;
// reordering one list alone would open the wrong topics.
const HelpTopic kTopics[] = {
    // The help chooser's "Show Me" list.
    {1000, "showme.html"},
    {1001, "showme.html#started"},
    {1002, "showme.html#abbreviations"},
    {1003, "showme.html#hidden"},
    {1004, "showme.html#nickname"},
    {1005, "showme.html#annoying"},
    {1006, "showme.html#lag"},
    {1007, "showme.html#colours"},
    {1008, "showme.html#switching"},
    {1009, "showme.html#files"},
    {1010, "showme.html#menus"},
    // Dialogs and pages, by template.
    {DialogHelp + 138, "preferences.html#nicks"},
    {DialogHelp + 139, "preferences.html#servers"},
    {DialogHelp + 140, "preferences.html#your-info"},
    {DialogHelp + 141, "scripts.html#editor"},
    {DialogHelp + 142, "preferences.html#colours"},
    {DialogHelp + 144, "scripts.html#menus"},
    {DialogHelp + 145, "scripts.html#editor"},
    {DialogHelp + 146, "scripts.html#editor"},
    {DialogHelp + 147, "scripts.html#variables"},
    {DialogHelp + 148, "scripts.html#reactions"},
    {DialogHelp + 149, "scripts.html#modules"},
    {DialogHelp + 151, "scripts.html#modules"},
    {DialogHelp + 152, "services.html#nick-password"},
    {DialogHelp + 153, "services.html#nickserv"},
    {DialogHelp + 154, "preferences.html#nicks"},
    {DialogHelp + 161, "connecting.html#connect"},
    {DialogHelp + 162, "dcc.html#rules"},
    {DialogHelp + 166, "preferences.html#people"},
    {DialogHelp + 177, "preferences.html#people"},
    {DialogHelp + 180, "services.html#chanserv"},
    {DialogHelp + 185, "services.html#channel-register"},
    {DialogHelp + 186, "services.html#nick-info"},
    {DialogHelp + 187, "services.html#nick-info"},
    {DialogHelp + 191, "services.html#chanserv"},
    {DialogHelp + 195, "preferences.html#sounds"},
    {DialogHelp + 196, "preferences.html#misc"},
    {DialogHelp + 202, "scripts.html#modules"},
    {DialogHelp + 208, "scripts.html#aliases"},
    {DialogHelp + 210, "schemes.html#editor"},
    {DialogHelp + 211, "schemes.html#editor"},
    {DialogHelp + 212, "schemes.html#editor"},
    {DialogHelp + 213, "schemes.html#editor"},
    {DialogHelp + 214, "schemes.html#installing"},
    {DialogHelp + 219, "schemes.html#editor"},
    {DialogHelp + 221, "schemes.html#editor"},
};

CString HelpFolder()
{
    return g_programFolder + "help\\";
}

}  // namespace

CString HelpTopicPage(DWORD_PTR data, UINT command)
{
    // Data is compared with the table for HELP_CONTEXT alone; with another command its value is
    // ignored.
    if (command == HELP_CONTEXT)
        for (const HelpTopic& topic : kTopics)
            if (topic.context == data)
                return topic.page;
    return "index.html";
}

BOOL ShowHelp(DWORD_PTR data, UINT command)
{
    if (command == HELP_QUIT)
        return TRUE;
    const CString page = HelpTopicPage(data, command);
    // For "showme.html#lag" the '#' is at 11: Left(11) is the file and Mid(11) is "#lag". The
    // anchor stays out of FileUrl because it is not part of the file name. Without a '#', Find
    // gives a negative index, so the whole page name is used and the anchor is empty.
    const int hash = page.Find('#');
    const CString anchor = hash < 0 ? CString() : page.Mid(hash);
    if (OpenUrl(FileUrl(HelpFolder() + page.Left(hash < 0 ? page.GetLength() : hash)) + anchor))
        return TRUE;
    CWnd* main = AfxGetMainWnd();
    // Without a main window the box is shown with no owner.
    MessageBox(main ? main->GetSafeHwnd() : nullptr,
               "There was a problem opening the help.\n\nCheck your web browser is set up correctly. The help "
               "pages are in the folder " + MapPath(HelpFolder()) + ", where you can open them yourself.",
               "URL Error", MB_OK | MB_ICONWARNING);
    return FALSE;
}

CString ProductPage()
{
    return HelpFolder() + "kestrin.html";
}
