// A scheme save that fails part-way, in a child process: past a file-size limit, or killed
// while it writes. The old scheme file stays whole and loadable under its name.
#include "schemes/Scheme.h"
#include "schemes/SchemeEdits.h"
#include "schemes/SchemeImage.h"
#include "support/TempDir.h"
#include "windows/AlphaImage.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A scheme whose file is large: a picture of noise, which does not compress.
void AddNoise(CScheme& scheme, int side)
{
    SchemeEdits::AddDrawable(scheme, SchemeEdits::Image);
    AlphaImage noise(side, side);
    unsigned state = 12345;
    for (int i = 0; i < side * side * 4; ++i) {
        state = state * 1103515245u + 12345u;
        noise.GetBits()[i] = BYTE(state >> 16);
    }
    ASSERT_TRUE(SchemeEdits::SetPicture(scheme, 0, noise, nullptr));
}

class SchemeSaveFailure : public ::testing::Test {
protected:
    SchemeSaveFailure()
    {
        CScheme old;
        old.SetBackgroundColour(RGB(1, 2, 3));
        old.Save(Path().c_str());
    }
    std::string Path() const { return m_dir / "kept.KestrinScheme"; }
    void ExpectOldFileWhole() const
    {
        try {
            CScheme loaded(Path().c_str());
            EXPECT_EQ(loaded.GetBackgroundColour(), RGB(1, 2, 3));
            EXPECT_EQ(loaded.GetItemCount(), 0);
        } catch (const CString& reason) {
            ADD_FAILURE() << "the old file no longer loads: " << reason.c_str();
        }
    }

    TempDir m_dir;
};

TEST_F(SchemeSaveFailure, AFileSizeLimitKeepsTheOldFileAndNoTemporaryOne)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        CScheme big;
        AddNoise(big, 256);  // 256 KB of pixels
        try {
            big.Save(Path().c_str());
        } catch (const CString&) {
            _exit(0);  // the failure is seen
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a save past the limit was reported as done";
    ExpectOldFileWhole();
    EXPECT_EQ(m_dir.List(), std::vector<std::string>{"kept.KestrinScheme"});
}

TEST_F(SchemeSaveFailure, AWriterKilledMidwayLeavesTheOldFileLoadable)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        CScheme big;
        AddNoise(big, 1024);  // 4 MB of pixels: each save takes a while
        for (;;)
            big.Save(Path().c_str());
    }
    // Killed as soon as its temporary file is there.
    bool writing = false;
    for (int i = 0; i < 6000 && !writing; ++i) {
        writing = m_dir.List().size() > 1;
        if (!writing)
            usleep(1000);
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(writing) << "the child never began to write";
    // Whatever the child got to, the name holds a whole scheme: the old one or the new.
    try {
        CScheme loaded(Path().c_str());
        EXPECT_TRUE(loaded.GetItemCount() == 0 || loaded.GetItemCount() == 1);
    } catch (const CString& reason) {
        ADD_FAILURE() << "the file no longer loads: " << reason.c_str();
    }
}

}  // namespace
