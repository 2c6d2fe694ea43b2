#pragma once
// The store-object activity: one unit carries an item it holds to a free
// spot of an activity zone, or to a display in it, and sets it down there.
// Unit behaviour opens it (an artifact going to the location that wants it)
// and gives the unit its turns; the activity clock ends it when the unit
// stops attending.

#include <cstdint>

#include "units/activity.h"

struct building_civzonest;
struct unit_behaviour_choicest;

inline constexpr int32_t ACTIVITY_EVENT_STORE_OBJECT = 27;
inline constexpr int16_t ACTIVITY_KIND_STORE_OBJECT = 14;
// Ticks without a step of its unit after which the event ends.
inline constexpr int32_t STORE_OBJECT_UNATTENDED_LIMIT = 1000;
// The path goal of a unit carrying the item to its spot.
inline constexpr int16_t PATH_GOAL_STORE_OBJECT = 204;

class activity_event_store_objectst : public activity_eventst {
public:
    int32_t item_id = -1;
    int16_t x = -30000, y = -30000, z = -30000;  // the chosen spot; x -30000 not chosen yet
    int32_t furniture_id = -1;                    // the display that takes the item, -1 none
    int32_t zone_id = -1;                         // the activity zone the item goes to
    int32_t ticks_unattended = 0;

    int32_t get_type() const override { return ACTIVITY_EVENT_STORE_OBJECT; }
    int32_t get_unit_status(unitst *) override { return common_unit_status(); }
    bool is_over() const override { return item_id == -1 || zone_id == -1; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // Takes the item into the hauled mode, walks it to its spot and sets it
    // down or puts it on display; any failure ends the event.
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // The activity clock's step: an unfinished event counts a tick and ends
    // once its unit has not attended to it for the limit.
    void clock_step();
};

// The best tile of the zone for the unit to set an item on (free floor over
// an item over a building; a standing unit costs a little), drawn among the
// first 200 equally good ones; false when it can reach none.
bool choose_store_spot(unitst &unit, const building_civzonest &zone, int16_t &x, int16_t &y, int16_t &z);

// Opens a store-object activity for the unit: the activity joins the unit's
// own list and holds the one event for the item and zone (and display, -1
// none). Answers the event.
activity_event_store_objectst *open_store_object_activity(unitst &unit, int32_t item_id, int32_t zone_id,
                                                          int32_t furniture_id);

// A unit storing an object takes its turn in that event before its other
// wishes; false when it stores nothing.
bool propose_store_object_turn(unitst &unit, unit_behaviour_choicest &choice);

// The activity clock of every unfinished store-object event.
void advance_store_object_events();
