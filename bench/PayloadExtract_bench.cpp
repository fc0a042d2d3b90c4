// Extracting the real payload (the built kestrin-setup's files) into a memory-backed folder,
// against inflating the same streams in memory: MB/s of output. The extraction syncs and
// renames each file, so the gap between the two is what the safe replace costs.
#include "PayloadDirectory.h"
#include "PayloadFiles.h"

#include "base/FolderHandle.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Payload {
    std::string path = KESTRIN_SETUP;
    std::string bytes;
    PayloadDirectory directory;
    uint64_t output = 0;
    bool ok = false;

    Payload()
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes = text.str();
        ok = directory.Read(path);
        // Each payload stream begins with its inflated length in four bytes, lowest first: 00 10
        // 00 00 is 4096. The uint8_t casts stop a byte of 0x80 or more from being sign-extended
        // over the higher ones.
        for (const PayloadEntry& e : directory.Entries())
            output += uint32_t(uint8_t(bytes[e.offset])) | uint32_t(uint8_t(bytes[e.offset + 1])) << 8 |
                      uint32_t(uint8_t(bytes[e.offset + 2])) << 16 | uint32_t(uint8_t(bytes[e.offset + 3])) << 24;
    }
};

// Read once, on first use and ahead of the loops, so neither benchmark times the loading.
const Payload& Real()
{
    static const Payload payload;
    return payload;
}

void BM_ExtractIntoTmpfs(benchmark::State& state)
{
    const Payload& payload = Real();
    if (!payload.ok) {
        state.SkipWithError("the built kestrin-setup cannot be read");
        return;
    }
    // The fallback /tmp may lie on a disk, and the figure then includes that disk's syncs.
    std::string root = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    root += "/kestrin-extract-bench.XXXXXX";
    mkdtemp(root.data());
    FolderHandle folder;
    folder.Open(root, TRUE);
    PayloadFiles files(payload.path);
    // The passes share one folder, so from the second one on each file replaces the one left by
    // the pass before.
    for (auto _ : state)
        for (const PayloadEntry& e : payload.directory.Entries())
            if (!files.ReadPayloadFile(e) || !files.InflatePayloadFile(e, folder))
                state.SkipWithError(files.Error().c_str());
    // Counts inflated bytes, as BM_InflateInMemory does, so the two rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations() * payload.output));
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ExtractIntoTmpfs)->Unit(benchmark::kMillisecond);

void BM_InflateInMemory(benchmark::State& state)
{
    const Payload& payload = Real();
    if (!payload.ok) {
        state.SkipWithError("the built kestrin-setup cannot be read");
        return;
    }
    std::vector<unsigned char> chunk(256 * 1024);
    for (auto _ : state)
        for (const PayloadEntry& e : payload.directory.Entries()) {
            // Zeroed because inflateInit reads the allocator fields, where null selects zlib's
            // own.
            z_stream stream{};
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.bytes.data() + e.offset + 4));
            // The entry's size includes the four length bytes skipped above: 1000 leaves 996 of
            // zlib data.
            stream.avail_in = uInt(e.size - 4);
            inflateInit(&stream);
            int result = Z_OK;
            // One buffer is overwritten by each call, so a 600 KiB file needs at least three.
            // Z_STREAM_END, or an error, ends the loop.
            while (result == Z_OK) {
                stream.next_out = chunk.data();
                stream.avail_out = uInt(chunk.size());
                result = inflate(&stream, Z_NO_FLUSH);
                benchmark::DoNotOptimize(chunk.data());
            }
            inflateEnd(&stream);
        }
    state.SetBytesProcessed(int64_t(state.iterations() * payload.output));
}
BENCHMARK(BM_InflateInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
