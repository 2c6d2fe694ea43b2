#pragma once
// decoration_specificationst: the keepstead screen in which the player makes
// the choices a job or work order carries beyond its reaction (a material, an
// image, a decoration type, a wearer's size, a colour, a plant), and its
// opener. The opener lists the choices the job or order offers; with exactly
// one it goes straight to it, so an image choice opens the image designer.

#include <cstdint>
#include <vector>

#include "keepstead/interface_panel.h"

struct buildingst;
struct image_designerst;
struct jobst;
struct work_orderst;

// The kinds of the screen's entries.
enum decoration_entry_kind : int32_t {
  DECORATION_ENTRY_MATERIAL = 0,  // parameter: the requirement's index
  DECORATION_ENTRY_IMAGE = 1,
  DECORATION_ENTRY_SIZE = 2,
  DECORATION_ENTRY_TYPE = 3,
  DECORATION_ENTRY_DYE = 4,  // parameter: the job type
  DECORATION_ENTRY_MIXED_COLORS = 5,
  DECORATION_ENTRY_PLANT = 6,  // parameter: the job type
};

// `open` (of interface_panelst) is the screen's active flag.
struct decoration_specificationst : interface_panelst {
  int32_t context = 0;  // the caller, 0 to 4; places the screen and a designer opened from it
  jobst *job = nullptr;
  work_orderst *work_order = nullptr;
  int32_t selected_kind = -1;
  int32_t selected_param = -1;
  std::vector<int32_t> entry_kinds, entry_params;  // parallel
  int32_t entry_scroll = 0;
  uint8_t entry_dragging = 0;
  int16_t workshop_x = -30000, workshop_y = -30000, workshop_z = -30000;
  buildingst *workshop = nullptr;
  // For a size entry: the races an armour item can be sized for, the
  // player's own first.
  std::vector<int32_t> race_choices, shown_race_choices;

  // Opens the choice `selected_kind` and `selected_param` name; an image
  // opens the designer from the single-entry shortcut.
  void enter_choice(image_designerst &designer);
};

// Fills the screen for exactly one of job and work order and opens it; a
// job already under way, holding items or standing in no workshop closes it
// again at once.
void open_decoration_specification(decoration_specificationst &screen, image_designerst &designer, jobst *job,
                                   work_orderst *work_order, int32_t context);
