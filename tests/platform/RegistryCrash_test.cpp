// A writer killed at any moment leaves a settings file that holds a complete
// state: the one before or the one after some change, never a torn file.
#include "base/Registry.h"
#include "base/RegistryFile.h"
#include "base/RegistryStore.h"
#include "support/TempConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kValues = 20;

// Value i of generation g: "g=<g> i=<i> " padded with the letter of i, then "end".
std::string Record(unsigned generation, int index)
{
    return "g=" + std::to_string(generation) + " i=" + std::to_string(index) + " " + std::string(300, char('a' + index)) +
           "end";
}

// The generation a record belongs to, or -1 when it is not a whole record of index i.
long GenerationOf(const RegistryValue& value, int index)
{
    std::string text(value.data.begin(), value.data.end());
    if (value.type != REG_SZ || text.empty() || text.back() != '\0') return -1;
    text.pop_back();
    unsigned generation = 0;
    int n = 0;
    if (std::sscanf(text.c_str(), "g=%u i=%*d %n", &generation, &n) != 1 || n == 0) return -1;
    return text == Record(generation, index) ? long(generation) : -1;
}

void WriteGeneration(HKEY key, unsigned generation)
{
    for (int i = 0; i < kValues; ++i) {
        std::string name = "Value" + std::to_string(i), text = Record(generation, i);
        RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
    }
}

[[noreturn]] void RunWriter(HKEY key, unsigned firstGeneration)
{
    // Bounded, in case the parent never gets to kill us.
    auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (unsigned generation = firstGeneration; std::chrono::steady_clock::now() < stop; ++generation) {
        WriteGeneration(key, generation);
        RegFlushKey(key);
    }
    _exit(0);
}

// The settings every test starts from: generation 0, saved.
void SaveFirstGeneration(HKEY& key)
{
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    WriteGeneration(key, 0);
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(RegistryCrash, KilledWriterLeavesAWholeFile)
{
    TempConfig config;
    HKEY key = nullptr;
    ASSERT_NO_FATAL_FAILURE(SaveFirstGeneration(key));

    std::mt19937 random(std::random_device{}());
    long lastNewest = 0, lastOldest = 0;
    for (int round = 0; round < 100; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(key, unsigned(lastNewest) + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        RegistryFile::Options options;
        options.onlyRoot = 1;
        RegistryFile::Result parsed = RegistryFile::Parse(ReadText(config.CurrentUserFile()), options);
        ASSERT_TRUE(parsed.errors.empty()) << "round " << round << ", line " << parsed.errors[0].line << ": "
                                           << parsed.errors[0].reason;
        std::shared_ptr<RegistryKey> crash = parsed.roots[1]->FindSubKey("Software");
        ASSERT_TRUE(crash && (crash = crash->FindSubKey("Crash"))) << "round " << round;
        ASSERT_EQ(crash->Values().size(), std::size_t(kValues)) << "round " << round;
        // A snapshot taken between two writes of one generation holds a newer
        // prefix; anything else is a torn or mixed file.
        std::vector<long> generations;
        for (int i = 0; i < kValues; ++i) {
            generations.push_back(GenerationOf(crash->Values()[i], i));
            ASSERT_GE(generations.back(), 0) << "round " << round << ", value " << i;
        }
        long newest = generations.front(), oldest = generations.back();
        for (long generation : generations) ASSERT_TRUE(generation == newest || generation == oldest);
        ASSERT_TRUE(newest == oldest || newest == oldest + 1) << "round " << round;
        ASSERT_GE(oldest, lastOldest) << "a later kill never brings back older settings";
        ASSERT_GE(newest, lastNewest) << "a later kill never brings back older settings";
        lastOldest = oldest;
        lastNewest = newest;

        // The next writer starts from what is on disk, as the next run would;
        // a leftover temporary file does not disturb loading.
        testing::internal::CaptureStderr();
        RegistryStore::ResetForTests();
        ASSERT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    }
    std::printf("reached generation %ld\n", lastNewest);
}

namespace {

// A file of the user's named like a temporary file, which no start may remove.
const char* const kUsersFile = ".HKEY_CURRENT_USER.reg.my-tmp";

std::vector<std::string> Temporaries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".HKEY_CURRENT_USER.reg.", 0) == 0 && name != kUsersFile) names.push_back(name);
    }
    return names;
}

// Starts a writer and waits until it has a temporary file, then stops it there with `signal`;
// false when the writer was never caught with its temporary (it may put it in place between our
// look and the signal, so this is tried again with a new writer).
bool CatchWriterMidSave(HKEY key, const std::string& folder, int signal, pid_t& writer)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        writer = fork();
        if (writer < 0) return false;
        if (writer == 0) RunWriter(key, 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Temporaries(folder).empty() && std::chrono::steady_clock::now() < deadline) {
        }
        kill(writer, signal);
        if (signal == SIGKILL) waitpid(writer, nullptr, 0);
        if (!Temporaries(folder).empty()) return true;
        if (signal != SIGKILL) {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
    }
    return false;
}

}  // namespace

TEST(RegistryCrash, AStartRemovesTheTemporaryFilesOfKilledSavesOnly)
{
    TempConfig config;
    HKEY key = nullptr;
    ASSERT_NO_FATAL_FAILURE(SaveFirstGeneration(key));
    const std::string usersFile = config.Folder() + "/" + kUsersFile;
    std::ofstream(usersFile) << "the user's";

    // Killed in the middle of its save, a writer leaves its temporary file; the next start of
    // the program removes it.
    pid_t writer = 0;
    ASSERT_TRUE(CatchWriterMidSave(key, config.Folder(), SIGKILL, writer));
    RegistryStore::ResetForTests();
    EXPECT_EQ(Temporaries(config.Folder()), std::vector<std::string>{});
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);

    // A writer that still runs (stopped half way here) keeps its temporary through a start.
    ASSERT_TRUE(CatchWriterMidSave(key, config.Folder(), SIGSTOP, writer));
    const std::vector<std::string> live = Temporaries(config.Folder());
    RegistryStore::ResetForTests();
    EXPECT_EQ(Temporaries(config.Folder()), live);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Crash", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the settings are read all the same";
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    RegistryStore::ResetForTests();
    EXPECT_EQ(Temporaries(config.Folder()), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists(usersFile));
}
