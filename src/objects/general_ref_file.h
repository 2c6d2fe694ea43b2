#pragma once
// The stored form of a general reference inside a record: its kind (int32)
// and then its own fields. Only the kinds with stored fields so far can be
// written: an item (4), a map square (7) and a value level (62).

#include <memory>

class compressed_filest;
class general_refst;

// False (nothing written) for a kind without a stored form.
bool general_ref_has_stored_form(const general_refst &ref);
bool write_general_ref(compressed_filest &file, const general_refst &ref);
// The reference of the stored kind read with its fields; null for an unknown
// kind (the stream is then marked damaged) or a failed read.
std::unique_ptr<general_refst> read_general_ref(compressed_filest &file);
