#pragma once
// Announcements: what a caller fills to tell the player something
// (`announcement_requestst`), the test of whether the current mode shows a
// type, and `add_announcement`, which files the text as a report. So far the
// filing covers the popup boxes, the report list and the announcement list;
// pausing, sounds, repeat merging and the unit report lists join it with the
// report window.

#include <cstdint>
#include <string>

struct report_listsst;
struct unitst;

// Announcement types the program raises by number.
enum announcement_type : int16_t {
  ANNOUNCEMENT_DIG_CANCEL_WARM = 51,
  ANNOUNCEMENT_DIG_CANCEL_DAMP = 52,
  ANNOUNCEMENT_VERMIN_CAGE_ESCAPE = 89,
  ANNOUNCEMENT_MAGMA_DEFACES_ENGRAVING = 97,
  ANNOUNCEMENT_ENGRAVING_MELTS = 98,
  ANNOUNCEMENT_VERMIN_BITE = 249,
  ANNOUNCEMENT_ARTWORK_DEFACED = 257,
};

struct announcement_requestst {
  int16_t type = -1;
  int16_t color = 7;
  uint8_t bright = 0;
  struct {
    int16_t x = -30000, y = -30000, z = -30000;
  } pos;
  int32_t pos_kind = 0;
  struct {
    int16_t x = -30000, y = -30000, z = -30000;
  } pos2;
  int32_t pos2_kind = 0;
  int16_t display_time = 0;
  unitst *unit_a = nullptr;
  unitst *unit_d = nullptr;
  int32_t activity_id = -1;
  int32_t activity_event_id = -1;
  int32_t speaker_id = -1;
  uint32_t flags = 0;  // bit 0: a sparring report
  // Whose side a combat report speaks for: 3 the attacker's (unit_a), 4 the
  // defender's (unit_d), 7 neither.
  int32_t combat_focus = 7;
  int32_t figure_id = -1;
};

// Puts a request back to its blank values before a caller sets what it needs.
void init_map_pos_spec(announcement_requestst &request);

// Whether the current game mode shows announcements of this type.
bool is_announcement_shown(const uint32_t *type_flags, int16_t type);

// Announces a text of the type at a tile, with every other request value blank.
void announce_at_tile(int16_t type, const std::string &text, int16_t x, int16_t y, int16_t z);

// Nothing while the world's announcement switch is off; otherwise files the
// text under the request's type and position when the type's display flags let
// the current mode show it, and queues a popup box when the type asks for one;
// a type outside 0..355 is ignored and an empty text is an error line.
void add_announcement(report_listsst &store, const std::string &text, const announcement_requestst &request);
