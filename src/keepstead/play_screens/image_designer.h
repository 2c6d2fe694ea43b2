#pragma once
// image_designerst: the one modal window in which the player says what image
// a piece of work is to show, shared by embark preparation, keepstead mode
// and adventure mode. A caller opens it with a request naming the record that
// waits for an image (a job, a work order, a tile to be engraved, an image
// slot of an adventure action, the group whose symbol is made); the player
// records a reference (to a figure, a site, a group, an existing image, or
// the artist's own choice) or composes a new image from elements and actions.
// While `open` is set the host screen draws it in place of its sub-windows,
// runs its logic each frame and hands it its input.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "history/art_image.h"
#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct adventure_image_slotst;
struct artifact_recordst;
struct engraving_image_choicest;
struct historical_entityst;
struct history_figurest;
struct jobst;
struct work_orderst;
struct world_sitest;

// Who opened the designer; decides the window's place.
enum image_designer_context : int32_t {
  IMAGE_DESIGNER_EMBARK_SYMBOL = 0,
  IMAGE_DESIGNER_DECORATION_SHORTCUT = 1,
  IMAGE_DESIGNER_DECORATION_LIST = 2,
  IMAGE_DESIGNER_ENGRAVING = 3,
  IMAGE_DESIGNER_ADVENTURE_ACTION = 4,
};

// The steps of the designer (`mode`).
enum image_designer_mode : int32_t {
  IMAGE_MODE_START = -1,
  IMAGE_MODE_ARTIST_CHOICE = 0,
  IMAGE_MODE_RELATED_FIGURE = 1,
  IMAGE_MODE_RELATED_SITE = 2,
  IMAGE_MODE_RELATED_GROUP = 3,
  IMAGE_MODE_NONE = 4,
  IMAGE_MODE_EXISTING_IMAGE = 5,
  IMAGE_MODE_ELEMENTS = 6,
  IMAGE_MODE_ADD_CREATURE = 7,
  IMAGE_MODE_ADD_FIGURE = 8,
  IMAGE_MODE_ADD_PLANT = 9,
  IMAGE_MODE_ADD_TREE = 10,
  IMAGE_MODE_ADD_SHAPE = 11,
  IMAGE_MODE_ADD_OBJECT = 12,
  IMAGE_MODE_ADD_ARTIFACT = 13,
  IMAGE_MODE_CHOOSE_ACTION = 14,
  IMAGE_MODE_CHOOSE_X = 15,
  IMAGE_MODE_CHOOSE_Y = 16,
  IMAGE_MODE_DELETE = 17,
};

// The kinds of an image reference (kind, id, subid).
enum image_reference_kind : int32_t {
  IMAGE_REF_ARTIST_CHOICE = -1,
  IMAGE_REF_FIGURE = 0,
  IMAGE_REF_SITE = 1,
  IMAGE_REF_GROUP = 2,
  IMAGE_REF_ART_IMAGE = 3,
};

// What an opener hands over; any pointer may be null.
struct image_designer_requestst {
  jobst *job = nullptr;
  work_orderst *work_order = nullptr;
  engraving_image_choicest *engraving = nullptr;
  historical_entityst *entity = nullptr;  // the group the image is made for
  art_imagest *existing_image = nullptr;  // edited in place
  adventure_image_slotst *named_slot = nullptr;  // an adventure action's image slot
  history_figurest *figure = nullptr;     // whose known images "Existing image" offers
  int32_t *status = nullptr;              // bit 0 set when the player abandons
  int32_t flags = 0;                      // bit 0: warn before leaving unfinished
};

// One row of a sorted choice cache: the record and its lower-cased name.
struct image_designer_cache_entryst {
  void *target = nullptr;
  int32_t index = -1;  // a definition index, for the caches of definitions
  std::string key;
};

struct image_designer_rectst {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool framed = true;
};

// `open` (of interface_panelst) is the designer's active flag.
struct image_designerst : interface_panelst {
  int32_t context = IMAGE_DESIGNER_ENGRAVING;
  std::string title;  // at most 78 characters
  int32_t mode = IMAGE_MODE_START;
  uint8_t list_dragging = 0;
  int32_t list_scroll = 0;
  uint8_t filter_editing = 0;
  std::string filter;
  uint8_t number_editing = 0;
  std::string number_text = "1";
  // Sorted by name, built on first use after an opening (the action cache
  // is rebuilt with its list).
  std::vector<image_designer_cache_entryst> site_cache, entity_cache, plant_cache, tree_cache, shape_cache,
      item_cache, artifact_cache, figure_cache, verb_cache;
  std::vector<history_figurest *> related_figure_list;
  std::vector<world_sitest *> site_list;
  std::vector<historical_entityst *> entity_list;
  std::vector<void *> reserved_list;  // kept with the record, never filled
  std::vector<art_imagest *> existing_image_list;
  art_imagest image;  // the image being composed
  std::vector<int32_t> creature_race_list, creature_caste_list;
  std::vector<history_figurest *> figure_list;
  std::vector<int32_t> plant_list, tree_list, shape_list, shape_adjective_list;
  std::vector<int32_t> item_type_list, item_subtype_list;
  std::vector<artifact_recordst *> artifact_list;
  std::vector<int32_t> verb_list;
  std::vector<bool> verb_transitive_list;
  std::vector<int32_t> element_choice_list;  // modes 15 and 16: element positions
  int32_t chosen_verb = -1;
  uint8_t chosen_verb_transitive = 0;
  int32_t chosen_actor = -1;
  int32_t chosen_target = -1;
  owned_string_list description_lines;
  uint8_t description_dragging = 0;
  int32_t description_scroll = 0;
  int32_t description_width = -1;  // -1 until first wrapped
  owned_string_list hover_lines;
  int32_t hover_width = -1;
  int32_t hover_index = -1;
  uint8_t leave_warning = 0;
  uint8_t discard_warning = 0;
  uint8_t image_changed = 0;
  jobst *request_job = nullptr;
  work_orderst *request_work_order = nullptr;
  engraving_image_choicest *request_engraving = nullptr;
  historical_entityst *request_entity = nullptr;
  art_imagest *request_existing_image = nullptr;
  adventure_image_slotst *request_named_slot = nullptr;
  history_figurest *request_figure = nullptr;
  int32_t *request_status = nullptr;
  int32_t request_flags = 0;

  // Closes it, forgets the wrap widths and the hovered entry, stops the
  // description drag and empties the nine caches.
  void reset();
  image_designer_rectst get_rect(int32_t left, int32_t right) const;
  // Draws this frame; `left` and `right` are the interface area's columns.
  void render(uint32_t clock_ms, int32_t left, int32_t right);
  // Follows an active slider drag.
  void logic(int32_t left, int32_t right);
  void refresh_description();
  void refresh_hover_description();
  // The keys and the mouse while open; true when the input was used.
  bool feed(ui_key_set &keys, int32_t left, int32_t right);

  // The description area's rows (D0, D1) and the content's first row.
  void description_rows(const image_designer_rectst &r, int32_t &d0, int32_t &d1, int32_t &content_top) const;
  // The current mode's list: entries, visible entries, left column and first
  // entry row; false for a mode without a list.
  bool list_geometry(const image_designer_rectst &r, int32_t &count, int32_t &visible, int32_t &left_col,
                     int32_t &first_row) const;
  // The label of entry i of the current mode's list.
  std::string entry_label(int32_t i) const;
  // Refills the current mode's list from the world.
  void build_list();
  // Writes the reference into every record of the request and closes.
  void write_reference(int32_t kind, int32_t id, int32_t subid);
  // Closes after the player gave up; the request's status learns of it.
  void abandon();
  // Closes, and the decoration screen with it.
  void close();
};

// Every opener goes through this: resets the designer, takes the request,
// titles the window, names the working image and picks the first step.
void open_image_designer(image_designerst &designer, int32_t context, const image_designer_requestst &request);

// Embark preparation's symbol button: the designer edits the screen's own
// symbol image in place, titled and named for the player's civilisation.
void open_group_symbol_designer(image_designerst &designer, art_imagest &symbol, historical_entityst *civilisation);

// The phrase that names an image action in the designer's lists ("X is
// fighting with Y", "X looks confused"); "X " for an id without a text.
void get_image_verb_phrase(std::string &out, int32_t verb, bool transitive);

// Three-way comparison of two choice rows by their keys (bytes as unsigned,
// a shorter prefix first); a null row sorts first.
int32_t compare_named_entries(const image_designer_cache_entryst *a, const image_designer_cache_entryst *b);

// The sentence the designer shows for a site or a group under the mouse.
std::string describe_site_for_image(const world_sitest &site);
std::string describe_entity_for_image(const historical_entityst &entity);
