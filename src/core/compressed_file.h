#pragma once
// `compressed_filest`: the binary stream every save file passes through. Plain
// little-endian values go through a block buffer; in compressed mode each full
// (or final) block is deflated into one self-contained zlib stream preceded by
// its signed 32-bit length, in raw mode the bytes go straight to the file.
// Because every block stands alone, a writer deflates full blocks on a few
// worker threads and writes them in order, and a reader inflates the blocks
// ahead of the one being read; the bytes on disk are the same as on one thread.
// Also the shared block buffers and the small record serialisers built on it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;
struct compressed_block_outcome;

// Buffer pairs shared by every stream that points at them. The save and world
// code uses the 20,000 / 80,000-byte pair; streams made by the constructor use a
// default pair of 1,000,000 / 2,000,000 bytes. The two aux buffers are only
// named for outside tools.
inline constexpr int32_t FILECOMP_BUFFER_SIZE = 20000;
inline constexpr int32_t FILECOMP_BUFFER2_SIZE = 80000;
inline constexpr int32_t DEFAULT_BLOCK_BUFFER_SIZE = 1000000;
inline constexpr int32_t DEFAULT_COMPRESSED_BUFFER_SIZE = 2000000;
extern uint8_t filecomp_buffer[FILECOMP_BUFFER_SIZE];
extern uint8_t filecomp_buffer2[FILECOMP_BUFFER2_SIZE];
extern uint8_t filecomp_buffer_aux[FILECOMP_BUFFER_SIZE];
extern uint8_t filecomp_buffer2_aux[FILECOMP_BUFFER2_SIZE];

// Longest string the stream writes, the longest its 16-bit length can carry
// and so the longest read_string accepts; a longer one is written as an empty
// string.
inline constexpr int32_t COMPRESSED_STRING_MAX = 32767;

// The deflate level of every block written. A reader inflates any level, so
// files written at the slowest level (9) load as before. Level 4 leaves mixed
// record data within about one percent of level 9's size at twice its speed,
// and deflates the long runs of ascending ids of a large world's space
// allocation (where level 9's deep match search finds nothing better and
// costs most) some thirty times faster.
inline constexpr int COMPRESSED_DEFLATE_LEVEL = 4;

// Raises std::runtime_error("Error loading file: <operation> <code text>") for any
// result other than Z_OK.
void zlib_check(int result, const char *operation);
// The text appended after the operation name for a zlib result (empty for Z_OK).
std::string zlib_result_text(int result);

class compressed_filest {
public:
    compressed_filest();
    ~compressed_filest();
    compressed_filest(const compressed_filest &) = delete;
    compressed_filest &operator=(const compressed_filest &) = delete;

    // Points the stream at a buffer pair it does not own; kept across open and close.
    void set_buffers(uint8_t *block, int32_t block_size, uint8_t *compressed, int32_t compressed_size);
    // The 20,000 / 80,000-byte pair of the save and world files.
    void use_save_buffers();

    // Worker threads for whole blocks: -1 (the default) picks a count from the
    // machine, 0 keeps every block on the calling thread. At most a few blocks
    // per worker are in flight, so memory stays bounded whatever the file size.
    void set_threads(int32_t count) { thread_setting = count; }

    bool open(const std::string &name, bool for_reading);
    bool is_open() const { return file != nullptr; }
    // Deflates and writes the partly filled block of a writer and pushes the
    // file's own buffer to disk; false when no file is open or a write failed.
    bool flush();
    // Flushes a writer's last block, waits for every block in flight, then
    // closes. False when anything written since open failed to reach the file,
    // so a cut-short save is never taken for a whole one.
    bool close();

    // The sticky failure state: set by the first failed write or read (a
    // damaged length field, a short file, a full disk), cleared by open and by
    // clear_error. While set, further reads and writes fail at once.
    bool failed() const { return fail_state; }
    const std::string &error_text() const { return fail_text; }
    void clear_error();
    // For record readers that find a value the format does not allow (a count
    // above its fixed array): sets the failure state with that text; false.
    bool fail_damaged(const std::string &what);
    // Reads the count of a list of records; a negative count damages the
    // stream ("<what> count <n> out of range").
    bool read_record_count(int32_t &count, const char *what);

    bool write_data(const void *bytes, int32_t length);
    bool read_data(void *destination, int32_t length);

    bool write_byte(uint8_t value);
    bool write_int16(int16_t value);
    bool write_int32(int32_t value);
    bool write_uint32(uint32_t value);
    bool write_int64(int64_t value);
    // A flag kept in an int32 but stored as one byte: its low byte.
    bool write_flag_byte(int32_t value);
    bool read_byte(uint8_t &destination);
    bool read_byte(int8_t &destination);
    bool read_bool(bool &destination);
    // A bool as one byte, 0 or 1; the reader takes any non-zero byte as set.
    bool write_bool(bool value);
    bool read_int16(int16_t &destination);
    bool read_int16(uint16_t &destination);
    bool read_int32(int32_t &destination);
    bool read_int32(uint32_t &destination);
    bool read_int64(int64_t &destination);

    // Presence flag of an optional object: 1 when it exists, 0 when not.
    bool write_presence(const void *pointer);
    bool read_presence();

    bool write_string(const std::string &text);
    bool read_string(std::string &text);

    bool write_short_vector(const std::vector<int16_t> &values);
    bool read_short_vector(std::vector<int16_t> &values);
    bool write_int_vector(const std::vector<int32_t> &values);
    bool read_int_vector(std::vector<int32_t> &values);
    bool write_byte_vector(const std::vector<uint8_t> &values);
    bool read_byte_vector(std::vector<uint8_t> &values);
    // A {bytes, size} pair such as a flag array's storage. The reader frees with
    // delete[] and allocates with new[].
    bool write_byte_array(const uint8_t *bytes, int32_t size);
    bool read_byte_array(uint8_t *&bytes, int32_t &size);
    // A bit vector: an int32 bit count, then one byte (0 or 1) per bit in index
    // order. The reader takes any non-zero byte as a set bit and grows the
    // vector only as bytes arrive, so a damaged count cannot allocate.
    bool write_bit_vector(const std::vector<bool> &bits);
    bool read_bit_vector(std::vector<bool> &bits);
    // A list of owned heap strings; the reader appends new strings it allocates.
    bool write_string_list(const std::vector<std::string *> &list);
    bool read_string_list(std::vector<std::string *> &list);
    // The same for a list of plain strings.
    bool write_string_vector(const std::vector<std::string> &list);
    bool read_string_vector(std::vector<std::string> &list);

    // Header fields that must be readable before the mode is known (a file's
    // version and compressed flag) bypass the block buffer.
    bool write_file_int32(int32_t value);
    bool read_file_int32(int32_t &destination);

    bool compressed = true;

private:
    struct block_pipeline;
    using block_outcome = compressed_block_outcome;

    bool fail(const std::string &text);
    int32_t worker_count() const;
    bool load_block();
    bool load_block_here();
    bool load_block_ahead();
    void raise_read_error(const block_outcome &outcome);
    void read_ahead();
    bool read_frame(void *destination, size_t length, std::string &error);
    bool settle_read_ahead();
    bool compress_block_here();
    bool hand_off_block();
    bool write_finished_blocks(bool all);
    bool write_block(const block_outcome &outcome, const uint8_t *bytes);
    bool read_raw(void *destination, size_t length);
    bool write_raw(const void *bytes, size_t length);
    template <class T> bool read_count_then(std::vector<T> &values);
    template <class T> bool read_fixed(T &destination);
    template <class T> bool write_fixed(T value);

    std::FILE *file = nullptr;
    bool writing = false;
    bool fail_state = false;
    std::string fail_text;

    uint8_t *block_buffer;
    int32_t block_buffer_size;
    int32_t fill = 0;
    int32_t read_position = 0;
    uint8_t *compressed_buffer;
    int32_t compressed_buffer_size;
    int32_t block_length = 0;

    // zlib states kept for the stream's life and reset per block, so a block
    // costs no allocation.
    z_stream_s *deflater = nullptr;
    z_stream_s *inflater = nullptr;

    // Blocks on the worker threads, oldest first; absent until a stream has a
    // second block to handle and dropped at close.
    std::unique_ptr<block_pipeline> pipeline;
    int32_t thread_setting = -1;
    int64_t blocks_loaded = 0;
    // A reader's file offsets: past the last block handed to the caller, and
    // past the last block read ahead (a raw read goes back to the first).
    int64_t consumed_offset = 0;
    int64_t ahead_offset = 0;
    bool ahead_stopped = false;
};

// ---- Record serialisers shared by the abstract buildings, sites and items ----

// Fourteen int32 fields; a new record starts with fields 1 to 6 at -1, the rest 0.
struct int14_recordst {
    int32_t field[14];
    int14_recordst();
};
bool write_int14_record_list(compressed_filest &file, const std::vector<int14_recordst *> &list);
bool read_int14_record_list(compressed_filest &file, std::vector<int14_recordst *> &list);

// Sixteen values of which the second is stored last, as 16 bits.
struct named_building_recordst {
    int32_t field1 = 0;
    int16_t field2 = 0;
    int32_t field3_15[13] = {};
};
bool write_named_building_record(compressed_filest &file, const named_building_recordst &record);
bool read_named_building_record(compressed_filest &file, named_building_recordst &record);

// Eight int32 fields: field 1 is 0, fields 2 to 6 are -1, fields 7 and 8 are 0.
struct int8_recordst {
    int32_t field[8];
    int8_recordst();
};
// A list of 8-field records followed by one int32 vector; the owner deletes the records.
struct int8_record_listst {
    std::vector<int8_recordst *> records;
    std::vector<int32_t> values;
    int8_record_listst() = default;
    int8_record_listst(const int8_record_listst &) = delete;
    int8_record_listst &operator=(const int8_record_listst &) = delete;
    ~int8_record_listst();
};
bool write_int8_record_list(compressed_filest &file, const int8_record_listst &list);
bool read_int8_record_list(compressed_filest &file, int8_record_listst &list);

// A 32-bit value, a list of 7-field records (fields 3 to 7 start at -1), two more values.
struct int7_recordst {
    int32_t field[7];
    int7_recordst();
};
struct int7_record_groupst {
    int32_t value = 0;
    std::vector<int7_recordst *> records;
    int32_t tail[2] = {0, 0};
    int7_record_groupst() = default;
    int7_record_groupst(const int7_record_groupst &) = delete;
    int7_record_groupst &operator=(const int7_record_groupst &) = delete;
    ~int7_record_groupst();
};
bool write_int7_record_group(compressed_filest &file, const int7_record_groupst &group);
bool read_int7_record_group(compressed_filest &file, int7_record_groupst &group);

// One value, three int32 vectors and a byte vector, in the order written.
struct int_lists_recordst {
    int32_t value = 0;
    std::vector<int32_t> list_a;
    std::vector<int32_t> list_b;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> list_c;
};
bool write_int_lists_record(compressed_filest &file, const int_lists_recordst &record);
bool read_int_lists_record(compressed_filest &file, int_lists_recordst &record);
void copy_int_lists_record(int_lists_recordst &to, const int_lists_recordst &from);

// Three int32 fields: two ids (start -1) and a flag word (starts 0).
struct topic_recordst {
    int32_t first = -1;
    int32_t second = -1;
    int32_t flags = 0;
};
bool write_topic_record(compressed_filest &file, const topic_recordst &record);
bool read_topic_record(compressed_filest &file, topic_recordst &record);
