// Xlib's compose table, half a megabyte of text, is read each time the input method opens: on
// every start, before the first window. Kestrin lets Xlib keep a parsed copy in a folder of the
// user's cache, private to the user, and a later start maps that instead. Xlib keeps none for root,
// so as root the program runs as an ordinary user (nobody) here.
#include "display/sdl/SdlDisplay.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

// The regular files in the folder; none when it is not there.
int FilesIn(const std::string& folder)
{
    std::error_code error;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files += entry.is_regular_file();
    return files;
}

TEST(ComposeCacheTest, AUsersStartLeavesAParsedComposeTableInAFolderOfTheirOwn)
{
    XvfbServer x;
    ASSERT_TRUE(x.Start());
    TempDir home;
    const uid_t user = getuid() == 0 ? kNobody : getuid();
    const gid_t group = getuid() == 0 ? kNobody : getgid();
    ASSERT_EQ(chown(home.Path().c_str(), user, group), 0);
    const std::string folder = home / ".cache/kestrin/compose";

    std::vector<std::string> settings = {"HOME=" + home.Path(), "KESTRIN_HOME=" + home.Path(),
                                         "KESTRIN_CONFIG_DIR=" + (home / "config"), "DISPLAY=" + x.Name(),
                                         "KESTRIN_DISPLAY=sdl", "KESTRIN_AUDIO=null", "PATH=/usr/bin:/bin"};
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>("kestrin"), nullptr};
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0))
            _exit(126);
        // A build in a folder closed to other users (root's home) cannot be run as one.
        if (access(KESTRIN_PROGRAM, X_OK) != 0)
            _exit(125);
        execve(KESTRIN_PROGRAM, arguments, environment.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    bool ended = false;
    while (FilesIn(folder) == 0 && std::chrono::steady_clock::now() < deadline && !ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ended = waitpid(program, &status, WNOHANG) == program;
    }
    if (!ended) {
        kill(program, SIGTERM);
        waitpid(program, &status, 0);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 125)
        GTEST_SKIP() << "the build folder is closed to user " << user;
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) >= 126) << "the program did not start";

    EXPECT_GT(FilesIn(folder), 0) << "no compose table cached in " << folder;
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, user);
}


// Runs `check` in a child process with exactly the environment given, as `user` (the test's own
// user unless it is root: then nobody, or root itself when `user` is 0). The child's exit code.
int InChild(uid_t user, const std::vector<std::string>& environment, const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        clearenv();
        for (const std::string& setting : environment)
            putenv(strdup(setting.c_str()));
        if (getuid() != user && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(126);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The folder offered: under XDG_CACHE_HOME when it is a full path, else under HOME when that is
// one, else none; never over a folder the environment names already, nor to root; made private
// to the user even when it was there, open, before; refused when it is someone else's.
TEST(ComposeCacheTest, TheFolderOfferedFollowsTheEnvironmentAndIsTheUsersAlone)
{
    const uid_t user = getuid() == 0 ? kNobody : getuid();
    struct Case {
        const char* what;
        std::vector<std::string> environment;  // "@" stands for the home folder
        const char* offered;                   // under the home folder; null for none
        const char* before = nullptr;          // a folder there before, open to all
        bool rootsBefore = false;              // and root's
    };
    const Case cases[] = {
        {"a home", {"HOME=@"}, ".cache/kestrin/compose"},
        {"a cache folder named", {"HOME=@", "XDG_CACHE_HOME=@/elsewhere"}, "elsewhere/kestrin/compose"},
        {"a relative cache folder", {"HOME=@", "XDG_CACHE_HOME=elsewhere"}, ".cache/kestrin/compose"},
        {"an empty cache folder", {"HOME=@", "XDG_CACHE_HOME="}, ".cache/kestrin/compose"},
        {"a relative home", {"HOME=home"}, nullptr},
        {"no home", {}, nullptr},
        {"a compose cache named", {"HOME=@", "XCOMPOSECACHE=/var/cache/libx11/compose"}, nullptr},
        {"the folder there, open", {"HOME=@"}, ".cache/kestrin/compose", ".cache/kestrin/compose"},
        {"the folder there, root's", {"HOME=@"}, nullptr, ".cache/kestrin/compose", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootsBefore && getuid() != 0)
            continue;
        TempDir home;
        ASSERT_EQ(chown(home.Path().c_str(), user, user), 0);
        if (c.before) {
            home.MakeFolder(c.before);
            for (std::filesystem::path p = home / c.before; p != home.Path(); p = p.parent_path()) {
                chmod(p.c_str(), 0777);
                if (!c.rootsBefore || p != home / c.before)
                    ASSERT_EQ(chown(p.c_str(), user, user), 0);
            }
        }
        std::vector<std::string> environment;
        for (std::string setting : c.environment) {
            if (const auto at = setting.find('@'); at != std::string::npos)
                setting.replace(at, 1, home.Path());
            environment.push_back(setting);
        }
        const std::string expected = c.offered ? home / c.offered : std::string();
        const char* named = nullptr;
        for (const std::string& setting : environment)
            if (setting.rfind("XCOMPOSECACHE=", 0) == 0)
                named = setting.c_str() + 14;
        const int result = InChild(user, environment, [&] {
            const std::string offered = SdlDisplay::OfferComposeCache();
            if (offered != expected)
                return 1;
            const char* variable = getenv("XCOMPOSECACHE");
            if (std::string(variable ? variable : "") != (named ? std::string(named) : offered))
                return 2;
            struct stat info {};
            if (!offered.empty() && (stat(offered.c_str(), &info) != 0 || (info.st_mode & 0777) != 0700 || info.st_uid != getuid()))
                return 3;
            return 0;
        });
        EXPECT_EQ(result, 0) << "1: another folder offered, 2: the variable wrong, 3: the folder not private";
        if (!c.before)
            EXPECT_EQ(c.offered != nullptr, std::filesystem::exists(home / ".cache") || std::filesystem::exists(home / "elsewhere"));
    }
    if (getuid() == 0) {
        TempDir home;
        EXPECT_EQ(InChild(0, {"HOME=" + home.Path()}, [] {
            return SdlDisplay::OfferComposeCache().empty() && !getenv("XCOMPOSECACHE") ? 0 : 1;
        }), 0) << "a cache offered to root";
        EXPECT_FALSE(std::filesystem::exists(home / ".cache"));
    }
}

// Once the display has started, the variable is gone: programs started from this one (a browser)
// do not inherit it; the table was cached meanwhile.
TEST(ComposeCacheTest, TheVariableIsGoneOnceTheDisplayHasStarted)
{
    XvfbServer x;
    ASSERT_TRUE(x.Start());
    TempDir home;
    const uid_t user = getuid() == 0 ? kNobody : getuid();
    ASSERT_EQ(chown(home.Path().c_str(), user, user), 0);
    const std::string folder = home / ".cache/kestrin/compose";
    const int result = InChild(user, {"HOME=" + home.Path(), "DISPLAY=" + x.Name(), "PATH=/usr/bin:/bin"}, [&] {
        std::string error;
        SdlDisplay* display = SdlDisplay::Start(&error);
        if (!display)
            return 1;
        if (getenv("XCOMPOSECACHE"))
            return 2;
        return FilesIn(folder) > 0 ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1: no display, 2: the variable left set, 3: no table cached";
}

}  // namespace
