#pragma once
// history_figurest: a person, creature, deity or force that world history
// remembers. Declared so far: the identity fields, the figure's links to
// entities and to other figures with the questions asked of them, and its lost
// masterpieces.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"

#include "history/histfig_links.h"
#include "history/name.h"

struct entity_position_assignmentst;
struct entity_positionst;
struct historical_entityst;

enum history_figure_flag : int32_t {
    HISTFIG_FLAG_DEPICTED = 0,
    HISTFIG_FLAG_DEITY = 2,
    HISTFIG_FLAG_FORCE = 3,
    HISTFIG_FLAG_SKELETAL = 4,
    HISTFIG_FLAG_ROTTING = 5,
    HISTFIG_FLAG_GHOST = 7,
};

struct history_figurest {
    int16_t u_type = -1; // profession
    int16_t race = -1;
    int16_t caste = -1;
    int8_t gender = -1;
    namest name;
    int32_t quick_entity_id = -1;
    int32_t unit_id = -1;
    int32_t nemesis_id = -1;
    int32_t global_id = -1; // the figure's id
    // history_figure_flag bits: 0 depicted in art, 2 a deity, 3 a force, 4
    // skeletal, 5 rotting, 7 ghostly.
    flagarrayst flags;
    int32_t art_count = 0;          // works of art the figure has made
    std::vector<int16_t> spheres;   // a deity's or a force's themes, usually none
    std::vector<histfig_entity_linkst *> entity_links;  // owned
    std::vector<histfig_hf_linkst *> histfig_links;     // owned
    // The making events of the figure's masterworks that were destroyed.
    std::vector<int32_t> lost_masterpieces;

    history_figurest() = default;
    ~history_figurest();
    history_figurest(const history_figurest &) = delete;
    history_figurest &operator=(const history_figurest &) = delete;

    // The strength of the first link of that kind (and to that entity or
    // figure, unless -1); 0 when there is none.
    int32_t get_entity_link_strength(histfig_entity_link_type kind, int32_t entity) const;
    int32_t get_hf_link_strength(histfig_hf_link_type kind, int32_t figure) const;
    // The position of highest precedence (lowest value) the figure holds in
    // the entity (any entity for -1), with its entity and assignment; null
    // when it holds none.
    const entity_positionst *get_highest_position(int32_t entity, historical_entityst **entity_out,
                                                  entity_position_assignmentst **assignment_out) const;
    // Adds the event id to the lost masterpieces unless it is there already.
    void note_lost_masterpiece(int32_t event_id);
};
