#include "core/compressed_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <zlib.h>

uint8_t filecomp_buffer[FILECOMP_BUFFER_SIZE];
uint8_t filecomp_buffer2[FILECOMP_BUFFER2_SIZE];
uint8_t filecomp_buffer_aux[FILECOMP_BUFFER_SIZE];
uint8_t filecomp_buffer2_aux[FILECOMP_BUFFER2_SIZE];

namespace {

uint8_t default_block_buffer[DEFAULT_BLOCK_BUFFER_SIZE];
uint8_t default_compressed_buffer[DEFAULT_COMPRESSED_BUFFER_SIZE];

// Elements read per step by the vector readers: a damaged count can then cost
// no more memory than the data that actually follows it.
constexpr int32_t READ_CHUNK = 4096;

template <class T> T to_little_endian(T value)
{
    if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1) {
        T out;
        auto *s = reinterpret_cast<const uint8_t *>(&value);
        auto *d = reinterpret_cast<uint8_t *>(&out);
        for (size_t i = 0; i < sizeof(T); ++i) d[i] = s[sizeof(T) - 1 - i];
        return out;
    } else {
        return value;
    }
}

template <class T> bool write_elements(compressed_filest &file, const T *values, size_t count)
{
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
        // The block copy splits across blocks by itself; one call per vector.
        const uint8_t *bytes = reinterpret_cast<const uint8_t *>(values);
        size_t total = count * sizeof(T);
        while (total > 0) {
            int32_t part = (int32_t)std::min<size_t>(total, 1u << 30);
            if (!file.write_data(bytes, part)) return false;
            bytes += part;
            total -= (size_t)part;
        }
        return true;
    } else {
        bool ok = true;
        for (size_t i = 0; i < count; ++i) {
            T le = to_little_endian(values[i]);
            ok = file.write_data(&le, (int32_t)sizeof(T)) && ok;
        }
        return ok;
    }
}

}  // namespace

std::string zlib_result_text(int result)
{
    switch (result) {
    case Z_OK: return "";
    case Z_STREAM_END: return " Z_STREAM_END";
    case Z_NEED_DICT: return " Z_NEED_DICT";
    case Z_ERRNO: return " Z_ERRNO";
    case Z_STREAM_ERROR: return " Z_STREAM_ERROR";
    case Z_DATA_ERROR: return " Z_DATA_ERROR";
    case Z_MEM_ERROR: return " Z_MEM_ERROR";
    case Z_BUF_ERROR: return " Z_BUF_ERROR";
    case Z_VERSION_ERROR: return " Z_VERSION_ERROR";
    default: return " Unknown error code " + std::to_string(result);
    }
}

void zlib_check(int result, const char *operation)
{
    if (result == Z_OK) return;
    throw std::runtime_error(std::string("Error loading file: ") + operation + zlib_result_text(result));
}

compressed_filest::compressed_filest()
    : block_buffer(default_block_buffer), block_buffer_size(DEFAULT_BLOCK_BUFFER_SIZE),
      compressed_buffer(default_compressed_buffer), compressed_buffer_size(DEFAULT_COMPRESSED_BUFFER_SIZE)
{
}

compressed_filest::~compressed_filest()
{
    try {
        close();
    } catch (...) {
        // A destructor cannot report; the writer that cared called close itself.
    }
    if (deflater) {
        deflateEnd(deflater);
        delete deflater;
    }
    if (inflater) {
        inflateEnd(inflater);
        delete inflater;
    }
}

void compressed_filest::set_buffers(uint8_t *block, int32_t block_size, uint8_t *compressed_bytes,
                                    int32_t compressed_size)
{
    block_buffer = block;
    block_buffer_size = block_size;
    compressed_buffer = compressed_bytes;
    compressed_buffer_size = compressed_size;
    fill = 0;
    read_position = 0;
}

void compressed_filest::use_save_buffers()
{
    set_buffers(filecomp_buffer, FILECOMP_BUFFER_SIZE, filecomp_buffer2, FILECOMP_BUFFER2_SIZE);
}

bool compressed_filest::fail(const std::string &text)
{
    if (!fail_state) {
        fail_state = true;
        fail_text = text;
    }
    return false;
}

bool compressed_filest::fail_damaged(const std::string &what)
{
    return fail("Error loading file: " + what);
}

void compressed_filest::clear_error()
{
    fail_state = false;
    fail_text.clear();
}

bool compressed_filest::open(const std::string &name, bool for_reading)
{
    if (name.empty()) return false;
    // A writer still open keeps its last block: close flushes it first.
    if (file) close();
    fill = 0;
    read_position = 0;
    block_length = 0;
    clear_error();
    // A reader never writes, so a save on read-only media still loads.
    file = std::fopen(name.c_str(), for_reading ? "rb" : "wb");
    writing = !for_reading;
    if (!file) {
        fail(std::string(for_reading ? "Error loading file: unable to open " : "Error saving file: unable to open ") +
             name + " (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

bool compressed_filest::write_raw(const void *bytes, size_t length)
{
    if (length == 0) return true;
    if (std::fwrite(bytes, 1, length, file) != length)
        return fail(std::string("Error saving file: write failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::read_raw(void *destination, size_t length)
{
    if (length == 0) return true;
    if (std::fread(destination, 1, length, file) != length)
        return fail(std::feof(file) ? "Error loading file: unexpected end of file"
                                    : std::string("Error loading file: read failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::flush()
{
    if (!file) return false;
    if (fail_state) return false;
    if (writing && compressed && fill > 0) {
        if (!deflater) {
            auto *made = new z_stream{};
            int result = deflateInit2(made, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
            if (result != Z_OK) delete made;
            zlib_check(result, "deflateInit");
            deflater = made;
        } else {
            zlib_check(deflateReset(deflater), "deflateInit");
        }
        deflater->next_in = block_buffer;
        deflater->avail_in = (uInt)fill;
        deflater->next_out = compressed_buffer;
        deflater->avail_out = (uInt)compressed_buffer_size;
        int result = deflate(deflater, Z_FINISH);
        // A compressed buffer too small for the block leaves deflate short of
        // its end; that is a buffer error, never a cut block on disk.
        if (result == Z_OK) result = Z_BUF_ERROR;
        if (result != Z_STREAM_END) zlib_check(result, "deflate");
        int32_t length = (int32_t)deflater->total_out;
        fill = 0;
        read_position = 0;
        if (length != 0) {
            int32_t le = to_little_endian(length);
            if (!write_raw(&le, 4) || !write_raw(compressed_buffer, (size_t)length)) return false;
        }
    }
    if (writing && std::fflush(file) != 0)
        return fail(std::string("Error saving file: write failed (") + std::strerror(errno) + ")");
    return true;
}

bool compressed_filest::close()
{
    if (!file) return true;
    bool ok = true;
    try {
        if (writing) ok = flush();
    } catch (...) {
        std::fclose(file);
        file = nullptr;
        throw;
    }
    if (std::fclose(file) != 0 && writing)
        ok = fail(std::string("Error saving file: close failed (") + std::strerror(errno) + ")");
    file = nullptr;
    fill = 0;
    read_position = 0;
    if (writing && fail_state) ok = false;
    return ok;
}

bool compressed_filest::write_data(const void *bytes, int32_t length)
{
    // Most values fit whole in the block buffer.
    if (compressed && writing && length > 0 && fill + length <= block_buffer_size && file && !fail_state) {
        std::memcpy(block_buffer + fill, bytes, (size_t)length);
        fill += length;
        return true;
    }
    if (!file || fail_state) return false;
    if (!writing) return false;
    if (length <= 0) return true;
    if (!compressed) return write_raw(bytes, (size_t)length);
    const uint8_t *source = static_cast<const uint8_t *>(bytes);
    while (length > 0) {
        if (fill >= block_buffer_size && !flush()) return false;
        int32_t part = std::min(length, block_buffer_size - fill);
        std::memcpy(block_buffer + fill, source, (size_t)part);
        fill += part;
        source += part;
        length -= part;
    }
    return true;
}

bool compressed_filest::load_block()
{
    read_position = 0;
    fill = 0;
    int32_t length;
    if (!read_raw(&length, 4)) return false;
    length = to_little_endian(length);
    block_length = length;
    if (length <= 0 || length > compressed_buffer_size)
        return fail("Error loading file: block length " + std::to_string(length) + " out of range");
    if (!read_raw(compressed_buffer, (size_t)length)) return false;

    if (!inflater) {
        auto *made = new z_stream{};
        int result = inflateInit2(made, 15);
        if (result != Z_OK) delete made;
        zlib_check(result, "inflateInit");
        inflater = made;
    } else {
        zlib_check(inflateReset(inflater), "inflateInit");
    }
    inflater->next_in = compressed_buffer;
    inflater->avail_in = (uInt)length;
    inflater->next_out = block_buffer;
    inflater->avail_out = (uInt)block_buffer_size;
    int result = Z_OK;
    while (inflater->avail_out > 0 && inflater->avail_in > 0) {
        result = inflate(inflater, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        zlib_check(result, "inflate");
    }
    // A stream that used up its bytes without reaching its end was cut short;
    // its Adler-32 check was never seen, so its data cannot be trusted.
    if (result != Z_STREAM_END && inflater->avail_out > 0) zlib_check(Z_BUF_ERROR, "inflate");
    if (result != Z_STREAM_END) {
        // The block buffer is full. Only the stream's trailer may remain: a block
        // written through a larger buffer would otherwise be cut here in silence
        // and the reader would go on with the next block's bytes.
        uint8_t spare;
        inflater->next_out = &spare;
        inflater->avail_out = 1;
        result = inflater->avail_in > 0 ? inflate(inflater, Z_NO_FLUSH) : Z_BUF_ERROR;
        if (result == Z_DATA_ERROR || result == Z_NEED_DICT || result == Z_MEM_ERROR) zlib_check(result, "inflate");
        if (result != Z_STREAM_END || inflater->avail_out == 0) {
            fill = 0;
            return fail("Error loading file: block larger than " + std::to_string(block_buffer_size) + " bytes");
        }
    }
    fill = (int32_t)inflater->total_out;
    if (fill == 0) return fail("Error loading file: empty block");
    return true;
}

bool compressed_filest::read_data(void *destination, int32_t length)
{
    // Most values lie whole inside the loaded block.
    if (compressed && length > 0 && read_position + length <= fill && file && !fail_state) {
        std::memcpy(destination, block_buffer + read_position, (size_t)length);
        read_position += length;
        return true;
    }
    if (!file || fail_state) return false;
    if (length <= 0) return true;
    if (!compressed) return read_raw(destination, (size_t)length);
    uint8_t *target = static_cast<uint8_t *>(destination);
    while (length > 0) {
        if (fill == 0 || read_position >= fill) {
            if (!load_block()) return false;
        }
        int32_t part = std::min(length, fill - read_position);
        std::memcpy(target, block_buffer + read_position, (size_t)part);
        read_position += part;
        target += part;
        length -= part;
    }
    return true;
}

// Fixed-size values take a copy of known size inside the current block, which
// the compiler turns into a plain load or store; the general path handles the
// block edges.
template <class T> bool compressed_filest::write_fixed(T value)
{
    T le = to_little_endian(value);
    if (compressed && writing && fill + (int32_t)sizeof(T) <= block_buffer_size && file && !fail_state) {
        std::memcpy(block_buffer + fill, &le, sizeof(T));
        fill += (int32_t)sizeof(T);
        return true;
    }
    return write_data(&le, (int32_t)sizeof(T));
}

template <class T> bool compressed_filest::read_fixed(T &destination)
{
    T le;
    if (compressed && read_position + (int32_t)sizeof(T) <= fill && file && !fail_state) {
        std::memcpy(&le, block_buffer + read_position, sizeof(T));
        read_position += (int32_t)sizeof(T);
    } else if (!read_data(&le, (int32_t)sizeof(T))) {
        return false;
    }
    destination = to_little_endian(le);
    return true;
}

bool compressed_filest::write_byte(uint8_t value) { return write_fixed(value); }
bool compressed_filest::write_int16(int16_t value) { return write_fixed(value); }
bool compressed_filest::write_int32(int32_t value) { return write_fixed(value); }
bool compressed_filest::write_uint32(uint32_t value) { return write_fixed(value); }
bool compressed_filest::write_int64(int64_t value) { return write_fixed(value); }
bool compressed_filest::read_byte(uint8_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_byte(int8_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_bool(bool &destination)
{
    uint8_t b;
    if (!read_data(&b, 1)) return false;
    destination = b != 0;
    return true;
}
bool compressed_filest::read_int16(int16_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int16(uint16_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int32(int32_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int32(uint32_t &destination) { return read_fixed(destination); }
bool compressed_filest::read_int64(int64_t &destination) { return read_fixed(destination); }

bool compressed_filest::write_presence(const void *pointer)
{
    write_byte(pointer ? 1 : 0);
    return pointer != nullptr;
}

bool compressed_filest::read_presence()
{
    uint8_t b = 0;
    read_byte(b);
    return b != 0;
}

bool compressed_filest::write_string(const std::string &text)
{
    int16_t length = text.size() <= (size_t)COMPRESSED_STRING_MAX ? (int16_t)text.size() : 0;
    if (!write_int16(length)) return false;
    return length == 0 || write_data(text.data(), length);
}

bool compressed_filest::read_string(std::string &text)
{
    text.clear();
    int16_t length;
    if (!read_int16(length)) return false;
    if (length < 0) return fail("Error loading file: string length " + std::to_string(length) + " out of range");
    if (length == 0) return true;
    text.resize((size_t)length);
    if (!read_data(text.data(), length)) {
        text.clear();
        return false;
    }
    return true;
}

bool compressed_filest::write_file_int32(int32_t value)
{
    if (!file || fail_state) return false;
    int32_t le = to_little_endian(value);
    return write_raw(&le, 4);
}

bool compressed_filest::read_file_int32(int32_t &destination)
{
    if (!file || fail_state) return false;
    int32_t le;
    if (!read_raw(&le, 4)) return false;
    destination = to_little_endian(le);
    return true;
}

// Reads a signed count and then that many elements, a chunk at a time, so the
// memory taken never runs ahead of the data in the file.
template <class T> bool compressed_filest::read_count_then(std::vector<T> &values)
{
    values.clear();
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    values.reserve((size_t)std::min(count, READ_CHUNK));
    while (count > 0) {
        int32_t part = std::min(count, READ_CHUNK);
        size_t at = values.size();
        values.resize(at + (size_t)part);
        if (!read_data(values.data() + at, part * (int32_t)sizeof(T))) {
            values.clear();
            return false;
        }
        if constexpr (sizeof(T) > 1)
            for (size_t i = at; i < values.size(); ++i) values[i] = to_little_endian(values[i]);
        count -= part;
    }
    return true;
}

bool compressed_filest::write_short_vector(const std::vector<int16_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_short_vector(std::vector<int16_t> &values) { return read_count_then(values); }

bool compressed_filest::write_int_vector(const std::vector<int32_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_int_vector(std::vector<int32_t> &values) { return read_count_then(values); }

bool compressed_filest::write_byte_vector(const std::vector<uint8_t> &values)
{
    if (!write_int32((int32_t)values.size())) return false;
    return write_elements(*this, values.data(), values.size());
}
bool compressed_filest::read_byte_vector(std::vector<uint8_t> &values) { return read_count_then(values); }

bool compressed_filest::write_byte_array(const uint8_t *bytes, int32_t size)
{
    if (!bytes || size < 0) size = 0;
    if (!write_int32(size)) return false;
    return write_elements(*this, bytes, (size_t)size);
}

bool compressed_filest::read_byte_array(uint8_t *&bytes, int32_t &size)
{
    int32_t count;
    if (!read_int32(count)) return false;
    if (count <= 0) {
        delete[] bytes;
        bytes = nullptr;
        size = 0;
        return true;
    }
    // The bytes are gathered first: a damaged count must not allocate
    // gigabytes ahead of a file that holds a few bytes.
    std::vector<uint8_t> read_bytes;
    read_bytes.reserve((size_t)std::min(count, READ_CHUNK));
    while (count > 0) {
        int32_t part = std::min(count, READ_CHUNK);
        size_t at = read_bytes.size();
        read_bytes.resize(at + (size_t)part);
        if (!read_data(read_bytes.data() + at, part)) return false;
        count -= part;
    }
    if (size != (int32_t)read_bytes.size() || !bytes) {
        delete[] bytes;
        bytes = new uint8_t[read_bytes.size()];
        size = (int32_t)read_bytes.size();
    }
    std::memcpy(bytes, read_bytes.data(), read_bytes.size());
    return true;
}

bool compressed_filest::write_string_list(const std::vector<std::string *> &list)
{
    bool ok = write_int32((int32_t)list.size());
    for (const std::string *s : list) ok = write_string(s ? *s : std::string()) && ok;
    return ok;
}

bool compressed_filest::read_string_list(std::vector<std::string *> &list)
{
    for (std::string *s : list) delete s;
    list.clear();
    int32_t count;
    if (!read_int32(count)) return false;
    if (count < 0) return fail("Error loading file: count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        auto *s = new std::string();
        list.push_back(s);
        if (!read_string(*s)) return false;
    }
    return true;
}

// ---- Record serialisers ----

namespace {

bool write_fields(compressed_filest &file, const int32_t *fields, int n)
{
    bool ok = true;
    for (int i = 0; i < n; ++i) ok = file.write_int32(fields[i]) && ok;
    return ok;
}

bool read_fields(compressed_filest &file, int32_t *fields, int n)
{
    for (int i = 0; i < n; ++i)
        if (!file.read_int32(fields[i])) return false;
    return true;
}

template <class R> bool write_record_list(compressed_filest &file, const std::vector<R *> &list, int n)
{
    bool ok = file.write_int32((int32_t)list.size());
    for (const R *r : list) ok = write_fields(file, r->field, n) && ok;
    return ok;
}

// Appends records as they are read; a damaged count stops at the end of the data.
template <class R> bool read_record_list(compressed_filest &file, std::vector<R *> &list, int n)
{
    int32_t count;
    if (!file.read_int32(count)) return false;
    if (count < 0) return file.fail_damaged("record count " + std::to_string(count) + " out of range");
    for (int32_t i = 0; i < count; ++i) {
        R *r = new R();
        if (!read_fields(file, r->field, n)) {
            delete r;
            return false;
        }
        list.push_back(r);
    }
    return true;
}

}  // namespace

int14_recordst::int14_recordst()
{
    for (int i = 0; i < 14; ++i) field[i] = i < 6 ? -1 : 0;
}

bool write_int14_record_list(compressed_filest &file, const std::vector<int14_recordst *> &list)
{
    return write_record_list(file, list, 14);
}

bool read_int14_record_list(compressed_filest &file, std::vector<int14_recordst *> &list)
{
    return read_record_list(file, list, 14);
}

bool write_named_building_record(compressed_filest &file, const named_building_recordst &record)
{
    bool ok = file.write_int32(record.field1);
    ok = write_fields(file, record.field3_15, 13) && ok;
    return file.write_int16(record.field2) && ok;
}

bool read_named_building_record(compressed_filest &file, named_building_recordst &record)
{
    return file.read_int32(record.field1) && read_fields(file, record.field3_15, 13) &&
           file.read_int16(record.field2);
}

int8_recordst::int8_recordst()
{
    for (int i = 0; i < 8; ++i) field[i] = (i >= 1 && i <= 5) ? -1 : 0;
}

int8_record_listst::~int8_record_listst()
{
    for (int8_recordst *r : records) delete r;
}

bool write_int8_record_list(compressed_filest &file, const int8_record_listst &list)
{
    bool ok = write_record_list(file, list.records, 8);
    return file.write_int_vector(list.values) && ok;
}

bool read_int8_record_list(compressed_filest &file, int8_record_listst &list)
{
    return read_record_list(file, list.records, 8) && file.read_int_vector(list.values);
}

int7_recordst::int7_recordst()
{
    for (int i = 0; i < 7; ++i) field[i] = i >= 2 ? -1 : 0;
}

int7_record_groupst::~int7_record_groupst()
{
    for (int7_recordst *r : records) delete r;
}

bool write_int7_record_group(compressed_filest &file, const int7_record_groupst &group)
{
    bool ok = file.write_int32(group.value);
    ok = write_record_list(file, group.records, 7) && ok;
    return write_fields(file, group.tail, 2) && ok;
}

bool read_int7_record_group(compressed_filest &file, int7_record_groupst &group)
{
    return file.read_int32(group.value) && read_record_list(file, group.records, 7) &&
           read_fields(file, group.tail, 2);
}

bool write_int_lists_record(compressed_filest &file, const int_lists_recordst &record)
{
    bool ok = file.write_int32(record.value);
    ok = file.write_int_vector(record.list_a) && ok;
    ok = file.write_int_vector(record.list_b) && ok;
    ok = file.write_byte_vector(record.bytes) && ok;
    return file.write_int_vector(record.list_c) && ok;
}

bool read_int_lists_record(compressed_filest &file, int_lists_recordst &record)
{
    return file.read_int32(record.value) && file.read_int_vector(record.list_a) &&
           file.read_int_vector(record.list_b) && file.read_byte_vector(record.bytes) &&
           file.read_int_vector(record.list_c);
}

void copy_int_lists_record(int_lists_recordst &to, const int_lists_recordst &from)
{
    to = from;
}

bool write_topic_record(compressed_filest &file, const topic_recordst &record)
{
    bool ok = file.write_int32(record.first);
    ok = file.write_int32(record.second) && ok;
    return file.write_int32(record.flags) && ok;
}

bool read_topic_record(compressed_filest &file, topic_recordst &record)
{
    return file.read_int32(record.first) && file.read_int32(record.second) && file.read_int32(record.flags);
}
