#pragma once
// The adventure's play state (global `adventure`): which figure the player
// plays and which menu of the adventure main screen is open.

#include <cstdint>
#include <vector>

#include "adventure/adventure_record.h"
#include "adventure/crafting/craft_menu.h"
#include "adventure/site_plan.h"
#include "units/combat/swing_marks.h"
#include "units/projectile_advance.h"

// A noise made on the local map as the adventurer may have heard it.
struct noise_recordst {
    int32_t kind = 0;  // 0 a step, 1 a blow, 2 a creature's sound, 3 a building, 4-8 activities
    int16_t x = -30000, y = -30000, z = -30000;
    int16_t shown_x = -30000, shown_y = -30000, shown_z = -30000;  // blurred by distance
    int16_t loudness = 0;
    int32_t countdown = 0;
    uint32_t flags = 0;  // bit 0 heard; bit 1 its tile lacks designation bit 3
};
inline constexpr int32_t NOISE_RING_SIZE = 100;

struct adventurest {
    // Index of the player's record in the world's nemesis list; -1 none.
    int32_t player_id = -1;
    // The open menu of the adventure main screen; 0 none.
    int32_t menu = 0;
    // What the adventure section of a save keeps.
    adventure_recordst record;
    // The pause that holds the world still while a projectile flies.
    proj_pause_statest proj_pause;
    // The last noises made on the map, a ring filled at `next_noise`; not saved.
    noise_recordst noises[NOISE_RING_SIZE];
    int32_t next_noise = 0;
    // While the adventurer rests, and set when a blow or grab breaks the
    // rest (the main screen then says so); not saved.
    uint8_t resting = 0;
    uint8_t interrupted = 0;
    // The marks of the last exchange of blows beside the defenders; not saved.
    combat_swing_mark_listst combat_swing_marks;
    // The plan of a site the adventurer lays out (menu 42); not saved.
    site_planst site_plan;
    // The travel map's cloud view, turned on and off from the travel map;
    // not saved.
    uint8_t travel_show_clouds = 0;
    // The craft and butcher menu, opened on A_ACTION; not saved.
    craft_menust craft_menu;
    // Positive while a night attack is under way (the attack sets and clears
    // it); the game menu then offers giving in to the night.
    int32_t cackling_timer = 0;
    // While set, the adventurer is held above the liquid it stands in (a
    // depth of 4 to 6 does not count as deep for it); not saved.
    uint8_t held_above_liquid = 0;
    // The party's figures, kept in the saved record: the core members (the
    // adventurer first), the pets and other followers, and two further lists
    // taken along when travel begins. A companion who leaves is struck from
    // all four.
    std::vector<int32_t> &party_figure_ids = record.party_figure_ids;
    std::vector<int32_t> &party_animal_figure_ids = record.party_animal_figure_ids;
    std::vector<int32_t> &party_figure_list_3 = record.party_figure_list_3;
    std::vector<int32_t> &party_figure_list_4 = record.party_figure_list_4;
    // A new adventure starts with no party.
    void clear_party_lists();
    // Appends the figure to the list unless it is none (-1) or listed.
    static void add_party_figure(std::vector<int32_t> &list, int32_t figure_id);
};

// Files a noise in the ring and tells whether, and where, the adventurer
// heard it (units/heard_noises.cpp). Nothing outside adventure mode.
void add_heard_noise(adventurest &state, int32_t kind, int16_t x, int16_t y, int16_t z, int16_t loudness);

extern adventurest adventure;

// The adventurer's combat preferences.
extern int16_t dung_attackmode;
extern int16_t dung_dodgemode;
extern int16_t dung_chargedefendmode;
extern int16_t dung_swimmode;
