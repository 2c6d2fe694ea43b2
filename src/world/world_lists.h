#pragma once
// world_listsst: world-level lists written as one block in the world section
// of a save: six arrays of 336 id lists (interleaved by index in the file), a
// list of owned texts, the named records and the id-list records; with their
// writers, readers and the clearing the world reset uses.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;

inline constexpr int32_t WORLD_INT_LIST_ARRAYS = 6;
inline constexpr int32_t WORLD_INT_LIST_LENGTH = 336;

// A name with two values.
struct world_named_recordst {
    std::string name;
    int32_t values[2] = {0, 0};
};

struct world_five_valuesst {
    int32_t values[5] = {0, 0, 0, 0, 0};
};

// An id with a list of five-value records and a closing value.
struct world_id_list_recordst {
    int32_t id = -1;
    std::vector<world_five_valuesst *> entries;  // owned
    int32_t closing = 0;

    world_id_list_recordst() = default;
    ~world_id_list_recordst();
    world_id_list_recordst(const world_id_list_recordst &) = delete;
    world_id_list_recordst &operator=(const world_id_list_recordst &) = delete;
};

struct world_listsst {
    std::vector<int32_t> int_lists[WORLD_INT_LIST_ARRAYS][WORLD_INT_LIST_LENGTH];
    std::vector<std::string *> texts;                       // owned
    std::vector<world_named_recordst *> named_records;      // owned
    std::vector<world_id_list_recordst *> id_list_records;  // owned

    world_listsst() = default;
    ~world_listsst();
    world_listsst(const world_listsst &) = delete;
    world_listsst &operator=(const world_listsst &) = delete;

    // Empties the id-list records with what they hold.
    void clear_id_list_records();
};

// For each index 0..335, the six arrays' lists of that index in order.
void write_world_int_lists(const world_listsst &lists, compressed_filest &file);
bool read_world_int_lists(world_listsst &lists, compressed_filest &file);
void write_named_list_records(const std::vector<world_named_recordst *> &records, compressed_filest &file);
bool read_named_list_records(std::vector<world_named_recordst *> &records, compressed_filest &file);
void write_id_list_records(const std::vector<world_id_list_recordst *> &records, compressed_filest &file);
bool read_id_list_records(std::vector<world_id_list_recordst *> &records, compressed_filest &file);
