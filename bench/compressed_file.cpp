// Throughput of the save-file stream: 64 MiB of mixed records written and read
// through the save buffer pair, with every block on the calling thread (the
// baseline, threads:0) and on the stream's workers (threads:-1, as the game
// runs it), beside zlib's own deflate and inflate of the same bytes in the
// same 20,000-byte blocks on one thread. BM_SaveStream writes a 50 MB body the
// way the staged save does (the static 20,000 / 80,000-byte pair, the stream's
// deflate level, one thread) and counts the heap allocations made per block.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "count_allocations.h"
#include "core/compressed_file.h"
#include "core/random.h"


namespace {

// Replays one fixed set of records, held in memory, until a byte target is met, so that runs with
// the same target handle the same data. Writing and reading add up bytes by the same formula, and
// the stream benchmarks report throughput from that sum, not from the size on disk. The zlib pair
// instead takes its input from an uncompressed file written through the same stream and read back
// whole. Files sit in the temporary folder only until their size or contents have been used.
constexpr int64_t TARGET_BYTES = 64ll << 20;

std::string bench_path(const char *name)
{
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // files.
    return (std::filesystem::temp_directory_path() / (std::string("dv_bench_") + std::to_string(getpid()) + "_" + name))
        .string();
}

// Mixed records shaped like save data: ids, small counters, coordinates,
// names and short id lists. The same seed always gives the same bytes.
struct mixed_records {
    std::vector<int32_t> ids;
    std::vector<int16_t> coords;
    std::vector<std::string> names;
    std::vector<std::vector<int32_t>> lists;

    mixed_records()
    {
        static const char *const words[] = {"urist", "stone", "axe", "hall", "river", "oak", "copper", "mead"};
        push_random_seed(20261217);
        for (int i = 0; i < 8192; ++i) {
            // Each id falls in its own band of three, so ids strictly increase: record 5 gets 15,
            // 16 or 17.
            ids.push_back(i * 3 + (int32_t)random_below(3));
            coords.push_back((int16_t)random_below(200));
            std::string name = words[random_below(8)];
            name += ' ';
            name += words[random_below(8)];
            names.push_back(name);
            // Lengths run from 0 to 11, so empty lists are part of the mix; the values start at
            // -1.
            std::vector<int32_t> list(random_below(12));
            for (int32_t &v : list) v = (int32_t)random_below(100000) - 1;
            lists.push_back(list);
        }
        pop_random_generator();
    }

    // Goes round the records as often as needed and stops after the first one that reaches the
    // target, so the result may exceed it by less than one record.
    int64_t write(compressed_filest &f, int64_t target) const
    {
        int64_t bytes = 0;
        while (bytes < target) {
            for (size_t i = 0; i < ids.size() && bytes < target; ++i) {
                f.write_int32(ids[i]);
                f.write_int16(coords[i]);
                f.write_int16(coords[(i + 1) % coords.size()]);
                // Keeps only the low eight bits of the index: record 300 writes 44.
                f.write_byte((uint8_t)i);
                f.write_string(names[i]);
                f.write_int_vector(lists[i]);
                // Must match the encoded size of the fields above: the name has a 2-byte length
                // and the list a 4-byte count. With the name "axe oak" and three list entries this
                // is 4 + 2 + 2 + 1 + 2 + 7 + 4 + 12 = 34.
                bytes += 4 + 2 + 2 + 1 + 2 + (int64_t)names[i].size() + 4 + 4 * (int64_t)lists[i].size();
            }
        }
        return bytes;
    }

    // Takes the fields in the order write() put them. It finds the end by the same byte sum, so it
    // needs the target the file was written with; a larger one would run past the last record. The
    // values are not compared, and false means a field could not be read.
    bool read(compressed_filest &f, int64_t target) const
    {
        int64_t bytes = 0;
        int32_t id;
        int16_t a, b;
        uint8_t c;
        std::string name;
        std::vector<int32_t> list;
        while (bytes < target) {
            if (!f.read_int32(id) || !f.read_int16(a) || !f.read_int16(b) || !f.read_byte(c) || !f.read_string(name) ||
                !f.read_int_vector(list))
                return false;
            bytes += 4 + 2 + 2 + 1 + 2 + (int64_t)name.size() + 4 + 4 * (int64_t)list.size();
        }
        return true;
    }
};

// Built at the first call and then shared by all the benchmarks.
const mixed_records &records()
{
    static mixed_records r;
    return r;
}

// Answers the bytes of records handed to the stream, before compression, whatever the file's size.
int64_t write_file(const std::string &name, bool compressed, int32_t threads = -1)
{
    compressed_filest f;
    f.set_threads(threads);
    f.use_save_buffers();
    f.open(name, false);
    f.compressed = compressed;
    int64_t bytes = records().write(f, TARGET_BYTES);
    f.flush();
    f.close();
    return bytes;
}

// The raw body bytes of the benchmark's records, as the stream would deflate them.
const std::vector<uint8_t> &raw_body()
{
    // Made once and kept, so both zlib benchmarks share it and call for it before their timed
    // loops.
    static std::vector<uint8_t> body = [] {
        std::string name = bench_path("raw.dat");
        write_file(name, false);
        std::ifstream in(name, std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(name);
        return bytes;
    }();
    return body;
}

void BM_StreamWrite(benchmark::State &state)
{
    std::string name = bench_path("write.dat");
    int64_t bytes = 0;
    for (auto _ : state) bytes += write_file(name, true, (int32_t)state.range(0));
    state.SetBytesProcessed(bytes);
    // Each pass rewrites the same file, so this is the size of the last one and must be taken
    // before the removal.
    state.counters["file_MiB"] = (double)std::filesystem::file_size(name) / (1 << 20);
    std::filesystem::remove(name);
}

void BM_StreamRead(benchmark::State &state)
{
    std::string name = bench_path("read.dat");
    int64_t per_pass = write_file(name, true);
    int64_t bytes = 0;
    for (auto _ : state) {
        compressed_filest f;
        f.set_threads((int32_t)state.range(0));
        f.use_save_buffers();
        f.open(name, true);
        if (!records().read(f, TARGET_BYTES)) state.SkipWithError("read failed");
        f.close();
        bytes += per_pass;
    }
    state.SetBytesProcessed(bytes);
    std::filesystem::remove(name);
}

void BM_SaveStream(benchmark::State &state)
{
    constexpr int64_t BODY_BYTES = 50ll * 1000 * 1000;
    std::string name = bench_path("save.dat");
    int64_t bytes = 0, allocated = 0;
    for (auto _ : state) {
        compressed_filest f;
        f.set_threads(0);
        f.use_save_buffers();
        f.open(name, false);
        f.compressed = true;
        // Taken after the stream is set up and opened, so only the writing and the close count.
        const int64_t before = allocations.load();
        bytes += records().write(f, BODY_BYTES);
        f.close();
        allocated += allocations.load() - before;
    }
    state.SetBytesProcessed(bytes);
    // 50,000,000 bytes in blocks of 20,000 make about 2,500.
    const double blocks = (double)bytes / FILECOMP_BUFFER_SIZE;
    state.counters["allocations_per_block"] = blocks > 0 ? (double)allocated / blocks : 0.0;
    std::filesystem::remove(name);
}

void BM_ZlibDeflateCeiling(benchmark::State &state)
{
    const std::vector<uint8_t> &body = raw_body();
    std::vector<uint8_t> out(FILECOMP_BUFFER2_SIZE);
    z_stream z{};
    deflateInit2(&z, COMPRESSED_DEFLATE_LEVEL, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    for (auto _ : state) {
        for (size_t at = 0; at < body.size(); at += FILECOMP_BUFFER_SIZE) {
            // Reuses the state allocated by deflateInit2, yet starts every block as a separate
            // zlib stream with no history from the one before.
            deflateReset(&z);
            z.next_in = const_cast<uint8_t *>(body.data() + at);
            // The last block is usually short: 64 MiB cuts into 3,355 full blocks and one of about
            // 8,900 bytes.
            z.avail_in = (uInt)std::min<size_t>(FILECOMP_BUFFER_SIZE, body.size() - at);
            z.next_out = out.data();
            z.avail_out = (uInt)out.size();
            deflate(&z, Z_FINISH);
            benchmark::DoNotOptimize(z.total_out);
        }
    }
    deflateEnd(&z);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)body.size());
}

void BM_ZlibInflateCeiling(benchmark::State &state)
{
    const std::vector<uint8_t> &body = raw_body();
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t at = 0; at < body.size(); at += FILECOMP_BUFFER_SIZE) {
        std::vector<uint8_t> out(compressBound(FILECOMP_BUFFER_SIZE));
        uLongf length = out.size();
        // The length goes in as the room available and comes back as the compressed size, to which
        // the buffer is then cut.
        compress2(out.data(), &length, body.data() + at, (uLong)std::min<size_t>(FILECOMP_BUFFER_SIZE, body.size() - at), 9);
        out.resize(length);
        blocks.push_back(std::move(out));
    }
    // One block's size is enough, since no block was made from more input than that.
    std::vector<uint8_t> out(FILECOMP_BUFFER_SIZE);
    z_stream z{};
    inflateInit2(&z, 15);
    for (auto _ : state) {
        for (const auto &block : blocks) {
            inflateReset(&z);
            z.next_in = const_cast<uint8_t *>(block.data());
            z.avail_in = (uInt)block.size();
            z.next_out = out.data();
            z.avail_out = (uInt)out.size();
            inflate(&z, Z_FINISH);
            benchmark::DoNotOptimize(z.total_out);
        }
    }
    inflateEnd(&z);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)body.size());
}

}  // namespace

// Wall-clock time is used because the workers' processor time would not show in that of the
// calling thread.
BENCHMARK(BM_StreamWrite)->ArgName("threads")->Arg(0)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_StreamRead)->ArgName("threads")->Arg(0)->Arg(-1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveStream)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZlibDeflateCeiling)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZlibInflateCeiling)->Unit(benchmark::kMillisecond)->Iterations(3);
