#pragma once
// Reading a text file into its non-empty lines, and merging value lists without
// duplicates.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Replaces `lines` with the file's lines, trailing white space removed and empty
// lines dropped; an unreadable file leaves the list empty.
void read_text_file_lines(std::vector<std::string>& lines, const std::filesystem::path& path);

// Appends each value of `other` not yet in `values`, in first-seen order.
void append_unique_values(std::vector<int16_t>& values, const std::vector<int16_t>& other);
