#pragma once
// Reading plants: the first pass stores each plant's tags (with SELECT_PLANT,
// CUT_PLANT and LOG_CURRENT_ENTRY); the second pass interprets them group by
// group: the plant's own materials, then the current material's token
// language, the growths, the plant's names, products, places and display, the
// tree shape and tree-part characters, and the tokens of generated plants.

#include <string>
#include <vector>

#include "defs/material/material_tokens.h"

struct materialst;
struct plant_growthst;
struct plant_listst;
struct plant_rawst;

// The state of one second-pass call; reset before each plant.
struct plant_parse_contextst {
  plant_rawst *plant = nullptr;
  materialst *material = nullptr;  // stays current when a later material token finds nothing
  material_selectionst selection;  // what the material language acts on
  plant_growthst *growth = nullptr;

  void reset();
};

// The first pass over one PLANT file (line 0 is its name).
void read_plant_file(const std::vector<std::string> &lines);
// The second pass of the context's plant; `generated` accepts GENERATED,
// SOURCE_HFID and SOURCE_ENID. Errors go to errorlog.txt.
void parse_plant_tokens(plant_parse_contextst &context, bool generated);
// The second pass of every plant, in list order, read from files.
void parse_all_plants();

// The generator scripts' registration of plants: `lines` (the plants' tags)
// are read as a file of their own, "plant_generated" of kind PLANT, and every
// plant this appends is parsed as generated.
void register_plants(const std::vector<std::string> &lines);
