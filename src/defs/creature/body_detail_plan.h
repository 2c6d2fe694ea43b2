#pragma once
// Body detail plans: reusable recipes read from BODY_DETAIL_PLAN files, which a
// caste applies with its BODY_DETAIL_PLAN tag (the plan and up to five
// arguments). A plan adds materials and tissues to the creature from
// templates, lays tissues on chosen body parts, and sets sizes, positions and
// relations of parts. Every entry kind is kept as parallel lists, one element
// per entry tag, in tag order.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/loading/definition_lookups.h"

class tag_cursorst;

struct body_detail_planst {
  std::string token;

  std::vector<std::string> add_material_name;  // ADD_MATERIAL: the creature material's token
  std::vector<std::string> add_material_template;
  std::vector<std::string> add_tissue_name;  // ADD_TISSUE: the creature tissue's token
  std::vector<std::string> add_tissue_template;

  // BP_LAYERS, BP_LAYERS_OVER and BP_LAYERS_UNDER, one entry per tissue laid.
  std::vector<int16_t> layer_selector_kind;  // body_part_selector_kind
  std::vector<std::string> layer_selector;
  std::vector<std::string> layer_tissue;  // a tissue token, or ARG1 to ARG5
  std::vector<int32_t> layer_thickness;
  std::vector<int16_t> layer_position;                // body_part_position, -1 none
  std::vector<int16_t> layer_relation_selector_kind;  // -1 none
  std::vector<std::string> layer_relation_selector;   // empty for none
  std::vector<int16_t> layer_relation;                // body_part_relation, -1 none
  std::vector<uint8_t> layer_over;                    // 0 for BP_LAYERS_UNDER

  std::vector<int16_t> relsize_selector_kind;  // BP_RELSIZE
  std::vector<std::string> relsize_selector;
  std::vector<int32_t> relsize;  // 1 to 100000000

  std::vector<int16_t> position_selector_kind;  // BP_POSITION
  std::vector<std::string> position_selector;
  std::vector<int16_t> position;

  std::vector<int16_t> relation_selector_kind;  // BP_RELATION: the first parts
  std::vector<std::string> relation_selector;
  std::vector<int16_t> relation;  // of the first parts to the second
  std::vector<int16_t> relation_target_selector_kind;
  std::vector<std::string> relation_target_selector;
  std::vector<int16_t> relation_extent;

  // One entry tag; false (nothing changed) for any other tag.
  bool parse_token(const std::string &tag_token, tag_cursorst &tag);
};

// Lookups take the plan read last.
using body_detail_plan_listst = definition_listst<body_detail_planst>;

// Reads one BODY_DETAIL_PLAN file (line 0 is its name) into the world's list.
void read_body_detail_plans(const std::vector<std::string> &lines);
