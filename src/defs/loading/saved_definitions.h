#pragma once
// What a save keeps of the world's definitions, and loading a saved world's
// definitions. Definitions read from files are kept only by token, in the
// order of their lists, so that the subtype numbers stored with items name the
// same definitions again once the files are read back; generated definitions
// travel as their tag text. So far the item definitions.

#include <functional>
#include <string>
#include <vector>

#include "persist/content_sets.h"

class compressed_filest;

struct saved_world_definitionsst {
  // The tokens of the item definitions that were read from files.
  std::vector<std::string> item_tokens;
  // One line list per generated definition: an item ("item_layer" first) or
  // a word, symbol or translation ("language_layer" first).
  std::vector<std::vector<std::string>> generated_item_texts;
};

// From the world's loaded definitions.
void build_definition_save_lists(saved_world_definitionsst &out);

bool write_saved_world_definitions(compressed_filest &file, const saved_world_definitionsst &saved);
bool read_saved_world_definitions(compressed_filest &file, saved_world_definitionsst &saved);

// Reads the content sets' files, puts the item definitions in the save's order,
// runs the second passes and finalisers, then reads and finalises the save's
// generated definitions. False when a saved token has no definition: its
// "Missing Item Definition: " warning has then been shown and loading stops.
bool load_saved_world_definitions(const content_set_list &sets, const saved_world_definitionsst &saved);
