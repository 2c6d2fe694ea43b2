// The save stream read from any bytes, laid out as a save is: the version and
// the compressed flag outside the blocks, then the blocks.
//
// Properties: once a read fails (or raises a zlib error) the stream stays
// failed and no later read of any kind succeeds; the bytes read are the same
// whatever size the reads take and whether blocks are inflated ahead on
// worker threads; the bytes read, written again, read back the same, and two
// writes of them (on one thread or several, in large blocks or small) make
// files that read the same, the same block size making the same file.
#include <cstring>
#include <stdexcept>

#include "core/compressed_file.h"
#include "fuzz_support.h"

namespace {

// Past this the rest of a long stream adds nothing the first part did not.
constexpr size_t MAX_CONTENT = 4u << 20;

struct stream_read {
    bool header = false;
    int32_t version = 0;
    bool compressed = false;
    std::vector<uint8_t> content;
    bool raised = false;
    std::string error;
};

void require_stays_failed(compressed_filest &f)
{
    fuzz_require(f.failed(), "a stream whose read failed is marked failed");
    uint8_t b;
    int32_t i;
    std::string s;
    std::vector<int32_t> v;
    uint8_t *array = nullptr;
    int32_t array_size = 0;
    fuzz_require(!f.read_byte(b) && !f.read_int32(i) && !f.read_string(s) && !f.read_int_vector(v) &&
                     !f.read_byte_array(array, array_size) && !f.read_data(&b, 1) && !f.read_file_int32(i),
                 "no read succeeds on a failed stream");
    fuzz_require(array == nullptr, "a failed read hands out no array");
}

stream_read read_stream(const std::string &path, int32_t threads, size_t chunk, bool use_save_buffers = true)
{
    stream_read r;
    compressed_filest f;
    if (use_save_buffers)
        f.use_save_buffers();
    f.set_threads(threads);
    fuzz_require(f.open(path, true), "the file opens");
    r.header = f.read_file_int32(r.version);
    int32_t flag = 0;
    r.header = r.header && f.read_file_int32(flag);
    if (!r.header) {
        require_stays_failed(f);
        return r;
    }
    r.compressed = flag != 0;
    f.compressed = r.compressed;
    std::vector<uint8_t> part(chunk);
    try {
        while (r.content.size() < MAX_CONTENT && f.read_data(part.data(), int32_t(chunk)))
            r.content.insert(r.content.end(), part.begin(), part.end());
    } catch (const std::runtime_error &e) {
        r.raised = true;
        r.error = e.what();
    }
    if (r.content.size() < MAX_CONTENT) {
        if (!r.raised)
            r.error = f.error_text();
        require_stays_failed(f);
    }
    return r;
}

// Writes a save of the given content; the file's bytes.
std::vector<uint8_t> write_stream(const std::string &path, const stream_read &r, int32_t threads,
                                  int32_t block_size)
{
    static std::vector<uint8_t> block(FILECOMP_BUFFER_SIZE), packed(FILECOMP_BUFFER2_SIZE);
    compressed_filest f;
    if (block_size == FILECOMP_BUFFER_SIZE)
        f.use_save_buffers();
    else
        f.set_buffers(block.data(), block_size, packed.data(), FILECOMP_BUFFER2_SIZE);
    f.set_threads(threads);
    fuzz_require(f.open(path, false), "a scratch save opens");
    f.write_file_int32(r.version);
    f.write_file_int32(r.compressed ? 1 : 0);
    f.compressed = r.compressed;
    fuzz_require(f.write_data(r.content.data(), int32_t(r.content.size())), "the content is written");
    fuzz_require(f.close(), "the save closes whole");
    return fuzz_read_file(path);
}

bool is_prefix(const std::vector<uint8_t> &part, const std::vector<uint8_t> &whole)
{
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

} // namespace

void fuzz_one(const uint8_t *data, size_t size)
{
    const std::string path = fuzz_file("in.sav");
    fuzz_write_file(path, data, size);

    const stream_read bytewise = read_stream(path, 0, 1);
    for (size_t chunk : {size_t(7), size_t(4096)}) {
        const stream_read r = read_stream(path, 0, chunk);
        fuzz_require(is_prefix(r.content, bytewise.content) &&
                         bytewise.content.size() - r.content.size() < chunk,
                     "reads of any size see the same bytes");
    }
    const stream_read ahead = read_stream(path, 2, 1);
    fuzz_require(ahead.content == bytewise.content, "blocks inflated ahead read the same bytes");
    fuzz_require(ahead.raised == bytewise.raised && ahead.error == bytewise.error,
                 "blocks inflated ahead fail the same way");
    // A stream's own large buffers take any block the save buffers take.
    const stream_read large = read_stream(path, 0, 1, false);
    fuzz_require(is_prefix(bytewise.content, large.content), "larger buffers read at least the same bytes");
    if (!bytewise.header)
        return;

    const std::string again = fuzz_file("again.sav");
    const std::vector<uint8_t> written = write_stream(again, bytewise, 0, FILECOMP_BUFFER_SIZE);
    const stream_read reread = read_stream(again, 0, 1);
    fuzz_require(reread.content == bytewise.content && !reread.raised,
                 "what was read, written again, reads back the same");
    fuzz_require(reread.error == "Error loading file: unexpected end of file",
                 "a whole save ends only at its end");
    fuzz_require(write_stream(again, bytewise, 2, FILECOMP_BUFFER_SIZE) == written,
                 "workers write the same file as one thread");
    write_stream(again, bytewise, 0, 7);
    fuzz_require(read_stream(again, 0, 1).content == bytewise.content, "small blocks read back the same");
}
