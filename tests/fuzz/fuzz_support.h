#pragma once
// What every fuzz target shares: the libFuzzer entry points, a failed
// property as a crash (so libFuzzer keeps the input and a replay fails), a
// private working folder for the files the readers write (errorlog.txt ...),
// and a small reader of the fuzzer's bytes.
//
// A target defines fuzz_one(data, size). Built with DV_FUZZ it is a libFuzzer
// program; otherwise replay_main.cpp runs it over the files it is given.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/flagarray.h"

// The target's own work on one input.
void fuzz_one(const uint8_t *data, size_t size);

// Stops the process with the property's text when it does not hold.
void fuzz_require(bool holds, const char *property);

// The process's own folder (made once, the working folder from then on) and
// a path inside it.
const std::filesystem::path &fuzz_folder();
std::string fuzz_file(const std::string &name);

void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size);
std::vector<uint8_t> fuzz_read_file(const std::string &path);

// The bytes of a flag array, to compare two.
std::string fuzz_flag_bytes(const flagarrayst &flags);
inline bool fuzz_within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Splits the text into lines as std::getline would.
std::vector<std::string> fuzz_lines(const std::string &text);
// The lines joined back with "\n" after each.
std::string fuzz_join(const std::vector<std::string> &lines, size_t from, size_t to);

// Takes values off the front of the input; past its end every value is 0.
class fuzz_bytes {
public:
    fuzz_bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    const uint8_t *rest() const { return data_ + at_; }
    size_t rest_size() const { return size_ - at_; }
    std::string rest_text() const { return std::string(reinterpret_cast<const char *>(rest()), rest_size()); }

private:
    const uint8_t *data_;
    size_t size_;
    size_t at_ = 0;
};

// For readers that take a file a line at a time, each line on its own: what
// reading the text leaves (`read` reads each text in turn into one fresh
// state and describes that state) is the same when the text comes in two
// parts (split before a line the text's length picks) and when it is read
// twice.
void fuzz_require_line_by_line(const std::string &text,
                               const std::function<std::string(const std::vector<std::string> &)> &read);
