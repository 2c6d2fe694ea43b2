#pragma once
// The maker of item improvements: one decoration (a covering, bands, spikes,
// an image, an item's own part such as a bucket's handle) added to a made
// item, its kind drawn by the culture's taste when the caller leaves it open,
// its shape from the culture's gem or stone cuts, its quality from the
// maker's skill.

#include <cstdint>

struct historical_entityst;
struct itemimprovementst;
struct itemst;
struct jobst;
struct unitst;
struct world_sitest;

struct item_improvement_requestst {
    int32_t kind = -1;  // -1: drawn here
    unitst *maker = nullptr;
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t shape = -1;    // -1: a cut of the culture, when the material takes one
    int32_t quality = -1;  // -1: rolled
    historical_entityst *entity = nullptr;
    const world_sitest *site = nullptr;
    jobst *job = nullptr;  // the job being completed: its skill rates the maker
    bool no_entity_shape = false;
    // The quality follows from roll (as a reaction's product rolls it)
    // instead of the maker's skill.
    bool quality_from_roll = false;
    int32_t roll = 0;
};

// Appends the new decoration to the item's list and answers it; null when
// the item keeps no decorations or the kind makes none.
itemimprovementst *make_item_improvement(itemst &item, const item_improvement_requestst &request);

// The quality a roll gives: below 23 ordinary, up to 5 (masterful, on two
// chances in three not) from 55.
int16_t improvement_quality_from_roll(int32_t roll);
