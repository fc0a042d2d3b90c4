/*
 * Serves registry calls from trees in memory, one for each root, and keeps each tree in a text
 * file of its own. A call resolves its handle to a key under m_mutex, reads or changes it, and
 * marks the root dirty; a background thread saves dirty roots once the changes settle. A save
 * rereads the file under its lock file and applies only the differences between the last saved
 * tree and the present one, so what other copies wrote survives. Where several mutexes are needed,
 * the order is m_handlerMutex, m_writeMutex, m_mutex. After the exit flush, the changing thread
 * saves by itself.
 */
#include "base/RegistryStore.h"

#include "base/FileReplacement.h"
#include "base/RegistryFile.h"
#include "base/RegistryLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Quiet time after the last change before a save starts, so that a burst of changes gives one
// write.
constexpr auto kFlushDelay = std::chrono::milliseconds(200);
// Changes that keep coming faster than the quiet time would put a save off for ever; this limits
// the wait, counted from the first unsaved change.
constexpr auto kLongestDelay = std::chrono::seconds(2);
// Holds back only the background thread after a failed save; FlushKey and FlushAll try at once.
constexpr auto kRetryDelay = std::chrono::seconds(2);
constexpr std::size_t kMaxReportedErrors = 10;
// How long a copy waits for another's save: a start-up goes on without the
// lock (and leaves the temporaries); a save fails and is tried again.
constexpr auto kLoadLockWait = std::chrono::seconds(2);
constexpr auto kSaveLockWait = std::chrono::seconds(10);

// Set once in Instance(). The exit and fork hooks take no argument and reach the store through
// this.
RegistryStore* g_store = nullptr;

// Maps 0x80000000 to root 0, 0x80000001 to 1 and 0x80000002 to 2; other values give -1 and are
// looked up as opened handles. NewHandleLocked keeps its numbers out of this range.
int PredefinedRoot(HKEY key)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value < 0x80000000u + RegistryFile::RootCount) return int(value - 0x80000000u);
    return -1;
}

// The first usable variable wins. KESTRIN_CONFIG_DIR is the folder itself, while the others get a
// subfolder: HOME=/home/u gives /home/u/.config/kestrin. A relative XDG_CONFIG_HOME is passed
// over, since it would make the folder depend on the working directory.
std::string ComputeFolder()
{
    const char* dir = std::getenv("KESTRIN_CONFIG_DIR");
    if (dir && *dir) return dir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/kestrin";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user && user->pw_dir ? user->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/kestrin";
}

std::string RootPath(const std::string& folder, int root)
{
    return folder + "/" + RegistryFile::RootName(root) + ".reg";
}

// Reads a whole file of at most RegistryFile::MaxFileSize bytes. errno-style
// code in *err on failure (EFBIG when too large).
bool ReadFile(const std::string& path, std::string& out, int& err)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        err = errno;
        if (err == 0 || S_ISDIR(info.st_mode)) err = EISDIR;
        close(fd);
        return false;
    }
    // Tested before the buffer is allocated; a file of exactly MaxFileSize bytes still passes.
    if (std::size_t(info.st_size) > RegistryFile::MaxFileSize) {
        close(fd);
        err = EFBIG;
        return false;
    }
    out.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = read(fd, out.data() + done, out.size() - done);
        // A signal interrupted the read before it got any bytes; this is no failure.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            close(fd);
            return false;
        }
        // The file became shorter after fstat. The loop ends here and the resize below cuts off
        // the part that was not filled.
        if (n == 0) break;
        done += std::size_t(n);
    }
    out.resize(done);
    close(fd);
    return true;
}

// Replaces path with text so that a crash at any moment leaves the old or the
// new file, and another copy of the program saving at the same time cannot mix
// its text into ours.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& reason)
{
    FileReplacement file;
    if (!file.BeginNative(path, 0600)) {
        // The reason is printed after the path in "cannot save the settings to ...", which is why
        // it calls the file "it".
        reason = std::string("cannot create a temporary file beside it: ") + std::strerror(file.GetErrno());
        return false;
    }
    if (!file.Write(text.data(), text.size()) || !file.Commit()) {
        reason = std::string("cannot write it: ") + std::strerror(file.GetErrno());
        return false;
    }
    return true;
}

void MakeFolder(const std::string& folder)
{
    // The settings hold passwords: a folder we make is the user's alone.
    std::error_code ec;
    // create_directories returns true only when it made something, so a folder that was already
    // there keeps its mode. With ec it does not throw; a folder that could not be made shows up
    // when the lock file in it cannot be opened.
    if (std::filesystem::create_directories(folder, ec)) chmod(folder.c_str(), 0700);
}

std::string Timestamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Prints at most kMaxReportedErrors lines: 12 errors give 10 lines and then "2 more bad lines".
void ReportDamage(const std::string& path, const std::vector<RegistryFile::Error>& errors)
{
    for (std::size_t i = 0; i < errors.size() && i < kMaxReportedErrors; ++i)
        std::fprintf(stderr, "kestrin: settings file %s, line %d: %s\n", path.c_str(), errors[i].line,
                     errors[i].reason.c_str());
    if (errors.size() > kMaxReportedErrors)
        std::fprintf(stderr, "kestrin: settings file %s: %zu more bad lines\n", path.c_str(),
                     errors.size() - kMaxReportedErrors);
}

// Keeps a damaged file for the user, under a name no later run reuses.
bool SetAside(const std::string& path)
{
    std::string aside = path + ".bad-" + Timestamp();
    // rename would silently replace an earlier file of the same name, so a second one within the
    // same second gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(aside); ++n) aside = path + ".bad-" + Timestamp() + "-" + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "kestrin: cannot keep %s as %s: %s; its settings are not saved in this run\n", path.c_str(),
                     aside.c_str(), std::strerror(errno));
        // The caller must not write path after this: the damaged text is still there and would be
        // lost.
        return false;
    }
    std::fprintf(stderr, "kestrin: kept the damaged file as %s; going on with the settings it could read\n",
                 aside.c_str());
    return true;
}

// Splits a key path into its levels; false when a level is no valid key name.
bool SplitPath(LPCTSTR subKey, std::vector<std::string_view>& levels)
{
    // No levels means the key that the path starts from.
    if (!subKey || !*subKey) return true;
    std::string_view path(subKey);
    for (;;) {
        // "A\B" gives A and B; a doubled or trailing backslash gives an empty level, which goes
        // through the same name check. The levels are views into the caller's string and must not
        // outlive it.
        std::size_t slash = path.find('\\');
        levels.push_back(path.substr(0, slash));
        if (!RegistryFile::IsValidKeyName(levels.back())) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

}  // namespace

RegistryStore& RegistryStore::Instance()
{
    // Made on first use, by one thread even if several arrive together, and never deleted, so that
    // code running late in the exit can still use it.
    static RegistryStore* store = [] {
        auto* created = new RegistryStore();
        g_store = created;
        // Exit functions run in reverse order of registration, so destructors of static objects
        // built earlier run after this one and may still change settings. AfterChange deals with
        // those.
        std::atexit(&RegistryStore::AtExit);
        pthread_atfork(&RegistryStore::BeforeFork, &RegistryStore::AfterForkParent, &RegistryStore::AfterForkChild);
        return created;
    }();
    return *store;
}

RegistryStore::RegistryStore()
{
    // No mutex is needed: no other thread can reach the object before its constructor is done.
    LoadLocked();
}

bool RegistryStore::FlushAll() { return Instance().FlushRoots(-1); }

void RegistryStore::ResetForTests()
{
    // Drops unsaved changes and every open handle, then loads as a fresh start would. m_writeMutex
    // keeps a running flush from using m_saved while it is replaced. Numbers of the dropped
    // handles are not given out again, so they fail as invalid.
    RegistryStore& store = Instance();
    std::lock_guard writeLock(store.m_writeMutex);
    std::lock_guard lock(store.m_mutex);
    for (auto& root : store.m_roots)
        if (root) root->MarkDeleted();
    store.m_handles.clear();
    store.LoadLocked();
}

void RegistryStore::LoadLocked()
{
    // Worked out again on each load, so ResetForTests picks up a changed environment.
    m_folder = ComputeFolder();
    for (int root = 0; root < RegistryFile::RootCount; ++root) LoadRootLocked(root);
}

// Leaves the root in one of three states: in step with its file, with m_saved equal to the tree;
// blocked, living in memory only for this run; or dirty with m_saved empty, so that a later flush
// carries over everything in the tree.
void RegistryStore::LoadRootLocked(int root)
{
    m_roots[root] = std::make_shared<RegistryKey>(RegistryFile::RootName(root));
    m_saved[root] = std::make_shared<RegistryKey>(RegistryFile::RootName(root));
    m_dirty[root] = m_blocked[root] = m_writeFailing[root] = false;
    std::string path = RootPath(m_folder, root);
    // While we hold the lock no writer is between making its temporary file and
    // putting it in place: the temporaries there are belong to killed writers.
    // Without a lock file nobody has saved here yet.
    RegistryLock lock;
    // Loading goes on whether or not the lock was had. Once had, it is kept until this method
    // returns and so covers the rewrite of a damaged file below.
    if (lock.Acquire(path, kLoadLockWait, false)) FileReplacement::RemoveLeftovers(path);
    std::string text;
    int err = 0;
    RegistryFile::Result parsed;
    if (!ReadFile(path, text, err)) {
        // No file yet is the normal first run: the root starts empty and unblocked, and the first
        // save makes the file.
        if (err == ENOENT) return;
        if (err != EFBIG) {
            std::fprintf(stderr, "kestrin: cannot read settings file %s: %s; its settings are not saved in this run\n",
                         path.c_str(), std::strerror(err));
            // The file exists but its contents are unknown. Blocking the root keeps a nearly empty
            // tree from being saved over it.
            m_blocked[root] = true;
            return;
        }
        parsed.errors.push_back({0, "file larger than " + std::to_string(RegistryFile::MaxFileSize) + " bytes"});
    } else {
        RegistryFile::Options options;
        options.onlyRoot = root;
        parsed = RegistryFile::Parse(text, options);
        m_roots[root] = parsed.roots[root];
    }
    if (parsed.errors.empty()) {
        // This must be a copy: if both pointers shared one tree, later changes would show in both
        // and a save would find no difference.
        m_saved[root] = m_roots[root]->Clone();
        return;
    }
    ReportDamage(path, parsed.errors);
    if (!SetAside(path)) {
        m_blocked[root] = true;
        return;
    }
    std::string reason;
    // The damaged file now has another name and nothing is left at path, so what could be read is
    // written at once instead of waiting for the next change.
    if (WriteAtomically(path, RegistryFile::Format(root, *m_roots[root]), reason)) {
        m_saved[root] = m_roots[root]->Clone();
        return;
    }
    std::fprintf(stderr, "kestrin: cannot save the settings to %s: %s\n", path.c_str(), reason.c_str());
    // m_saved is still empty here, so the next try counts the whole tree as changed. With the
    // failure already printed and marked, FlushRoots does not announce it again, but a handler set
    // later is told of it.
    m_dirty[root] = m_writeFailing[root] = true;
    m_lastFailure[root] = {path, reason};
}

// Saves the dirty roots, or just the given one when only is not negative. False when a root asked
// for is blocked, changed or not, or when a save failed; a root with nothing to save counts as
// success.
bool RegistryStore::FlushRoots(int only)
{
    // Held through the report too: a handler set to none hears nothing more of
    // a flush under way.
    std::lock_guard handlerLock(m_handlerMutex);
    std::vector<WriteFailure> failures;
    bool ok = true;
    {
        // Lets one flush run at a time, and guards m_saved, which SaveRoot reads without m_mutex.
        std::lock_guard writeLock(m_writeMutex);
        std::array<std::shared_ptr<RegistryKey>, 3> trees;
        std::string folder;
        {
            std::lock_guard lock(m_mutex);
            folder = m_folder;
            for (int root = 0; root < RegistryFile::RootCount; ++root) {
                if (only >= 0 && root != only) continue;
                if (m_blocked[root]) ok = false;
                if (!m_dirty[root] || m_blocked[root]) continue;
                // The copy lets other threads go on using the tree during the slow file work. The
                // dirty mark is cleared under the same lock: a change made during the write sets
                // it again and is saved next time, whereas clearing it afterwards would lose that
                // change.
                trees[root] = m_roots[root]->Clone();
                m_dirty[root] = false;
            }
        }
        for (int root = 0; root < RegistryFile::RootCount; ++root) {
            if (!trees[root]) continue;
            std::string reason;
            bool written = SaveRoot(folder, root, *trees[root], reason);
            // The copy that was written becomes the new base, not m_roots, which may have changed
            // meanwhile.
            if (written) m_saved[root] = std::move(trees[root]);
            std::lock_guard lock(m_mutex);
            if (written) {
                m_writeFailing[root] = false;
                continue;
            }
            ok = false;
            m_lastFailure[root] = {RootPath(folder, root), reason};
            // Only the step from working to failing is announced; the retries stay silent until a
            // save succeeds.
            if (!m_writeFailing[root]) {
                std::fprintf(stderr, "kestrin: cannot save the settings to %s: %s\n",
                             m_lastFailure[root].path.c_str(), reason.c_str());
                failures.push_back(m_lastFailure[root]);
            }
            m_writeFailing[root] = true;
            // m_saved was left as it was, so the next try again covers all changes since the last
            // good save.
            m_dirty[root] = true;
            m_retryAt = Clock::now() + kRetryDelay;
        }
    }
    // The two inner mutexes are free by now, so a handler may call the store. m_handlerMutex is
    // still held and Report locks it again, which is why it has to be recursive.
    Report(failures);
    return ok;
}

// Merges three trees: m_saved as the common base, tree as our side and the file as the other. With
// base A=1, B=1, our A=2, B=1 and a file that says A=1, B=5, the result is A=2, B=5. The caller
// holds m_writeMutex.
bool RegistryStore::SaveRoot(const std::string& folder, int root, const RegistryKey& tree, std::string& reason)
{
    const std::string path = RootPath(folder, root);
    // Comes before the lock, because the lock file is made in this folder.
    MakeFolder(folder);
    RegistryLock lock;
    if (!lock.Acquire(path, kSaveLockWait, true)) {
        reason = lock.Error();
        return false;
    }
    // The file as it is now: another copy may have saved since we read it.
    std::shared_ptr<RegistryKey> current;
    bool damaged = false;
    std::string text;
    int err = 0;
    if (ReadFile(path, text, err)) {
        RegistryFile::Options options;
        options.onlyRoot = root;
        RegistryFile::Result parsed = RegistryFile::Parse(text, options);
        current = parsed.roots[root];
        damaged = !parsed.errors.empty();
        // The lines that could be read remain in current and go into the new file; the bad ones
        // survive only in the file set aside.
        if (damaged) {
            ReportDamage(path, parsed.errors);
            if (!SetAside(path)) {
                reason = "it is damaged and cannot be kept aside";
                return false;
            }
        }
    } else if (err == ENOENT) {
        // On a first save m_saved is empty as well, so the whole tree counts as new.
        current = std::make_shared<RegistryKey>(RegistryFile::RootName(root));
    } else {
        reason = err == EFBIG ? "it is larger than " + std::to_string(RegistryFile::MaxFileSize) + " bytes"
                              : std::string("cannot read it: ") + std::strerror(err);
        return false;
    }
    // ApplyChanges has to run first, since it also brings current up to date. When it changes
    // nothing the file is left alone, unless it was damaged: then it has just been moved away and
    // must be written again.
    if (!current->ApplyChanges(m_saved[root].get(), tree) && !damaged) return true;
    return WriteAtomically(path, RegistryFile::Format(root, *current), reason);
}

void RegistryStore::Report(const std::vector<WriteFailure>& failures)
{
    if (failures.empty()) return;
    std::lock_guard lock(m_handlerMutex);
    if (!m_failureHandler) return;
    for (const WriteFailure& failure : failures) m_failureHandler(failure);
}

// Waits for a flush under way in another thread, so the old handler is not called from there once
// this returns. The new handler is told at once of roots that are failing now, including a failure
// during loading, before any handler could be set.
void RegistryStore::SetWriteFailureHandler(std::function<void(const WriteFailure&)> handler)
{
    RegistryStore& store = Instance();
    std::lock_guard handlerLock(store.m_handlerMutex);
    store.m_failureHandler = std::move(handler);
    std::vector<WriteFailure> ongoing;
    {
        // The failures are copied under m_mutex and reported after its release, so that the
        // handler can call the store.
        std::lock_guard lock(store.m_mutex);
        for (int root = 0; root < RegistryFile::RootCount; ++root)
            if (store.m_writeFailing[root]) ongoing.push_back(store.m_lastFailure[root]);
    }
    if (store.m_failureHandler)
        for (const WriteFailure& failure : ongoing) store.m_failureHandler(failure);
}

bool RegistryStore::WriteFailing()
{
    RegistryStore& store = Instance();
    std::lock_guard lock(store.m_mutex);
    return store.m_writeFailing[0] || store.m_writeFailing[1] || store.m_writeFailing[2];
}

void RegistryStore::ChangedLocked(int root)
{
    // Changes to a blocked root stay in memory; marking it dirty would only keep the background
    // thread busy.
    if (m_blocked[root]) return;
    m_lastChange = Clock::now();
    // The roots share one timer, so a new batch begins only when none of them is dirty.
    if (!m_dirty[0] && !m_dirty[1] && !m_dirty[2]) m_firstChange = m_lastChange;
    m_dirty[root] = true;
    // The thread is started by the first change, so a program that only reads never has one. After
    // exit has begun none is started, as nobody would join it.
    if (!m_flusherRunning && !m_exited) StartFlusherLocked();
    m_wake.notify_one();
}

// Call this with m_mutex released: FlushRoots takes the other two mutexes first and then m_mutex
// itself.
void RegistryStore::AfterChange(int root)
{
    // Past the exit flush nobody else will write: do it now.
    if (m_exited) FlushRoots(root);
}

void RegistryStore::StartFlusherLocked()
{
    m_stopping = false;
    // If no thread can be made, the mark stays false and the next change tries again; the exit
    // flush still saves what is left.
    if (pthread_create(&m_flusher, nullptr, &RegistryStore::FlusherMain, this) == 0) m_flusherRunning = true;
}

void* RegistryStore::FlusherMain(void* self)
{
    static_cast<RegistryStore*>(self)->FlusherLoop();
    return nullptr;
}

void RegistryStore::FlusherLoop()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        bool dirty = m_dirty[0] || m_dirty[1] || m_dirty[2];
        // No condition is passed to the waits: after each wake-up, even one without cause, the
        // loop tests everything afresh.
        if (!dirty) {
            m_wake.wait(lock);
            continue;
        }
        // Changes at 0, 150 and 300 ms are due at 500 ms, 200 ms after the last. If they keep
        // coming every 150 ms, the save is due at 2000 ms, counted from the first. After a failure
        // m_retryAt can move this later still.
        Clock::time_point due = std::max(std::min(m_lastChange + kFlushDelay, m_firstChange + kLongestDelay), m_retryAt);
        if (Clock::now() < due) {
            // A new change wakes this wait, and the due time is then worked out again.
            m_wake.wait_until(lock, due);
            continue;
        }
        // FlushRoots locks m_mutex itself, after the two outer mutexes; keeping it here would
        // deadlock.
        lock.unlock();
        FlushRoots(-1);
        lock.lock();
    }
}

void RegistryStore::AtExit()
{
    RegistryStore* store = g_store;
    if (!store) return;
    bool join = false;
    {
        std::lock_guard lock(store->m_mutex);
        // Set under the mutex together with m_stopping, so that no change can start another thread
        // between here and the join.
        store->m_exited = true;
        store->m_stopping = true;
        join = store->m_flusherRunning;
        store->m_flusherRunning = false;
        store->m_wake.notify_all();
    }
    // Joined without m_mutex, which the thread needs to leave its loop. It may stop with roots
    // still dirty, and the flush below saves them.
    if (join) pthread_join(store->m_flusher, nullptr);
    store->FlushRoots(-1);
}

// A child of fork has none of our threads: the locks are taken around the fork
// so the child gets them in a known state, and it starts its own flusher when
// it first changes something.
void RegistryStore::BeforeFork()
{
    // The same order as in FlushRoots; another order could deadlock with a flush in a second
    // thread. Waiting for m_writeMutex also means that no save is half done at the moment of the
    // fork.
    g_store->m_handlerMutex.lock();
    g_store->m_writeMutex.lock();
    g_store->m_mutex.lock();
}

void RegistryStore::AfterForkParent()
{
    g_store->m_mutex.unlock();
    g_store->m_writeMutex.unlock();
    g_store->m_handlerMutex.unlock();
}

void RegistryStore::AfterForkChild()
{
    RegistryStore* store = g_store;
    store->m_mutex.unlock();
    store->m_writeMutex.unlock();
    // A recursive mutex knows its owner by the thread's id, which the child's
    // thread does not share: it cannot unlock it, only start it afresh.
    new (&store->m_handlerMutex) std::recursive_mutex();
    // The waiting flusher's state in the condition variable belongs to a thread
    // the child does not have.
    new (&store->m_wake) std::condition_variable();
    // The copied m_flusher names no thread of this process. Left true, the mark would keep
    // ChangedLocked from starting one and make AtExit join a thread that is not there.
    store->m_flusherRunning = false;
    store->m_stopping = false;
}

// Turns a handle into a copy of its entry, which keeps the key alive even if the handle is closed.
// Predefined roots need no entry and have full access. With needed 0 only the handle and the
// deleted mark are tested.
LONG RegistryStore::ResolveLocked(HKEY key, REGSAM needed, Handle& out) const
{
    int root = PredefinedRoot(key);
    if (root >= 0) {
        out = Handle{m_roots[root], root, 0, KEY_ALL_ACCESS};
    } else {
        auto it = m_handles.find(reinterpret_cast<uintptr_t>(key));
        if (it == m_handles.end()) return ERROR_INVALID_HANDLE;
        out = it->second;
    }
    if (out.key->IsDeleted()) return ERROR_KEY_DELETED;
    if ((out.access & needed) != needed) return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

HKEY RegistryStore::NewHandleLocked(Handle handle)
{
    // Handle numbers are never reused, so a stale copy cannot reach another key.
    uintptr_t number = m_nextHandle;
    m_nextHandle += 8;
    // Steps over the range of the predefined roots, where PredefinedRoot would take the number for
    // a root: after 0x7ffffff8 comes 0x80001000.
    if (m_nextHandle >= 0x80000000u && m_nextHandle < 0x80001000u) m_nextHandle = 0x80001000u;
    m_handles.emplace(number, std::move(handle));
    return reinterpret_cast<HKEY>(number);
}

// Follows the path as far as its keys exist; what is left over is missing and is added only with
// create. The caller must have checked through ResolveLocked that the starting key is not deleted.
LONG RegistryStore::WalkLocked(const Handle& from, LPCTSTR subKey, bool create, Handle& out, bool& created)
{
    std::vector<std::string_view> levels;
    // Depth counts from the root, not from the handle: from a key at depth 60, four more levels
    // are allowed and a fifth is refused, before anything is created.
    if (!SplitPath(subKey, levels) || from.depth + levels.size() > RegistryFile::MaxDepth)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegistryKey> key = from.key;
    std::size_t found = 0;
    for (; found < levels.size(); ++found) {
        std::shared_ptr<RegistryKey> next = key->FindSubKey(levels[found]);
        if (!next) break;
        key = std::move(next);
    }
    created = found < levels.size();
    if (created) {
        if (!create) return ERROR_FILE_NOT_FOUND;
        // Asked of the starting handle, and only when a key is really missing; opening an existing
        // key through CreateKey does not need this right.
        if (!(from.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        for (; found < levels.size(); ++found) key = key->AddSubKey(levels[found]);
    }
    // Access stays 0 until the caller fills in what was asked for.
    out = Handle{key, from.root, from.depth + levels.size(), 0};
    return ERROR_SUCCESS;
}

LONG RegistryStore::OpenKey(HKEY key, LPCTSTR subKey, REGSAM access, PHKEY result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(m_mutex);
    Handle from, opened;
    bool created = false;
    // Any handle to a live key can serve as the starting point, whatever its access.
    LONG status = ResolveLocked(key, 0, from);
    if (status == ERROR_SUCCESS) status = WalkLocked(from, subKey, false, opened, created);
    if (status != ERROR_SUCCESS) return status;
    // Recorded here and tested by ResolveLocked in later calls that use the new handle.
    opened.access = access;
    *result = NewHandleLocked(std::move(opened));
    return ERROR_SUCCESS;
}

LONG RegistryStore::CreateKey(HKEY key, LPCTSTR subKey, REGSAM access, PHKEY result, LPDWORD disposition)
{
    // Tested before the tree is touched; otherwise a key could be made with nowhere to put its
    // handle.
    if (!result) return ERROR_INVALID_PARAMETER;
    Handle from, opened;
    bool created = false;
    {
        std::lock_guard lock(m_mutex);
        LONG status = ResolveLocked(key, 0, from);
        if (status == ERROR_SUCCESS) status = WalkLocked(from, subKey, true, opened, created);
        if (status != ERROR_SUCCESS) return status;
        opened.access = access;
        *result = NewHandleLocked(std::move(opened));
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        // Opening an existing key changes nothing and triggers no save.
        if (created) ChangedLocked(from.root);
    }
    if (created) AfterChange(from.root);
    return ERROR_SUCCESS;
}

LONG RegistryStore::CloseKey(HKEY key)
{
    // Predefined roots are never in m_handles, so closing one succeeds and does nothing.
    if (PredefinedRoot(key) >= 0) return ERROR_SUCCESS;
    std::lock_guard lock(m_mutex);
    return m_handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

namespace {

// Hands out size bytes the Windows way: size only when data is null, ERROR_MORE_DATA when it does not fit.
LONG CopyData(const std::vector<BYTE>& value, LPBYTE data, LPDWORD dataSize)
{
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    // The caller wanted only the type, or just to know that the value exists.
    if (!dataSize) return ERROR_SUCCESS;
    DWORD size = DWORD(value.size());
    // The needed size is handed back, so the caller can come again with a larger buffer.
    if (data && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    // An empty vector may have a null data(), which memcpy must not be given.
    if (data && size) std::memcpy(data, value.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

// Copies a name with its terminator when it fits in *length characters.
LONG CopyName(const std::string& name, LPTSTR buffer, LPDWORD length)
{
    if (!buffer || !length) return ERROR_INVALID_PARAMETER;
    // The length counts the terminator on the way in but not on the way out: "abc" needs at least
    // 4 and gives back 3. When the name does not fit, *length is left as it was.
    if (name.size() + 1 > *length) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = DWORD(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegistryStore::QueryValue(HKEY key, LPCTSTR name, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    LONG status = ResolveLocked(key, KEY_QUERY_VALUE, handle);
    if (status != ERROR_SUCCESS) return status;
    // A null name means the unnamed value, the same as an empty one.
    const RegistryValue* value = handle.key->FindValue(name ? name : "");
    if (!value) return ERROR_FILE_NOT_FOUND;
    // Set before the data is copied, so the caller gets the type even with ERROR_MORE_DATA.
    if (type) *type = value->type;
    return CopyData(value->data, data, dataSize);
}

LONG RegistryStore::SetValue(HKEY key, LPCTSTR name, DWORD type, const BYTE* data, DWORD dataSize)
{
    std::string_view valueName = name ? name : "";
    // Null data is accepted only with size 0, which stores an empty value. Data of exactly
    // MaxDataSize bytes still passes.
    if (!RegistryFile::IsValidValueName(valueName) || dataSize > RegistryFile::MaxDataSize || (!data && dataSize))
        return ERROR_INVALID_PARAMETER;
    Handle handle;
    {
        std::lock_guard lock(m_mutex);
        LONG status = ResolveLocked(key, KEY_SET_VALUE, handle);
        if (status != ERROR_SUCCESS) return status;
        handle.key->SetValue(valueName, type, std::vector<BYTE>(data, data + dataSize));
        // Setting a value to what it already was marks the root too, but SaveRoot then finds no
        // difference and leaves an intact file alone.
        ChangedLocked(handle.root);
    }
    AfterChange(handle.root);
    return ERROR_SUCCESS;
}

LONG RegistryStore::DeleteValue(HKEY key, LPCTSTR name)
{
    Handle handle;
    {
        std::lock_guard lock(m_mutex);
        LONG status = ResolveLocked(key, KEY_SET_VALUE, handle);
        if (status != ERROR_SUCCESS) return status;
        // Returns before ChangedLocked, so a failed delete causes no save.
        if (!handle.key->DeleteValue(name ? name : "")) return ERROR_FILE_NOT_FOUND;
        ChangedLocked(handle.root);
    }
    AfterChange(handle.root);
    return ERROR_SUCCESS;
}

LONG RegistryStore::RemoveKey(HKEY key, LPCTSTR subKey, bool withSubKeys)
{
    // An empty path would mean the handle's own key, which cannot be removed this way; nor can a
    // root.
    if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
    std::string_view path(subKey);
    std::size_t slash = path.rfind('\\');
    // "A\B\C" is split into the parent "A\B" and the name "C". A plain "C" has an empty parent
    // path, which WalkLocked takes as the key of the handle.
    std::string parentPath(path.substr(0, slash == std::string_view::npos ? 0 : slash));
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    Handle from;
    {
        std::lock_guard lock(m_mutex);
        Handle parent;
        bool created = false;
        LONG status = ResolveLocked(key, 0, from);
        if (status == ERROR_SUCCESS) status = WalkLocked(from, parentPath.c_str(), false, parent, created);
        // WalkLocked has checked only the levels of the parent path, so the last name needs its
        // own check.
        if (status == ERROR_SUCCESS && !RegistryFile::IsValidKeyName(name)) status = ERROR_INVALID_PARAMETER;
        if (status != ERROR_SUCCESS) return status;
        std::shared_ptr<RegistryKey> target = parent.key->FindSubKey(name);
        if (!target) return ERROR_FILE_NOT_FOUND;
        // DeleteKey refuses a key that still has subkeys; DeleteTree takes them along.
        if (!withSubKeys && !target->SubKeys().empty()) return ERROR_ACCESS_DENIED;
        // Handles still open on the key or below it give ERROR_KEY_DELETED from now on.
        parent.key->RemoveSubKey(name);
        ChangedLocked(from.root);
    }
    AfterChange(from.root);
    return ERROR_SUCCESS;
}

LONG RegistryStore::DeleteKey(HKEY key, LPCTSTR subKey) { return RemoveKey(key, subKey, false); }

LONG RegistryStore::DeleteTree(HKEY key, LPCTSTR subKey) { return RemoveKey(key, subKey, true); }

LONG RegistryStore::EnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD type, LPBYTE data,
                              LPDWORD dataSize)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    LONG status = ResolveLocked(key, KEY_QUERY_VALUE, handle);
    if (status != ERROR_SUCCESS) return status;
    const auto& values = handle.key->Values();
    // The index is a position in the vector. Deleting a value moves the later ones down, so a
    // caller that deletes while counting upwards skips entries.
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    const RegistryValue& value = values[index];
    status = CopyName(value.name, name, nameLength);
    // When the name does not fit, type and data are not handed out either.
    if (status != ERROR_SUCCESS) return status;
    if (type) *type = value.type;
    return CopyData(value.data, data, dataSize);
}

LONG RegistryStore::EnumKey(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    LONG status = ResolveLocked(key, KEY_ENUMERATE_SUB_KEYS, handle);
    if (status != ERROR_SUCCESS) return status;
    const auto& subKeys = handle.key->SubKeys();
    // Positions follow the sorted order, so adding or removing a subkey between calls can shift
    // the ones after it.
    if (index >= subKeys.size()) return ERROR_NO_MORE_ITEMS;
    return CopyName(subKeys[index]->Name(), name, nameLength);
}

LONG RegistryStore::QueryInfo(HKEY key, LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD values,
                              LPDWORD maxValueNameLength, LPDWORD maxValueLength)
{
    std::lock_guard lock(m_mutex);
    Handle handle;
    LONG status = ResolveLocked(key, KEY_QUERY_VALUE, handle);
    if (status != ERROR_SUCCESS) return status;
    // Name lengths leave out the terminator: with a longest name of 7, EnumKey and EnumValue need
    // room for 8. Without any entries the lengths are 0.
    std::size_t longestKey = 0, longestName = 0, longestData = 0;
    for (const auto& sub : handle.key->SubKeys()) longestKey = std::max(longestKey, sub->Name().size());
    for (const RegistryValue& value : handle.key->Values()) {
        longestName = std::max(longestName, value.name.size());
        longestData = std::max(longestData, value.data.size());
    }
    if (subKeys) *subKeys = DWORD(handle.key->SubKeys().size());
    if (maxSubKeyLength) *maxSubKeyLength = DWORD(longestKey);
    if (values) *values = DWORD(handle.key->Values().size());
    if (maxValueNameLength) *maxValueNameLength = DWORD(longestName);
    if (maxValueLength) *maxValueLength = DWORD(longestData);
    return ERROR_SUCCESS;
}

LONG RegistryStore::FlushKey(HKEY key)
{
    Handle handle;
    {
        std::lock_guard lock(m_mutex);
        LONG status = ResolveLocked(key, 0, handle);
        if (status != ERROR_SUCCESS) return status;
    }
    // Saves the whole root that the key belongs to. m_mutex has been released by now because
    // FlushRoots takes it.
    return FlushRoots(handle.root) ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

namespace {

std::string ImportError(LPCTSTR path, int line, const std::string& reason)
{
    return std::string(path) + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " + reason;
}

}  // namespace

// Takes the whole file or nothing: a single bad line, or settings for a blocked root, leaves every
// tree as it was.
bool RegistryStore::ImportFile(LPCTSTR path, bool stopAtBang, CString* error)
{
    std::string text;
    int err = 0;
    if (!path || !ReadFile(path, text, err)) {
        if (error)
            *error = CString(ImportError(path ? path : "", 0,
                                         err == EFBIG ? "file too large" : std::string("cannot read: ") + std::strerror(err)));
        return false;
    }
    RegistryFile::Options options;
    // Looser than for the settings files: the header may be missing, and as onlyRoot is not set,
    // one file may hold keys of several roots.
    options.requireHeader = false;
    options.bangLines = true;
    options.stopAtBang = stopAtBang;
    RegistryFile::Result parsed = RegistryFile::Parse(text, options);
    if (!parsed.errors.empty()) {
        if (error) *error = CString(ImportError(path, parsed.errors[0].line, parsed.errors[0].reason));
        return false;
    }
    RegistryStore& store = Instance();
    std::array<bool, 3> changed{};
    {
        std::lock_guard lock(store.m_mutex);
        // All roots are tested before the first is merged, so that a blocked one cannot leave the
        // import half done.
        for (int root = 0; root < RegistryFile::RootCount; ++root) {
            const RegistryKey& imported = *parsed.roots[root];
            changed[root] = !imported.Values().empty() || !imported.SubKeys().empty();
            if (changed[root] && store.m_blocked[root]) {
                if (error)
                    *error = CString(ImportError(path, 0, std::string("the settings file of ") +
                                                              RegistryFile::RootName(root) +
                                                              " could not be read, so it is not changed in this run"));
                return false;
            }
        }
        for (int root = 0; root < RegistryFile::RootCount; ++root) {
            if (!changed[root]) continue;
            // Merge adds and replaces but deletes nothing, so settings the file does not mention
            // stay.
            store.m_roots[root]->Merge(*parsed.roots[root]);
            store.ChangedLocked(root);
        }
    }
    // A separate loop, because AfterChange must run without m_mutex.
    for (int root = 0; root < RegistryFile::RootCount; ++root)
        if (changed[root]) store.AfterChange(root);
    return true;
}
