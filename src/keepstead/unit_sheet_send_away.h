#pragma once
// Sending a citizen away to a linked site, or expelling it from the
// civilisation, from its unit sheet: whether it may leave at all, who leaves
// with it (its present spouse and young children and all their pets), the
// sites it may go to, and the departure itself (history, feelings of the kin
// left behind, the walk off the map).

#include <cstdint>

struct unitst;
struct view_sheetst;

// Refusal codes of `view_sheetst::refusal`.
enum send_away_refusal : int32_t {
  SEND_AWAY_ALLOWED = -1,
  SEND_AWAY_NOBILITY = 0,
  SEND_AWAY_ELECTED = 1,
  SEND_AWAY_DOES_EXPELLING = 2,
  SEND_AWAY_SPOUSE_ABSENT = 3,
  SEND_AWAY_SPOUSE_NOBILITY = 4,
  SEND_AWAY_SPOUSE_ELECTED = 5,
  SEND_AWAY_SPOUSE_EXPELLING = 6,
  SEND_AWAY_CHILD_ABSENT = 7,
  SEND_AWAY_CHILD_NOBILITY = 8,
  SEND_AWAY_CHILD_ELECTED = 9,
  SEND_AWAY_CHILD_EXPELLING = 10,
};

// Opens the panel on the unit: decides the refusal, and when the unit may
// go, fills the leaving units (ascending ids) and the destinations (the
// expelling entry -1 first, when any site is offered).
void open_send_away_panel(view_sheetst &sheet, const unitst &unit);

// A destination was picked: its site (-1 when it is the expelling entry or
// the site is gone); the list empties and the panel asks for confirmation.
void choose_send_away_destination(view_sheetst &sheet, int32_t site_id);

// Confirms: every listed unit still in the world leaves toward the chosen
// site, or is expelled (a history event and the kin's feelings). Closes the
// panel.
void confirm_send_away(view_sheetst &sheet);
