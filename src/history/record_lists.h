#pragma once
// Lists of owned records on the save stream: an int32 count, then each record.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/compressed_file.h"

// Reads a record count and makes that many fresh records with `read_one`,
// one at a time, so that a damaged count ends at the end of the data rather
// than in one huge allocation. A negative count damages the stream.
template <class T, class ReadOne>
bool read_owned_list(compressed_filest &file, std::vector<std::unique_ptr<T>> &list, const char *what,
                     ReadOne read_one)
{
    list.clear();
    int32_t count = 0;
    if (!file.read_record_count(count, what)) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        list.push_back(std::make_unique<T>());
        read_one(*list.back());
    }
    return !file.failed();
}

// The same for records that read themselves.
template <class T>
bool read_owned_records(compressed_filest &file, std::vector<std::unique_ptr<T>> &list, const char *what)
{
    return read_owned_list(file, list, what, [&](T &record) { record.read_file(file); });
}

template <class T>
void write_owned_records(compressed_filest &file, const std::vector<std::unique_ptr<T>> &list)
{
    file.write_int32((int32_t)list.size());
    for (const auto &record : list) record->write_file(file);
}
