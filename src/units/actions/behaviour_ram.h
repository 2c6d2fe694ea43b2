#pragma once
// A battering ram and its crew of four: where each member stands around the
// ram, the gathering of the crew, the wait until all four are in place, and
// the leader's turn and step along the crew's route.

#include <cstdint>
#include <vector>

class compressed_filest;
struct unitst;
struct unit_behaviour_choicest;

// The ram's state, shared by its crew (the choice's `ram_crew` points at
// it). The ram fills the 3 x 3 tiles around its centre.
struct ram_crewst {
    int32_t id = -1;       // the ram's id, which its routes name
    int32_t crew_id = -1;  // the crew the members belong to
    uint8_t direction = 0;  // 0 north (y - 1), 1 east, 2 south, 3 west
    int16_t x = -30000, y = -30000, z = -30000;
    int32_t turn_counter = 0;  // 100 after a turn; the crew waits while not 0
    int32_t flags = 0;         // bit 0: given up
    int32_t last_move_year = -1, last_move_tick = -1;
    int32_t tries = 0;  // failed route attempts since the last move
    // The units of the crew, by id; membership stands for their crew id.
    std::vector<int32_t> member_ids;
    // The route the leader follows: an id in the group's route list, -1 none.
    int32_t route_id = -1;
    // What the ram is made of, as material references (type -1: none or not
    // known, drawn in the plain wood and iron colours): its body, the bands
    // round it and its head; and the design of its head. Saved.
    int16_t body_mat_type = -1;
    int32_t body_mat_index = -1;
    int16_t bands_mat_type = -1;
    int32_t bands_mat_index = -1;
    int16_t head_mat_type = -1;
    int32_t head_mat_index = -1;
    int32_t head_kind = 0;

    void write_file(compressed_filest &file) const;
    // False, with the stream failed, for a short or damaged record.
    bool read_file(compressed_filest &file);
    // The materials and head design, which the keepstead's record keeps in
    // a block of its own after everything older files hold.
    void write_materials(compressed_filest &file) const;
    void read_materials(compressed_filest &file);
};

// The place of crew member `index` (0 to 3) around a ram facing
// `direction`, as an offset from its centre: 0 and 1 beside it, 2 and 3
// behind its sides.
void ram_crew_offset(int32_t direction, int32_t index, int32_t &dx, int32_t &dy);

// The direction a ram facing `direction` takes toward a step (dx, dy): its
// own when the step goes forward, else a quarter turn toward the step's
// side, and for a step straight back the quarter turn clockwise.
int32_t ram_turn_toward(int32_t direction, int32_t dx, int32_t dy);

// Kind 121: the member moves to its place; the leader, once all four stand
// in place, turns or moves the ram a step along the crew's route.
void battering_ram_crew(unitst &unit, const unit_behaviour_choicest &choice);
