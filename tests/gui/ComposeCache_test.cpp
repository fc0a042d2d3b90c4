// Xlib's compose table, half a megabyte of text, is read each time the input method opens: on
// every start, before the first window. Kestrin lets Xlib keep a parsed copy in a folder of the
// user's cache, private to the user, and a later start maps that instead. Xlib keeps none for root,
// so as root the program runs as an ordinary user (nobody) here.
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

}  // namespace
