#pragma once
// Finding the definition files of one object kind inside one content set's
// objects folder, and reading one of them under its per-file error header.

#include <filesystem>
#include <string>

// Replaces the loader's file list with the files below the content folder's
// objects/ folder (any depth) whose name starts with `prefix` and ends in
// exactly ".txt" (both case-sensitive), and rewinds the file index. A folder
// without objects/ gives none, silently; a folder that cannot be walked gives
// an error line and what was found until then.
void find_object_files(const std::filesystem::path &content_folder, const std::string &prefix);

// Reads the file at the loader's file index, hands it to the reader of `kind`
// with "*** Error(s) found in the file "<name>"" as the pending header of its
// error lines, and moves the index on.
void read_object_file(const std::filesystem::path &content_folder, const std::string &kind);
