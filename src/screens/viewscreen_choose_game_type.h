#pragma once
// The game type screen `viewscreen_choose_game_typest`, shown once a world is
// in memory for a new game and again on leaving the legends browser: one
// button per kind of play the world allows (keepstead, adventurer, legends)
// and one back to the title, with a description of the hovered kind.

#include <array>
#include <cstdint>
#include <vector>

#include "core/id_vector.h"
#include "ui/viewscreen.h"

// The kinds of play the screen offers, as written to `gametype`.
enum : int32_t {
  GAME_TYPE_CHOICE_KEEPSTEAD = 0,
  GAME_TYPE_CHOICE_ADVENTURER = 1,
  GAME_TYPE_CHOICE_LEGENDS = 2,
};

class viewscreen_choose_game_typest : public viewscreenst {
 public:
  viewscreen_choose_game_typest();

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;

  // The button under grid cell (x, y): its index from 0 (the Back button is
  // game_types.size()), or -1.
  int32_t button_at(int32_t x, int32_t y) const;
  // The wrapped description of kind `type`, built the first time it is asked.
  const owned_string_list &description(int32_t type);

  std::vector<int32_t> game_types;  // in button order
  std::array<owned_string_list, 11> description_lines;

 private:
  void back_to_title();
};

// Makes the game type screen and adds it at the bottom of the stack.
viewscreen_choose_game_typest *open_game_type_choice();
