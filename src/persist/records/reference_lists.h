#pragma once
// The two link lists every item, unit, job and building record carries, in
// their stored form: the specific references (direct pointers, saved as the
// target's id or list position and resolved while reading) and the general
// references (saved by kind and body). The specific list is written and read
// first.

#include <cstdint>
#include <vector>

class compressed_filest;
class general_refst;
struct specific_refst;

// The general list's pair, write_general_refs and read_general_refs, is in
// objects/general_ref_file.h beside the reference kinds.

// An int32 count, then per entry its kind and, for kinds 1 to 8, a presence
// byte and the target's id or position.
void write_specific_refs(compressed_filest &file, const std::vector<specific_refst *> &list);
// Replaces the list (which owns its entries) with the stored one, resolving
// targets through the world's lists. An old kind-0 entry naming a building
// becomes a building-holder general reference appended to `general` (dropped
// when that is null); a kind-11 entry is dropped silently; an entry whose
// target is gone is logged and dropped, except the kinds that never have one
// (12, 24, 25 and above 27), which stay. False when the stream failed.
bool read_specific_refs(compressed_filest &file, std::vector<specific_refst *> &list, int32_t version,
                        std::vector<general_refst *> *general);
// Deletes every entry and empties the list.
void clear_specific_refs(std::vector<specific_refst *> &list);
