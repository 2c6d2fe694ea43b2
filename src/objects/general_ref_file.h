#pragma once
// The stored form of general references: one reference is its kind (int32)
// and then its body; a list is an int32 count and then each reference in
// order. A kind number outside 0..69 cannot be skipped (bodies carry no
// length), so reading one fails the stream with a line naming the number.

#include <memory>
#include <vector>

class compressed_filest;
class general_refst;

// Whether the reference is of a kind that has a stored form (every kind
// 0..69 has one).
bool general_ref_has_stored_form(const general_refst &ref);
bool write_general_ref(compressed_filest &file, const general_refst &ref);
// The empty reference of the kind number read from the stream; null (and the
// stream marked damaged) for an unknown kind or a failed read.
general_refst *load_general_ref(compressed_filest &file, int32_t version);
// The reference of the stored kind read with its fields; null for an unknown
// kind (the stream is then marked damaged) or a failed read.
std::unique_ptr<general_refst> read_general_ref(compressed_filest &file, int32_t version = 0);

bool write_general_refs(compressed_filest &file, const std::vector<general_refst *> &list);
// Appends the stored references to the list (which owns them; a specific
// list read just before may already have appended to it); false when the
// stream fails, with every reference read so far kept in the list.
bool read_general_refs(compressed_filest &file, std::vector<general_refst *> &list, int32_t version);
