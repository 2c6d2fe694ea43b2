#pragma once
// Id-sorted record vectors (record pointers ascending by a signed id, no two
// equal), binary vectors (ascending id sets), and the small linear helpers for
// unsorted pointer, 16-bit, pair and owned string lists that sit beside them.
//
// The search halves the window while more than 64 candidates remain and then
// scans it, which the record lists of the whole game rely on for speed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// ---- The generic search, insertion and removal ----

// The default key of a record is its `id` member; other lists pass an accessor.
struct record_id_key {
    template <class T> int32_t operator()(const T *record) const { return record->id; }
};

// The search and lower bound over any ascending vector, given the key of an
// element; the record lists below and the binary vectors share them.
template <class V, class K, class Key>
int32_t sorted_vector_search(const std::vector<V> &vector, K value, Key key)
{
    int32_t n = (int32_t)vector.size();
    if (n == 0) return -1;
    int32_t low = 0;
    while (n > 64) {
        int32_t half = n / 2;
        int32_t probe = low + half;
        if (value >= (K)key(vector[probe])) low = probe;
        n -= half;
    }
    for (int32_t i = low, end = low + n; i < end; ++i)
        if ((K)key(vector[i]) == value) return i;
    return -1;
}

template <class V, class K, class Key>
int32_t sorted_vector_lower_bound(const std::vector<V> &vector, K value, Key key)
{
    int32_t first = 0, count = (int32_t)vector.size();
    while (count > 0) {
        int32_t step = count / 2;
        if ((K)key(vector[first + step]) < value) {
            first += step + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    return first;
}

// Index of the element whose key equals `id`, or -1.
template <class T, class Key = record_id_key>
int32_t id_vector_search(const std::vector<T *> &vector, int64_t id, Key key = Key())
{
    return sorted_vector_search(vector, id, key);
}

// Lower bound of `id`: the index of the first element whose key is not below it.
template <class T, class Key = record_id_key>
int32_t id_vector_lower_bound(const std::vector<T *> &vector, int64_t id, Key key = Key())
{
    return sorted_vector_lower_bound(vector, id, key);
}

// Sorted insertion: the new index, or -1 and no change when the key is present.
template <class T, class Key = record_id_key>
int32_t id_vector_insert(T *record, std::vector<T *> &vector, Key key = Key())
{
    int64_t id = key(record);
    int32_t at = id_vector_lower_bound(vector, id, key);
    if (at < (int32_t)vector.size() && (int64_t)key(vector[at]) == id) return -1;
    vector.insert(vector.begin() + at, record);
    return at;
}

// The insertion of the record readers: as id_vector_insert, but a record
// whose id is above the last one is appended without a search, since the ids
// of a file's records normally ascend (a search touches the records
// themselves, one cache miss a step). The new index, or -1 and no change
// when the id is present.
template <class T, class Key = record_id_key>
int32_t insert_record_by_id(T *record, std::vector<T *> &list, Key key = Key())
{
    if (list.empty() || (int64_t)key(list.back()) < (int64_t)key(record)) {
        list.push_back(record);
        return int32_t(list.size()) - 1;
    }
    return id_vector_insert(record, list, key);
}

template <class T>
int32_t get_index_from_global_id_vector(int32_t id, const std::vector<T *> &vector)
{
    return id_vector_search(vector, id);
}
template <class T>
T *get_from_global_id_vector(int32_t id, const std::vector<T *> &vector)
{
    int32_t i = id_vector_search(vector, id);
    return i < 0 ? nullptr : vector[i];
}
template <class T>
T *get_from_local_id_vector(int32_t id, const std::vector<T *> &vector)
{
    return get_from_global_id_vector(id, vector);
}
template <class T>
T *find_in_id_vector(const std::vector<T *> &vector, int32_t id)
{
    return get_from_global_id_vector(id, vector);
}
template <class T>
T *get_from_global_id_vector_rev(const std::vector<T *> &vector, int32_t id)
{
    return get_from_global_id_vector(id, vector);
}
template <class T>
T *find_in_id_vector_or_null(const std::vector<T *> &vector, int32_t id)
{
    if (id == -1) return nullptr;
    return get_from_global_id_vector(id, vector);
}
// A missing record is made with that id, its second member 0, its third -1
// and the rest zero (a plain record that keeps its id first), and inserted at
// its sorted place. A record that cannot be built that way is made by its own
// default constructor and given the id.
template <class T>
T *get_or_create_in_id_vector(std::vector<T *> &vector, int32_t id)
{
    if (T *found = get_from_global_id_vector(id, vector)) return found;
    T *record;
    if constexpr (requires { T{id, 0, -1}; }) {
        // The members after the third are zero on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
        record = new T{id, 0, -1};
#pragma GCC diagnostic pop
    } else {
        record = new T();
        record->id = id;
    }
    id_vector_insert(record, vector);
    return record;
}
template <class T>
int32_t add_unique_to_global_id_vector(T *record, std::vector<T *> &vector)
{
    return id_vector_insert(record, vector);
}
template <class T>
void add_to_global_id_vector(T *record, std::vector<T *> &vector)
{
    id_vector_insert(record, vector);
}
template <class T>
void remove_from_id_vector(int32_t id, std::vector<T *> &vector)
{
    int32_t i = id_vector_search(vector, id);
    if (i >= 0) vector.erase(vector.begin() + i);
}
// A record takes itself out of a list by its own id.
template <class T, class U>
void remove_self_from_id_vector(const U &self, std::vector<T *> &vector)
{
    remove_from_id_vector(self.id, vector);
}
template <class T>
bool id_list_contains(const std::vector<T *> &vector, int32_t id)
{
    return id_vector_search(vector, id) >= 0;
}

// ---- Keyed instances: the one search over lists keyed by other members ----

// Historical figures keep their id as `global_id`.
struct figure_id_key {
    template <class T> int32_t operator()(const T *record) const { return record->global_id; }
};
// Lists whose key is a signed 16-bit member (a soul's skills by skill number).
struct short_id_key {
    template <class T> int16_t operator()(const T *record) const { return record->id; }
};

template <class T>
T *find_entity_by_id(const std::vector<T *> &entities, int32_t id)
{
    return get_from_global_id_vector(id, entities);
}
template <class T>
int32_t add_unique_to_entity_vector(T *record, std::vector<T *> &vector)
{
    return id_vector_insert(record, vector);
}
// Abstract buildings of sites and the other classes that keep their id first.
template <class T>
T *find_polymorphic_by_id(const std::vector<T *> &vector, int32_t id)
{
    return get_from_global_id_vector(id, vector);
}
template <class T>
T *find_building_by_id(const std::vector<T *> &buildings, int32_t id)
{
    return get_from_global_id_vector(id, buildings);
}
template <class T>
int32_t add_unique_to_unit_vector(T *unit, std::vector<T *> &units)
{
    return id_vector_insert(unit, units);
}
template <class T>
int32_t add_unique_to_id_vector_by_member(T *figure, std::vector<T *> &figures)
{
    return id_vector_insert(figure, figures, figure_id_key());
}
template <class T>
T *find_event_collection_by_id(const std::vector<T *> &collections, int32_t id)
{
    return get_from_global_id_vector(id, collections);
}
template <class T>
T *find_by_short_id(const std::vector<T *> &vector, int16_t id)
{
    const int32_t i = id_vector_search(vector, id, short_id_key());
    return i < 0 ? nullptr : vector[i];
}
// Underground regions and the colour entries of castes.
template <class T>
T *get_from_global_id_vector_alt(int32_t id, const std::vector<T *> &vector)
{
    return get_from_global_id_vector(id, vector);
}
template <class T>
int32_t get_index_of_site_by_id(int32_t id, const std::vector<T *> &sites)
{
    return id_vector_search(sites, id);
}
// Entries keyed by an id deeper inside them; `key` reads it.
template <class T, class Key>
int32_t get_index_by_member_id(const std::vector<T *> &vector, int32_t id, Key key)
{
    return id_vector_search(vector, id, key);
}
// The two id-sorted lists that some records hold.
template <class T>
T *find_in_list_a_by_id(const std::vector<T *> &list, int32_t id)
{
    return get_from_global_id_vector(id, list);
}
template <class T>
T *find_in_list_b_by_id(const std::vector<T *> &list, int32_t id)
{
    return get_from_global_id_vector(id, list);
}
template <class T>
void add_to_id_vector_by_member(T *site, std::vector<T *> &sites)
{
    id_vector_insert(site, sites);
}

// Classic bisection between two indices (inclusive).
template <class T, class Key = record_id_key>
int32_t id_vector_bisect(const std::vector<T *> &vector, int32_t low, int32_t high, int32_t id, Key key = Key())
{
    while (high >= low) {
        int32_t mid = (low + high) >> 1;
        int32_t k = key(vector[mid]);
        if (k == id) return mid;
        if (id < k) high = mid - 1;
        else low = mid + 1;
    }
    return -1;
}
template <class T>
T *find_in_id_vector_bisect(const std::vector<T *> &vector, int32_t id)
{
    if (id == -1 || vector.empty()) return nullptr;
    int32_t i = id_vector_bisect(vector, 0, (int32_t)vector.size() - 1, id);
    return i < 0 ? nullptr : vector[i];
}
template <class T>
T *find_artifact_by_id(const std::vector<T *> &artifacts, int32_t id)
{
    return find_in_id_vector_bisect(artifacts, id);
}
// Items and site entries are searched up to an index the caller gives; a
// negative one finds nothing.
template <class T>
T *find_in_id_vector_up_to(const std::vector<T *> &vector, int32_t high, int32_t id)
{
    if (high < 0 || vector.empty()) return nullptr;
    high = std::min<int32_t>(high, int32_t(vector.size()) - 1);
    const int32_t i = id_vector_bisect(vector, 0, high, id);
    return i < 0 ? nullptr : vector[i];
}
// Bisection over [low, high] of a unit list; writes the found index into `hint`.
template <class T>
T *find_unit_in_range(const std::vector<T *> &units, int32_t low, int32_t high, int32_t id, int32_t &hint)
{
    int32_t i = id_vector_bisect(units, low, high, id);
    if (i < 0) return nullptr;
    hint = i;
    return units[i];
}
// The cached-hint lookup that the unit list uses: try the hinted index, then the
// middle, then bisect the half that can hold the id.
template <class T>
T *find_in_id_vector_hinted(const std::vector<T *> &vector, int32_t id, int32_t &hint)
{
    int32_t n = (int32_t)vector.size();
    if (n == 0 || id == -1) return nullptr;
    if (hint >= 0 && hint < n && vector[hint]->id == id) return vector[hint];
    hint = -1;
    int32_t mid = n / 2;
    int32_t k = vector[mid]->id;
    if (k == id) {
        hint = mid;
        return vector[mid];
    }
    if (id < k) return find_unit_in_range(vector, 0, mid - 1, id, hint);
    return find_unit_in_range(vector, mid + 1, n - 1, id, hint);
}

// ---- Binary vectors: ascending id sets ----

struct binary_vector_find_result {
    int32_t index;  // -1 when missing
    int32_t value;
    bool found;
};

binary_vector_find_result binary_vector_find(const std::vector<int32_t> &vector, int32_t value);
int32_t get_index_in_binary_vector(int32_t value, const std::vector<int32_t> &vector);
int32_t add_unique_to_binary_vector(int32_t value, std::vector<int32_t> &vector);
int32_t add_unique_to_binary_vector_always_index(int32_t value, std::vector<int32_t> &vector, bool &already_present);
void remove_from_binary_vector(int32_t value, std::vector<int32_t> &vector);

// The same search over an ascending list of 16-bit values.
binary_vector_find_result binary_short_vector_find(const std::vector<int16_t> &vector, int16_t value);
int32_t get_index_in_binary_short_vector(int16_t value, const std::vector<int16_t> &vector);

// The same operations over pointers ordered by address.
int32_t get_index_in_binary_vector(const void *value, const std::vector<void *> &vector);
int32_t add_unique_to_binary_vector(void *value, std::vector<void *> &vector);
void remove_from_binary_vector(const void *value, std::vector<void *> &vector);

// ---- Linear helpers ----

template <class T>
int32_t find_pointer_in_vector(const T *pointer, const std::vector<T *> &vector)
{
    for (size_t i = 0; i < vector.size(); ++i)
        if (vector[i] == pointer) return (int32_t)i;
    return -1;
}
template <class T>
void remove_pointer_from_vector(const T *pointer, std::vector<T *> &vector)
{
    for (size_t i = vector.size(); i-- > 0;)
        if (vector[i] == pointer) vector.erase(vector.begin() + i);
}
// Erases the last entry that is the pointer, if any.
template <class T>
void remove_last_pointer_from_vector(const T *pointer, std::vector<T *> &vector)
{
    for (size_t i = vector.size(); i-- > 0;) {
        if (vector[i] == pointer) {
            vector.erase(vector.begin() + i);
            return;
        }
    }
}
int32_t find_short_in_vector(int16_t value, const std::vector<int16_t> &vector);
void remove_short_from_vector(int16_t value, std::vector<int16_t> &vector);
void remove_last_int_from_vector(int32_t value, std::vector<int32_t> &vector);
void erase_short_at(std::vector<int16_t> &vector, int32_t index);
void zero_int_vector(std::vector<int32_t> &vector);

void add_unique_pair(int32_t first, int32_t second, std::vector<int32_t> &firsts, std::vector<int32_t> &seconds);
int32_t find_pair(int32_t first, int32_t second, const std::vector<int32_t> &firsts,
                  const std::vector<int32_t> &seconds);
// Removes every place where the two parallel lists hold (first, second).
void remove_id_pairs(int32_t first, int32_t second, std::vector<int32_t> &firsts, std::vector<int32_t> &seconds);

// An owned list: a growable array of pointers to heap records that the list
// owns. Destroying or clearing it deletes the records; it moves but does not
// copy, so no record is ever owned twice.
template <class T>
class owned_list {
public:
    owned_list() = default;
    ~owned_list() { clear(); }
    owned_list(const owned_list &) = delete;
    owned_list &operator=(const owned_list &) = delete;
    owned_list(owned_list &&other) noexcept : items(std::move(other.items)) { other.items.clear(); }
    owned_list &operator=(owned_list &&other) noexcept
    {
        if (this != &other) {
            clear();
            items = std::move(other.items);
            other.items.clear();
        }
        return *this;
    }

    // Takes ownership of the record.
    void push_back(T *record) { items.push_back(record); }
    void clear()
    {
        while (!items.empty()) {
            T *record = items.back();
            items.pop_back();
            delete record;
        }
    }
    size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    T *operator[](size_t index) const { return items[index]; }
    typename std::vector<T *>::const_iterator begin() const { return items.begin(); }
    typename std::vector<T *>::const_iterator end() const { return items.end(); }

    // The pointers themselves, for the list helpers below; the list keeps
    // owning whatever is in it.
    std::vector<T *> items;
};
using owned_string_list = owned_list<std::string>;

// Owned string lists: the list owns the heap strings it points at.
void add_string_copy_to_vector(std::vector<std::string *> &list, const std::string &text);
int32_t add_unique_string_to_vector(std::vector<std::string *> &list, const std::string &text);
void add_cstring_to_vector(std::vector<std::string *> &list, const char *text);
void clear_string_vector(std::vector<std::string *> &list);
// The index of the first string equal to `token`, or -1.
int32_t find_token_index(const std::vector<std::string *> &list, const std::string &token);
// Makes `to` a deep copy of `from`, deleting the strings `to` held.
void copy_string_vector(std::vector<std::string *> &to, const std::vector<std::string *> &from);
void destroy_string_vector(std::vector<std::string *> &list);

// Owned record lists of plain records, deleted from the last to the first; the
// list keeps its storage.
template <class T>
void clear_owned_pointer_list(std::vector<T *> &list)
{
    while (!list.empty()) {
        T *record = list.back();
        list.pop_back();
        delete record;
    }
}
template <class T>
void destroy_owned_pointer_list(std::vector<T *> &list)
{
    clear_owned_pointer_list(list);
    list.shrink_to_fit();
}
