// kestrin-uninstall: removes an installation of Kestrin. The uninstall entry names it with
// the folder, the settings and the menu entry as its arguments; run with none, it takes them
// from that entry.
#include "Desktop.h"
#include "Uninstall.h"

#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class CUninstallApp : public CWinApp {
public:
    CUninstallApp(std::string arguments) : CWinApp("Kestrin uninstall"), m_arguments(std::move(arguments)) {}

    BOOL InitInstance() override
    {
        if (m_arguments.empty())
            m_arguments = Uninstall::FromStore();
        Uninstall uninstall;
        if (!uninstall.Parse(m_arguments)) {
            ::MessageBox(nullptr,
                         "No installation of Kestrin was found to uninstall.\n\nIf its folder is still there, you "
                         "can delete it yourself.",
                         "Uninstall Kestrin", MB_OK | MB_ICONWARNING);
            m_code = 1;
            return FALSE;
        }
        m_code = uninstall.Run(nullptr);
        if (m_code != 0) {
            std::string text = "Some of Kestrin's files could not be removed:\n";
            for (const std::string& error : uninstall.Errors())
                text += "\n" + error;
            ::MessageBox(nullptr, text.c_str(), "Uninstall Kestrin", MB_OK | MB_ICONWARNING);
        } else {
            std::printf("Kestrin was removed from %s.\n", uninstall.Folder().c_str());
        }
        return FALSE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_code;
    }

private:
    std::string m_arguments;
    int m_code = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (!HasDesktop("kestrin-uninstall"))
        return 1;
    // The entry's arguments are one text that may hold blanks (the folder's); the shell split it.
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += (i > 1 ? " " : "") + std::string(argv[i]);
    CUninstallApp app(arguments);
    return AfxWinMain(argc, argv);
}
