// Every record reader of the save files over any bytes. The first byte picks
// the reader (save_record_kinds.h), the second the file version handed to
// readers that convert older layouts; the rest is the record's content.
//
// Properties: a reader succeeds exactly when its stream is not failed, and no
// reader succeeds on a stream already failed; the content gives the same
// record and leaves the same bytes behind whether it lies in large blocks,
// in blocks of a few bytes or in a raw stream; a record read and written
// again, then read and written once more, gives the same bytes, and the
// second read takes exactly what the first write wrote.
#include <string>

#include "core/compressed_file.h"
#include "fuzz_support.h"
#include "save_record_kinds.h"

namespace {

constexpr int32_t SENTINEL = 0x5EED5EED;

enum class layout { large_blocks, small_blocks, raw };

// A stream over the content laid out one way.
void write_content(const std::string &path, layout how, const uint8_t *data, size_t size)
{
    static std::vector<uint8_t> block(16), packed(FILECOMP_BUFFER2_SIZE);
    compressed_filest f;
    if (how == layout::small_blocks)
        f.set_buffers(block.data(), 5, packed.data(), FILECOMP_BUFFER2_SIZE);
    else
        f.use_save_buffers();
    f.set_threads(0);
    fuzz_require(f.open(path, false), "a scratch stream opens");
    f.compressed = how != layout::raw;
    f.write_data(data, int32_t(size));
    fuzz_require(f.close(), "a scratch stream closes whole");
}

void open_to_read(compressed_filest &f, const std::string &path, bool compressed)
{
    f.use_save_buffers();
    f.set_threads(0);
    fuzz_require(f.open(path, true), "a scratch stream opens for reading");
    f.compressed = compressed;
}

struct outcome {
    bool ok = false;
    std::vector<uint8_t> written;  // the record written again, raw
    size_t left = 0;               // bytes after the record
};

outcome read_record(const record_kind &k, int32_t version, const std::string &path, bool compressed)
{
    outcome o;
    compressed_filest in, out;
    open_to_read(in, path, compressed);
    const std::string rewritten = fuzz_file("rewritten.dat");
    fuzz_require(out.open(rewritten, false), "the rewrite opens");
    out.compressed = false;
    o.ok = k.run(in, version, &out);
    fuzz_require(o.ok == !in.failed(), "a reader succeeds exactly when its stream is not failed");
    fuzz_require(out.close(), "the rewrite closes");
    if (o.ok) {
        o.written = fuzz_read_file(rewritten);
        uint8_t b;
        while (in.read_byte(b))
            ++o.left;
    }
    return o;
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    fuzz_bytes input(data, size);
    const record_kind &k = save_record_kinds()[input.byte() % save_record_kinds().size()];
    const int32_t version = SAVE_RECORD_VERSIONS[input.byte() % std::size(SAVE_RECORD_VERSIONS)];
    const std::string path = fuzz_file("record.dat");

    outcome first;
    bool have_first = false;
    for (layout how : {layout::large_blocks, layout::small_blocks, layout::raw}) {
        write_content(path, how, input.rest(), input.rest_size());
        const outcome o = read_record(k, version, path, how != layout::raw);
        if (!have_first) {
            first = o;
            have_first = true;
            continue;
        }
        fuzz_require(o.ok == first.ok && o.written == first.written && o.left == first.left,
                     "the record read is the same however its bytes are laid in blocks");
    }

    {
        compressed_filest in;
        write_content(path, layout::large_blocks, input.rest(), input.rest_size());
        open_to_read(in, path, true);
        in.fail_damaged("marked failed before the read");
        fuzz_require(!k.run(in, version, nullptr), "no reader succeeds on a stream already failed");
    }
    if (!first.ok)
        return;

    // Write, read, write: the same bytes, every one of them taken.
    std::vector<uint8_t> again = first.written;
    for (int i = 0; i < 4; ++i)
        again.push_back(uint8_t(uint32_t(SENTINEL) >> (8 * i)));
    write_content(path, layout::large_blocks, again.data(), again.size());
    compressed_filest in, out;
    open_to_read(in, path, true);
    const std::string second = fuzz_file("second.dat");
    fuzz_require(out.open(second, false), "the second rewrite opens");
    out.compressed = false;
    // The game writes the current layout whatever version it read.
    fuzz_require(k.run(in, SAVE_RECORD_VERSIONS[std::size(SAVE_RECORD_VERSIONS) - 1], &out), "a record written by the game reads back");
    int32_t sentinel = 0;
    fuzz_require(in.read_int32(sentinel) && sentinel == SENTINEL, "the reader takes exactly what the writer wrote");
    fuzz_require(out.close(), "the second rewrite closes");
    fuzz_require(fuzz_read_file(second) == first.written, "write, read, write gives the same bytes");
}
