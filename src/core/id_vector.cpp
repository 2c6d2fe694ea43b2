/*
 * Keeps ascending lists of ints, 16-bit values and addresses free of duplicates, and edits
 * unsorted lists, parallel pair lists and lists of owned strings. Lookups in the ascending lists
 * go through sorted_vector_search, and insertions find their place with sorted_vector_lower_bound.
 * Neither sorts or checks the order, so the caller must hand in a vector that is already
 * ascending. The other helpers scan from one end and accept any order.
 */
#include "core/id_vector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

int32_t int_key(int32_t v) { return v; }
// Addresses are compared as integers because C++ leaves the order of unrelated pointers under <
// unspecified.
uintptr_t pointer_key(void *v) { return reinterpret_cast<uintptr_t>(v); }

}  // namespace

binary_vector_find_result binary_vector_find(const std::vector<int32_t> &vector, int32_t value)
{
    int32_t i = sorted_vector_search(vector, value, int_key);
    return {i, value, i >= 0};
}

binary_vector_find_result binary_short_vector_find(const std::vector<int16_t> &vector, int16_t value)
{
    const int32_t i = get_index_in_binary_short_vector(value, vector);
    return {i, value, i >= 0};
}

int32_t get_index_in_binary_short_vector(int16_t value, const std::vector<int16_t> &vector)
{
    return sorted_vector_search(vector, value, [](int16_t v) { return v; });
}

int32_t get_index_in_binary_vector(int32_t value, const std::vector<int32_t> &vector)
{
    return sorted_vector_search(vector, value, int_key);
}

// The index comes back only for a new value: adding 6 to {2, 5, 9} returns 2, while adding 5
// returns -1 and changes nothing.
int32_t add_unique_to_binary_vector(int32_t value, std::vector<int32_t> &vector)
{
    bool present;
    int32_t i = add_unique_to_binary_vector_always_index(value, vector, present);
    return present ? -1 : i;
}

int32_t add_unique_to_binary_vector_always_index(int32_t value, std::vector<int32_t> &vector, bool &already_present)
{
    // The lower bound equals the size when every element is smaller, or the vector is empty, so
    // the bound is tested before the element is read. The same index is then the place that keeps
    // the order.
    int32_t at = sorted_vector_lower_bound(vector, value, int_key);
    if (at < (int32_t)vector.size() && vector[at] == value) {
        already_present = true;
        return at;
    }
    already_present = false;
    vector.insert(vector.begin() + at, value);
    return at;
}

void remove_from_binary_vector(int32_t value, std::vector<int32_t> &vector)
{
    binary_vector_find_result r = binary_vector_find(vector, value);
    if (r.found) vector.erase(vector.begin() + r.index);
}

int32_t get_index_in_binary_vector(const void *value, const std::vector<void *> &vector)
{
    return sorted_vector_search(vector, reinterpret_cast<uintptr_t>(value), pointer_key);
}

int32_t add_unique_to_binary_vector(void *value, std::vector<void *> &vector)
{
    uintptr_t k = reinterpret_cast<uintptr_t>(value);
    int32_t at = sorted_vector_lower_bound(vector, k, pointer_key);
    if (at < (int32_t)vector.size() && vector[at] == value) return -1;
    vector.insert(vector.begin() + at, value);
    return at;
}

void remove_from_binary_vector(const void *value, std::vector<void *> &vector)
{
    int32_t i = get_index_in_binary_vector(value, vector);
    if (i >= 0) vector.erase(vector.begin() + i);
}

int32_t find_short_in_vector(int16_t value, const std::vector<int16_t> &vector)
{
    for (size_t i = 0; i < vector.size(); ++i)
        if (vector[i] == value) return (int32_t)i;
    return -1;
}

void remove_short_from_vector(int16_t value, std::vector<int16_t> &vector)
{
    // Walking backwards means an erase shifts only entries that were already checked, so adjacent
    // duplicates are not skipped.
    for (size_t i = vector.size(); i-- > 0;)
        if (vector[i] == value) vector.erase(vector.begin() + i);
}

void remove_last_int_from_vector(int32_t value, std::vector<int32_t> &vector)
{
    for (size_t i = vector.size(); i-- > 0;) {
        if (vector[i] == value) {
            vector.erase(vector.begin() + i);
            return;
        }
    }
}

void erase_short_at(std::vector<int16_t> &vector, int32_t index)
{
    // An index outside the vector, including the -1 of a failed search, is ignored.
    if (index >= 0 && index < (int32_t)vector.size()) vector.erase(vector.begin() + index);
}

void zero_int_vector(std::vector<int32_t> &vector)
{
    for (int32_t &v : vector) v = 0;
}

void add_unique_pair(int32_t first, int32_t second, std::vector<int32_t> &firsts, std::vector<int32_t> &seconds)
{
    // Only the combination has to be new: with (1, 7) and (2, 8) stored, (1, 8) is still added.
    if (find_pair(first, second, firsts, seconds) >= 0) return;
    firsts.push_back(first);
    seconds.push_back(second);
}

int32_t find_pair(int32_t first, int32_t second, const std::vector<int32_t> &firsts,
                  const std::vector<int32_t> &seconds)
{
    // If the lengths differ, the entries past the shorter list have no partner and are not looked
    // at.
    size_t n = firsts.size() < seconds.size() ? firsts.size() : seconds.size();
    for (size_t i = 0; i < n; ++i)
        if (firsts[i] == first && seconds[i] == second) return (int32_t)i;
    return -1;
}

void remove_id_pairs(int32_t first, int32_t second, std::vector<int32_t> &firsts, std::vector<int32_t> &seconds)
{
    for (size_t i = std::min(firsts.size(), seconds.size()); i-- > 0;)
        if (firsts[i] == first && seconds[i] == second) {
            // Both lists lose the same index, or every later pair would be mismatched.
            firsts.erase(firsts.begin() + (std::ptrdiff_t)i);
            seconds.erase(seconds.begin() + (std::ptrdiff_t)i);
        }
}

int32_t find_token_index(const std::vector<std::string *> &list, const std::string &token)
{
    // Each entry is dereferenced, so the list must hold no null pointers.
    for (size_t i = 0; i < list.size(); ++i)
        if (*list[i] == token) return (int32_t)i;
    return -1;
}

void copy_string_vector(std::vector<std::string *> &to, const std::vector<std::string *> &from)
{
    // Copying a list onto itself has to stop here, since the clear below would delete the strings
    // about to be copied.
    if (&to == &from) return;
    clear_string_vector(to);
    to.reserve(from.size());
    for (const std::string *text : from) to.push_back(new std::string(*text));
}

void add_string_copy_to_vector(std::vector<std::string *> &list, const std::string &text)
{
    list.push_back(new std::string(text));
}

int32_t add_unique_string_to_vector(std::vector<std::string *> &list, const std::string &text)
{
    // The scan runs from the back, so among equal strings the last index is returned, where
    // find_token_index gives the first.
    for (size_t i = list.size(); i-- > 0;)
        if (*list[i] == text) return (int32_t)i;
    list.push_back(new std::string(text));
    return (int32_t)list.size() - 1;
}

void add_cstring_to_vector(std::vector<std::string *> &list, const char *text)
{
    // A null text adds nothing, but an empty one adds an empty string.
    if (text) list.push_back(new std::string(text));
}

void clear_string_vector(std::vector<std::string *> &list)
{
    clear_owned_pointer_list(list);
}

void destroy_string_vector(std::vector<std::string *> &list)
{
    clear_string_vector(list);
    // The clear deletes the strings but keeps the pointer storage, which this asks the vector to
    // give back.
    list.shrink_to_fit();
}
