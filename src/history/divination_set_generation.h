#pragma once
// Making the divination set of a deity or of a religion: a few dice whose
// faces bear images, symbols, shapes, pips or numerals, a reading for every
// combination of their faces, and the blessings and curses the generator
// scripts make for the set's special readings.

#include <cstdint>
#include <vector>

struct divination_setst;
struct historical_entityst;
struct history_figurest;

// The face count of each shape of each tool the culture makes for
// divination (its tool kinds with the DIVINATION use, unless the tool is
// barred from it), in tool and shape order.
std::vector<int32_t> divination_face_counts(const historical_entityst &culture);

// A new divination set, filed in the world's lists: for the deity (figure
// id, -1 none) and the religion (entity id, -1 none), with dice drawn from
// `face_counts`, symbols from `spheres` (may be null) and images of the
// culture's people, items and creatures (`culture` may be null). Null, and
// nothing made, when a named entity or figure does not exist or there are
// no face counts.
divination_setst *generate_divination_set(int32_t deity_hfid, int32_t entity_id,
                                          const std::vector<int32_t> &face_counts,
                                          const std::vector<int16_t> *spheres, const historical_entityst *culture);

// The deity's own set, where the world allows divination and its culture
// makes divination tools; its id joins the deity's divination sets. Null
// when none is made.
divination_setst *give_deity_divination_set(history_figurest &deity, const historical_entityst *culture);
