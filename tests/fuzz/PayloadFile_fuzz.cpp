// Installers as anyone may have damaged them: the directory is read and every file it names is
// extracted into a temporary folder. Nothing may crash, leak or write outside that folder.
// Label: installer
#include "PayloadDirectory.h"
#include "PayloadFiles.h"

#include "base/FolderHandle.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

struct Scratch {
    Scratch()
    {
        // Memory-backed where the system has it: every extracted file is synced.
        std::string name = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        name += "/kestrin-payload-fuzz.XXXXXX";
        root = mkdtemp(name.data());
        installer = root + "/kestrin-setup";
        folder = root + "/Kestrin";
    }
    ~Scratch() { nftw(root.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }
    std::string root, installer, folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scratch scratch;
    const int fd = open(scratch.installer.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || write(fd, data, size) != ssize_t(size))
        abort();
    close(fd);

    PayloadDirectory directory;
    if (directory.Read(scratch.installer)) {
        FolderHandle folder;
        if (!folder.Open(scratch.folder, TRUE))
            abort();
        PayloadFiles files(scratch.installer);
        for (const PayloadEntry& entry : directory.Entries())
            if (files.ReadPayloadFile(entry))
                files.InflatePayloadFile(entry, folder);
        nftw(scratch.folder.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    return 0;
}
