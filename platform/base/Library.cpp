/*
 * Wraps the dynamic loader behind numbered module handles. LoadLibrary opens a library and records
 * it in g_modules with a count of loads, GetProcAddress and GetModuleFileName go through Lookup to
 * turn a handle back into the loader's pointer, and FreeLibrary gives back one load at a time.
 * g_lock guards the table, while the loader calls run outside it. Failures set the thread's last
 * error, often with the loader's own text as detail.
 */
#include "base/Library.h"

#include "base/LastError.h"
#include "base/Path.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct Loaded {
    void* library;
    // Successful LoadLibrary calls not yet matched by FreeLibrary; each also holds one dlopen
    // reference.
    int loads;
};

std::mutex g_lock;
std::map<uintptr_t, Loaded> g_modules;
// Ids only count up, so a freed handle does not come to mean a library loaded later.
uintptr_t g_nextModule = 0x1000;

HMODULE ToHandle(uintptr_t id)
{
    return reinterpret_cast<HMODULE>(id);
}

uintptr_t ToId(HMODULE module)
{
    return reinterpret_cast<uintptr_t>(module);
}

// The loaded library behind a handle, or nullptr (with the last error set).
void* Lookup(HMODULE module)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_modules.find(ToId(module));
    if (found == g_modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.library;
}

// What to hand dlopen: a name with a separator, or one that names a file of the
// current folder, is a path; other bare names are searched for by the loader.
std::string LoaderName(LPCTSTR path)
{
    const std::string native = MapPath(path).str();
    if (native.find('/') != std::string::npos) return native;
    struct stat st;
    // dlopen takes a name as a path only if it has a slash: "plug.so" in the current folder must
    // become "./plug.so", while "libm.so.6", when not found there, stays bare for the system
    // search.
    if (stat(native.c_str(), &st) == 0) return "./" + native;
    return native;
}

}  // namespace

HMODULE LoadLibrary(LPCTSTR path)
{
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string name = LoaderName(path);
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the exports from satisfying the symbols of libraries loaded later.
    void* library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        struct stat st;
        // A file that is there but will not load is no library, unless what is
        // missing is a library it needs.
        const bool badFile = name.find('/') != std::string::npos && stat(name.c_str(), &st) == 0 &&
                             !(why && std::strstr(why, "cannot open shared object file"));
        SetLastErrorWithDetail(badFile ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND, why);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    // dlopen returns the same pointer for a library that is already open, so a match by pointer
    // means a repeated load and yields the old handle.
    for (auto& [id, loaded] : g_modules) {
        if (loaded.library == library) {
            ++loaded.loads;
            return ToHandle(id);
        }
    }
    const uintptr_t id = g_nextModule++;
    g_modules[id] = Loaded{library, 1};
    return ToHandle(id);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    void* library = Lookup(module);
    if (!library) return nullptr;
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Clears any earlier message, so what is read after dlsym belongs to this lookup.
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) {
        const char* why = dlerror();
        SetLastErrorWithDetail(ERROR_PROC_NOT_FOUND, why ? why : name);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    void* library;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto found = g_modules.find(ToId(module));
        if (found == g_modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        library = found->second.library;
        if (--found->second.loads == 0) g_modules.erase(found);
    }
    // Runs for every FreeLibrary, not just the last, to balance each dlopen. g_lock is released by
    // now, so unload code in the library can call these functions without a deadlock.
    if (dlclose(library) != 0) {
        SetLastErrorWithDetail(ERROR_INVALID_HANDLE, dlerror());
        return FALSE;
    }
    return TRUE;
}

BOOL GetModuleHandleEx(DWORD flags, LPCTSTR address, HMODULE* module)
{
    if (module) *module = nullptr;
    if (!module || !address ||
        flags != (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // RTLD_NOLOAD gives the library's own handle without loading anything; its extra
    // reference is dropped at once.
    void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    dlclose(library);
    std::lock_guard<std::mutex> guard(g_lock);
    for (auto& [id, loaded] : g_modules) {
        // Matches only libraries opened through LoadLibrary; an address in a mere dependency ends
        // in ERROR_MOD_NOT_FOUND.
        if (loaded.library == library) {
            *module = ToHandle(id);
            return TRUE;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size)
{
    std::string path;
    if (!module) {
        char exe[4096];
        const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
        if (length <= 0) {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        path.assign(exe, std::size_t(length));
    } else {
        void* library = Lookup(module);
        link_map* map = nullptr;
        if (!library) return 0;
        if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
            SetLastErrorWithDetail(ERROR_INVALID_HANDLE, dlerror());
            return 0;
        }
        path = map->l_name;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // size counts the terminator. A path of 10 characters needs size 11; with size 10, nine
    // characters and the terminator are written and 10 is returned.
    if (path.size() < size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return DWORD(path.size());
    }
    std::memcpy(buffer, path.data(), size - 1);
    buffer[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}
