#pragma once
// Reading inorganics: the first pass stores each object's tags; the second
// pass interprets them (the material token language first, then the
// inorganic's own tokens: geology, metal ores, thread metals, classification
// flags); the finaliser turns the identifiers they name into indices.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/material/material_tokens.h"

struct inorganic_listst;
struct inorganic_rawst;
struct materialst;

// The state of the second pass, made once per run and reset before each
// inorganic.
struct inorganic_parse_contextst {
  inorganic_rawst *inorganic = nullptr;
  materialst *material = nullptr;
  material_selectionst selection;

  void reset();
  // Makes the inorganic and its material current and selects that material.
  void set(inorganic_rawst &raw);
};

// The first pass over one INORGANIC file (line 0 is its name).
void read_inorganic_file(const std::vector<std::string> &lines);
// The second pass of the context's inorganic; `generated` accepts GENERATED,
// SOURCE_HFID and SOURCE_ENID.
void parse_inorganic_tokens(inorganic_listst &list, inorganic_parse_contextst &context, bool generated);
// The second pass of every inorganic, in list order, read from files.
void parse_all_inorganics();
// Finalises the inorganics with indices in [first, end).
void finalize_inorganics(inorganic_listst &list, int32_t first, int32_t end);
