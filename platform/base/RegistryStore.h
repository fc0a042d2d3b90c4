// The registry's storage: one tree per root, each kept in a text file
// (RegistryFile.h) named after the root in the config folder: KESTRIN_CONFIG_DIR
// when set, else $XDG_CONFIG_HOME/kestrin, else ~/.config/kestrin.
//
// Changes stay in memory and mark their root dirty. A dirty root is written by
// RegFlushKey, by FlushAll, about 200 ms after the last change (so a burst of
// writes costs one file write; a steady stream of changes waits at most 2 s),
// and at process exit. Files are replaced
// atomically (temporary file, fsync, rename, fsync of the folder). A file that
// fails to parse is reported on stderr, renamed aside to <name>.bad-<time>,
// and the store goes on with the lines it could read. A file that cannot be
// read at all is never overwritten in that run.
//
// Several copies of the program may share the folder. A save takes the file's
// lock (RegistryLock.h), reads the file as it is now, makes in it the changes
// this copy made since its last save (or since it loaded the file) and writes
// that, so what only another copy changed survives. Loading takes the lock too
// and removes the temporary files that killed writers left.
//
// One mutex guards everything; all calls are thread-safe.
#pragma once

#include "base/Registry.h"
#include "base/RegistryKey.h"
#include "base/String.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class RegistryStore {
public:
    static RegistryStore& Instance();

    // Writes every dirty root now; false (and a report on stderr) when a root
    // could not be written.
    static bool FlushAll();
    // Drops the in-memory trees, open handles and unwritten changes, and reads
    // the config folder again (as the next run of the program would).
    static void ResetForTests();
    // Merges a registry text file into the store. The header line is optional,
    // ";" lines are comments, lines starting with "!" end the import when
    // stopAtBang is set and are skipped otherwise. A file with any bad line
    // changes nothing: *error (optional) gets the path, line and reason.
    static bool ImportFile(LPCTSTR path, bool stopAtBang, CString* error);

    struct WriteFailure {
        std::string path;    // the settings file
        std::string reason;
    };
    // Called when a write of a root fails after its last success or as its
    // first: once per streak of failures, on the thread that wrote, with none of
    // the store's locks held. A handler set while a streak goes on hears of it
    // at once. Setting another (or none) waits for a flush in progress.
    static void SetWriteFailureHandler(std::function<void(const WriteFailure&)> handler);
    // True while the last write of some root failed: changes are not in its file.
    static bool WriteFailing();

    // The work behind the calls of Registry.h.
    LONG OpenKey(HKEY key, LPCTSTR subKey, REGSAM access, PHKEY result);
    LONG CreateKey(HKEY key, LPCTSTR subKey, REGSAM access, PHKEY result, LPDWORD disposition);
    LONG CloseKey(HKEY key);
    LONG QueryValue(HKEY key, LPCTSTR name, LPDWORD type, LPBYTE data, LPDWORD dataSize);
    LONG SetValue(HKEY key, LPCTSTR name, DWORD type, const BYTE* data, DWORD dataSize);
    LONG DeleteValue(HKEY key, LPCTSTR name);
    LONG DeleteKey(HKEY key, LPCTSTR subKey);
    // Deletes a key with everything below it.
    LONG DeleteTree(HKEY key, LPCTSTR subKey);
    LONG EnumValue(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize);
    LONG EnumKey(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength);
    LONG QueryInfo(HKEY key, LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD values, LPDWORD maxValueNameLength,
                   LPDWORD maxValueLength);
    LONG FlushKey(HKEY key);

private:
    struct Handle {
        std::shared_ptr<RegistryKey> key;
        int root = 0;
        std::size_t depth = 0;
        REGSAM access = 0;
    };
    using Clock = std::chrono::steady_clock;

    RegistryStore();

    LONG ResolveLocked(HKEY key, REGSAM needed, Handle& out) const;
    HKEY NewHandleLocked(Handle handle);
    LONG RemoveKey(HKEY key, LPCTSTR subKey, bool withSubKeys);
    LONG WalkLocked(const Handle& from, LPCTSTR subKey, bool create, Handle& out, bool& created);
    void ChangedLocked(int root);
    void AfterChange(int root);
    void LoadLocked();
    void LoadRootLocked(int root);
    bool SetAsideLocked(const std::string& path, int root);
    bool FlushRoots(int only);
    bool SaveRoot(const std::string& folder, int root, const RegistryKey& tree, std::string& reason);
    void Report(const std::vector<WriteFailure>& failures);
    void StartFlusherLocked();
    void FlusherLoop();
    static void* FlusherMain(void* self);
    static void AtExit();
    static void BeforeFork();
    static void AfterForkParent();
    static void AfterForkChild();

    std::mutex m_writeMutex;  // taken before m_mutex: file writes happen in order
    std::mutex m_mutex;
    std::condition_variable m_wake;

    std::string m_folder;
    std::array<std::shared_ptr<RegistryKey>, 3> m_roots;
    // Each tree as this copy last read or wrote it: what a save compares with to
    // find this copy's changes. Guarded by m_writeMutex.
    std::array<std::shared_ptr<const RegistryKey>, 3> m_saved;
    std::array<bool, 3> m_dirty{};
    std::array<bool, 3> m_blocked{};        // unreadable file: never overwrite it
    std::array<bool, 3> m_writeFailing{};   // reported once until a write succeeds
    std::array<WriteFailure, 3> m_lastFailure;
    std::recursive_mutex m_handlerMutex;    // first of the three; held through each flush and its report
    std::function<void(const WriteFailure&)> m_failureHandler;
    std::unordered_map<uintptr_t, Handle> m_handles;
    uintptr_t m_nextHandle = 0x1000;
    Clock::time_point m_firstChange;  // since the last write
    Clock::time_point m_lastChange;
    Clock::time_point m_retryAt;

    pthread_t m_flusher{};
    bool m_flusherRunning = false;
    bool m_stopping = false;
    std::atomic<bool> m_exited{false};
};
