#pragma once
// The add-job menu of a workshop or furnace: the building buttons of the
// `interface_buttonst` family (material, colour, category and reaction-category
// selectors, and the new-job button that queues a job), the menu's record
// kept in the interface state (`building_job_menust`), and what the building
// sheet does with it: filling, the filtered and ordered display list, a
// press, and backing out.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/buttons_interface.h"

struct buildingst;

// Material class bits of a menu choice and of a job's material class field.
enum : uint32_t {
  MATERIAL_CLASS_PLANT = 0x1,
  MATERIAL_CLASS_WOOD = 0x2,
  MATERIAL_CLASS_CLOTH = 0x4,
  MATERIAL_CLASS_SILK = 0x8,
  MATERIAL_CLASS_LEATHER = 0x10,
  MATERIAL_CLASS_BONE = 0x20,
  MATERIAL_CLASS_SHELL = 0x40,
  MATERIAL_CLASS_WOOD2 = 0x80,
  MATERIAL_CLASS_SOAP = 0x100,
  MATERIAL_CLASS_TOOTH = 0x200,
  MATERIAL_CLASS_HORN = 0x400,
  MATERIAL_CLASS_PEARL = 0x800,
  MATERIAL_CLASS_YARN = 0x1000,
};

class interface_button_buildingst : public interface_buttonst {
public:
  // Registers the new button at the end of the open menu's two lists.
  interface_button_buildingst();
  // Marks the button removed (the level's back button) and takes it out of
  // the live list; the list of all buttons keeps it.
  void remove() override;

  buildingst *building = nullptr;  // not owned
};

class interface_button_building_material_selectorst : public interface_button_buildingst {
public:
  void get_label(std::string &out) const override;
  void press() override;

  int16_t material_type = -1;
  int32_t material_index = -1;
  uint32_t material_class_flags = 0;
  uint8_t rebuild = 0;
};

class interface_button_building_color_selectorst : public interface_button_buildingst {
public:
  // Appends: the caller passes an empty text.
  void get_label(std::string &out) const override;
  void press() override;
  bool is_sorted() const override { return true; }
  const std::string *get_status_note() const override { return &note; }
  int32_t get_color_swatch() const override { return color; }

  int16_t job_type = -1;
  int32_t color = -1;
  uint8_t rebuild = 0;
  std::string note;
};

class interface_button_building_category_selectorst : public interface_button_buildingst {
public:
  void get_label(std::string &out) const override;
  void press() override;

  int32_t category = -1;
  uint8_t rebuild = 0;
};

class interface_button_building_custom_category_selectorst : public interface_button_buildingst {
public:
  void get_label(std::string &out) const override;
  void press() override;
  void get_description(std::vector<std::string> &lines) const override;

  std::string category_id;
};

class interface_button_building_new_jobst : public interface_button_buildingst {
public:
  void draw_details(int32_t row, int32_t column) const override;
  void get_label(std::string &out) const override;
  void press() override;
  void set_print_colour(bool selected) const override;
  void get_description(std::vector<std::string> &lines) const override;
  bool is_enabled() const override { return !disabled; }
  bool is_unavailable_reaction() const override;
  bool is_sorted() const override { return true; }
  const std::string *get_requirement_note() const override { return &requirement_note; }
  const std::string *get_status_note() const override { return &status_note; }
  int32_t get_color_swatch() const override;

  int32_t job_type = -1;
  std::string reaction_name;
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t material_type = -1;
  int32_t material_index = -1;
  uint32_t item_category_flags = 0;
  int32_t target = -1;  // a memorial's figure, a dye job's colour
  uint32_t material_class_flags = 0;
  uint8_t at_building = 1;
  uint8_t disabled = 0;
  int32_t extra_value = -1;
  int32_t color_a = -1;
  int32_t color_b = -1;
  std::string requirement_note;
  std::string status_note;
};

// The open menu and the choices that shape it; the menu is open while
// `visible_buttons` is not empty.
struct building_job_menust {
  std::vector<interface_button_buildingst *> buttons;          // owned, in creation order
  std::vector<interface_button_buildingst *> visible_buttons;  // all but the back button
  std::vector<interface_button_buildingst *> display_list;     // filtered and ordered
  int32_t scroll = 0;
  int32_t chosen_category = -1;
  int16_t chosen_mat_type = -1;
  int32_t chosen_mat_index = -1;
  uint32_t chosen_material_flags = 0;
  int16_t chosen_color_job = -1;
  int32_t chosen_color = -1;
  std::string open_reaction_category;
  std::vector<std::string> description_lines;
  const interface_buttonst *described_button = nullptr;  // not owned

  building_job_menust() = default;
  ~building_job_menust();
  building_job_menust(const building_job_menust &) = delete;
  building_job_menust &operator=(const building_job_menust &) = delete;

  // Deletes the buttons and the description; the choices stay.
  void clear_buttons();
  // The buttons and every choice.
  void reset();
};

// The menu of the interface state.
building_job_menust &building_job_menu();

// Deletes the buttons and the description; the choices stay.
void clear_job_menu_buttons();
// The full reset: the buttons and every choice.
void sheet_state_clear();
// Rebuilds the buttons of the building's menu for the current choices.
void fill_job_menu(buildingst &building);
// Stores every button's label, lower-cased.
void refresh_job_menu_labels();
// The display list from the visible buttons: those whose label holds the
// filter (lower-cased here), unsorted ones first in creation order, sorted
// ones after them by sort group, then label.
void build_job_menu_display_list(const std::string &filter);
// Opens the building's menu: scroll 0, filled, labelled, listed unfiltered.
void open_job_menu(buildingst &building);
// Presses a shown entry; while buttons remain the filter is emptied and the
// list rebuilt. Answers whether the menu is still open.
bool press_job_menu_entry(interface_button_buildingst &button, std::string &filter);
// Backs out one level: presses the back button as an entry, else closes the
// menu. Answers whether the menu is still open.
bool back_out_of_job_menu(std::string &filter);
// Whether a back button exists ("Back" rather than "Cancel").
bool job_menu_has_back();
// The name of a category of the category selectors, empty outside 0..11.
const char *job_menu_category_name(int32_t category);
