#pragma once
// The object-kind dispatcher: a definition file is read only as the kind that
// its name announces, and only when one of its [OBJECT:KIND] tags (after line
// 0) names that kind exactly; then the kind's reader gets all its lines.

#include <filesystem>
#include <string>
#include <vector>

// The reader of one kind: the file's lines (line 0 is its name) and the
// folder of the content set it belongs to.
using object_reader_fn = void (*)(const std::vector<std::string> &lines,
                                  const std::filesystem::path &content_folder);

// Hands the lines to the reader of `expected_kind` when the file declares
// that kind; a file that declares another kind counts for nothing. The staged
// loader dispatches the files of a content set's objects folder, the graphics
// loader those of its graphics folder.
void dispatch_object_file(const std::vector<std::string> &lines, const std::string &expected_kind,
                          const std::filesystem::path &content_folder);

// The reader of a kind, or null for a word that names no kind.
object_reader_fn object_reader_for_kind(const std::string &kind);

// The folder of a content set's graphics files and of the images they name:
// its subfolder "graphics".
std::filesystem::path graphics_folder_of(const std::filesystem::path &content_folder);
