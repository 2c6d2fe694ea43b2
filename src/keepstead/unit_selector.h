#pragma once
// The unit selector: the keepstead's window for choosing which creatures an
// assignment takes (the animals of a pen or a pit, the owner of a room, the
// citizens of a burrow, a position's holder, the targets picked for a squad).
// It is a widget holding the shared unit list; each kind fills the list with
// its candidates, ticks those already assigned and, through the list's
// selection callbacks, applies every tick and untick at once. The records it
// assigns to are kept by id and found again on every change, so a zone or
// burrow removed while the window is open is simply not changed.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/widget.h"

struct burrowst;
struct building_cagest;
struct building_chainst;
struct buildingst;
struct building_civzonest;
struct unitst;

namespace widgets {
class unit_list;
}

// The assignment kinds (the selector's `kind`).
enum unit_selector_kind : int32_t {
    UNIT_SELECTOR_PEN_PASTURE = 0,
    UNIT_SELECTOR_PIT_POND = 1,
    UNIT_SELECTOR_BEDROOM = 2,
    UNIT_SELECTOR_OFFICE = 3,
    UNIT_SELECTOR_DINING_HALL = 4,
    UNIT_SELECTOR_TOMB = 5,
    UNIT_SELECTOR_CHAIN = 6,
    UNIT_SELECTOR_CAGE = 7,
    UNIT_SELECTOR_WORKER = 8,
    UNIT_SELECTOR_OCCUPATION = 9,
    UNIT_SELECTOR_BURROW = 10,
    UNIT_SELECTOR_SQUAD_TARGETS = 11,
};

class unit_selector_interfacest : public widgets::container {
public:
    unit_selector_interfacest();
    ~unit_selector_interfacest() override;

    // The leave key or a right click closes it; everything else goes to
    // the list.
    void feed(ui_key_set &keys) override;
    void render(uint32_t tick) override;

    // Shows the selector for one kind with an empty list.
    void open(int32_t mode);
    void close();
    bool shown() const { return is_visible(); }
    // Forgets the target and the assignment context before a new open.
    void reset_context();
    // The shared list the kinds fill.
    widgets::unit_list &get_unit_list();

    // The keepstead's living citizens; ticking one adds it to the burrow.
    void build_burrowable_list(const burrowst &burrow);
    // The keepstead's tame animals; ticking one assigns it to the zone.
    void build_pen_pasture_list(const building_civzonest &zone);
    // The tame animals and caged creatures, for throwing into a pit or pond.
    void build_pit_pond_list(const building_civzonest &zone);
    // The citizens who may own the room (the dead too for a tomb); ticking
    // one makes it the owner, unticking leaves the room unowned.
    void build_room_assignment_list(const building_civzonest &zone);
    // The creatures that may be chained, but the one on the chain; ticking
    // one makes it the chain's creature and closes the selector.
    void build_chain_list(const building_chainst &chain);
    // The cage's assignees ticked first, then the creatures and small live
    // creatures it can hold; ticking one assigns it to this cage alone.
    void build_cage_list(const building_cagest &cage);
    // The citizens fit to work, their skills weighed by the workshop's kind;
    // picking one makes it the workshop's one master (a farm plot keeps
    // several workers) and closes the selector, picking a listed worker
    // takes it off and keeps the selector open.
    void build_worker_list(const buildingst &building);
    // The creatures a squad's kill order picked on one click, all ticked;
    // unticking one drops it from the picked targets.
    void build_target_list(const std::vector<unitst *> &units);

    int32_t kind = -1;        // the mode last passed to open
    int32_t target_id = -1;   // the zone, burrow ... the list assigns to
    // The assignment context of a position's holder (kind 9).
    int32_t occupation_id = -1;
    int32_t entity_id = -1;
    int32_t position_id = -1;
    int32_t assignment_id = -1;
    int32_t changes = 0;  // ticks and unticks since the last open
    // Set by a pick that ends the choice; the selector closes once the list
    // that ran the pick has finished its input.
    bool close_requested = false;

private:
    std::shared_ptr<widgets::unit_list> list_;
    void start_list();
};
