/*
 * Notes the top screen, the list lengths and the slot pointers when built, and on destruction
 * removes whatever was added since and writes the old values back. This holds only while new
 * entries go to the end of the lists and the noted screen stays on the stack, because the screens
 * are deleted from the top down until that one is reached.
 */
#pragma once
// Takes back what the start-up preparation adds to the globals: screens pushed
// on the stack, the layer buffers, the meeting scripts, the command line and
// the engine flags.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "core/enabler.h"
#include "keepstead/plotinfo.h"
#include "keepstead/game.h"
#include "keepstead/meeting_script.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "ui/viewscreen.h"

class prep_state_guard {
 public:
  prep_state_guard()
      : top_(get_top_screen()),
        flags_(enabler.flags.load()),
        command_line_(enabler.command_line),
        map_buffers_(gps.map_layer_buffers.size()),
        world_buffers_(gps.world_layer_buffers.size()),
        world_slot_(gps.world_layer_buffer),
        texts_(plotinfo.meeting_texts.size()),
        scripts_(plotinfo.meeting_scripts.size())
  {
    std::copy(std::begin(gps.map_layer_buffer), std::end(gps.map_layer_buffer), map_slots_);
  }

  ~prep_state_guard()
  {
    while (get_top_screen() != top_) {
      viewscreenst *screen = get_top_screen();
      unlink_viewscreen(screen);
      delete screen;
    }
    enabler.flags.store(flags_);
    enabler.command_line = command_line_;
    // Reset to a default value, not to what it held before.
    game.command_line = command_linest();
    trim(gps.map_layer_buffers, map_buffers_);
    trim(gps.world_layer_buffers, world_buffers_);
    // The slots may point at buffers the trim has just deleted, so they are set back right after
    // it.
    std::copy(std::begin(map_slots_), std::end(map_slots_), gps.map_layer_buffer);
    gps.world_layer_buffer = world_slot_;
    trim(plotinfo.meeting_texts, texts_);
    trim(plotinfo.meeting_scripts, scripts_);
  }

  viewscreenst *top() const { return top_; }
  std::size_t map_buffers() const { return map_buffers_; }
  std::size_t scripts() const { return scripts_; }

  // A copy would undo the same additions a second time.
  prep_state_guard(const prep_state_guard &) = delete;
  prep_state_guard &operator=(const prep_state_guard &) = delete;

 private:
  // Deletes from the back down to the old length; a list that has become shorter is left alone.
  template <typename List>
  static void trim(List &list, std::size_t size)
  {
    while (list.size() > size) {
      delete list.back();
      list.pop_back();
    }
  }

  viewscreenst *top_;
  uint32_t flags_;
  std::string command_line_;
  std::size_t map_buffers_, world_buffers_;
  map_layer_bufferst *map_slots_[MAP_LAYER_BUFFER_SLOTS] = {};
  world_layer_bufferst *world_slot_;
  std::size_t texts_, scripts_;
};
