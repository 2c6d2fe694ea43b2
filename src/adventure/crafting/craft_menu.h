#pragma once
// The adventurer's craft and butcher menu (craft_menust): what lies at hand
// (held in a grasp or on the adventurer's tile), butchering and the
// reactions enabled for adventure mode whose building, if any, the
// adventurer stands in, grouped by reaction category. The player walks down
// the categories, picks a reaction and one item after another for its
// reagents (or Butcher, a carcass and an edged tool); the work is then done
// at once. The adventure main screen opens it on A_ACTION, feeds it, steps
// it and draws it.

#include <cstdint>
#include <string>
#include <vector>

#include "adventure/adventure_image_slot.h"
#include "ui/abstract_interface.h"

struct itemst;
struct reactionst;
struct unitst;


enum craft_menu_step : int32_t {
  CRAFT_CHOOSE_ACTION = 0,
  CRAFT_CHOOSE_CARCASS = 1,
  CRAFT_CHOOSE_TOOL = 2,
  CRAFT_CHOOSE_REAGENTS = 3,
  CRAFT_WAIT_FOR_IMAGE = 4,
  CRAFT_FINISHED = 5,
};

struct craft_menust {
  bool open_flag = false;
  int32_t step = CRAFT_CHOOSE_ACTION;
  std::vector<itemst *> items_at_hand;
  bool dragging = false;
  int32_t scroll = 0;
  // The action list, index by index: a reaction, or null with a category id
  // (empty for the Butcher entry).
  std::vector<const reactionst *> action_reactions;
  std::vector<std::string> action_categories;
  std::string current_category;
  std::vector<itemst *> candidates;
  std::vector<itemst *> chosen_items;
  std::vector<int32_t> chosen_reagents;
  const reactionst *reaction = nullptr;
  int32_t reagent_number = -1;
  int32_t count_left = 0;
  // One slot per product of the chosen reaction: statues and figurines carry
  // the image the player designs for them, one after another.
  std::vector<adventure_image_slotst *> image_requests;  // owned; null for plain products
  int32_t image_index = -1;
  int32_t result_flags = 0;  // bit 0: an image design was cancelled
  itemst *carcass = nullptr;
  std::vector<itemst *> carcasses;
  std::vector<itemst *> tools;

  craft_menust() = default;
  ~craft_menust();
  craft_menust(const craft_menust &) = delete;
  craft_menust &operator=(const craft_menust &) = delete;

  void reset();
  // Does nothing without a living adventurer.
  void open();
  void build_action_list();
  int32_t get_list_size() const;
  void build_reagent_candidates();
  // The list entry `index` of the current step was chosen; true when the
  // screen should run its after-action step.
  bool choose(int32_t index);
  void render(uint32_t clock_ms, int32_t left, int32_t right);
  bool feed(ui_key_set &keys, int32_t left, int32_t right);
  void logic();

  void butcher(int32_t tool_index);
  void prepare_image_requests();
  // Opens the image designer on the next slot that needs an image; the step
  // becomes CRAFT_FINISHED when none is left, the adventurer has no figure
  // or the player gave up on a design.
  void request_next_image();
  void perform_reaction();

 private:
  void finish_choosing();
  void close();
};

// The first unit of the world's active list, or null.
unitst *craft_adventurer();
// Whether the reaction is enabled for adventure mode and, when it needs a
// building, the adventurer stands inside one of the kinds it names.
bool craft_reaction_available(const reactionst &reaction, const unitst &adventurer);
