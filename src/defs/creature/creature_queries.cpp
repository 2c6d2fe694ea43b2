// The creature handler's lookups: creatures and castes by index, their
// flags, values and names, biomes, materials of creatures and of the
// creatures of historical figures, layer thickness, attack choices, and the
// body questions of a caste. Every lookup answers an invalid index with a
// neutral value.

#include <algorithm>

#include "core/id_vector.h"
#include "defs/converters/body_part_converters.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_body_finalize.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// The highest flag number caste_has_flag will look up. It is an inclusive bound, unlike
// CREATURE_RAW_FLAG_COUNT, which is one past the last creature flag.
constexpr int32_t CASTE_FLAG_QUERY_LAST = 182;

// An index is taken as a signed 16-bit number.
bool valid_index(int32_t index, size_t size)
{
    // The cast keeps the low 16 bits: 65535 becomes -1 and fails, while 65536 becomes 0 and
    // passes. Whoever indexes after this test must apply the same cast, or the number tested and
    // the number used would differ.
    const int16_t at = int16_t(index);
    return at >= 0 && size_t(at) < size;
}

// Null means either an index out of range or an empty slot in the list, so callers need a single
// null test for both.
const creature_rawst *creature_at(const creature_handlerst &handler, int32_t race)
{
    return valid_index(race, handler.creatures.size()) ? handler.creatures[size_t(int16_t(race))] : nullptr;
}

const caste_rawst *caste_at(const creature_handlerst &handler, int32_t race, int32_t caste)
{
    // The race is settled first, since the caste index has a meaning only within one creature's
    // list. A null entry in that list comes back as null, like an index out of range.
    const creature_rawst *creature = creature_at(handler, race);
    if (!creature || !valid_index(caste, creature->caste.size()))
        return nullptr;
    return creature->caste[size_t(int16_t(caste))];
}

} // namespace

creature_rawst *creature_handlerst::get_creature(int32_t race) const
{
    // The list holds pointers to modifiable creatures. The const removed here was added by the
    // return type of creature_at, so the cast gives back what the list already offers.
    return const_cast<creature_rawst *>(creature_at(*this, race));
}

const caste_rawst *creature_handlerst::get_caste(int32_t race, int32_t caste) const
{
    return caste_at(*this, race, caste);
}

const caste_body_infost *creature_handlerst::get_caste_body_info(int32_t race, int32_t caste) const
{
    const caste_rawst *found = caste_at(*this, race, caste);
    // The address lies inside the caste record, so it is good for as long as that caste exists.
    return found ? &found->body_info : nullptr;
}

bool creature_handlerst::creature_has_flag(int32_t race, int32_t flag) const
{
    const creature_rawst *creature = creature_at(*this, race);
    // The range test also serves creature_lives_in_biome, which passes on the -1 of an unknown
    // biome and relies on getting false for it.
    if (!creature || flag < 0 || flag >= CREATURE_RAW_FLAG_COUNT)
        return false;
    return creature->flags.is_set(flag);
}

bool creature_handlerst::caste_has_flag(int32_t race, int32_t caste, int32_t flag) const
{
    const caste_rawst *c = caste_at(*this, race, caste);
    if (!c || flag < 0 || flag > CASTE_FLAG_QUERY_LAST)
        return false;
    return c->caste_flags.is_set(flag);
}

uint8_t creature_handlerst::get_caste_sex(int32_t race, int32_t caste) const
{
    const caste_rawst *c = caste_at(*this, race, caste);
    // 255 stands for no such caste. A sex stored as -1 converts to the same byte, so the two
    // answers can't be told apart here.
    return c ? uint8_t(c->sex) : 255;
}

int16_t creature_handlerst::get_caste_param(int32_t race, int32_t caste, int32_t n) const
{
    const caste_rawst *c = caste_at(*this, race, caste);
    if (!c)
        return 0;
    // The position in this table is the number callers pass, so entries must keep their places: n
    // = 3 is litter_max and n = 4 litter_min, while the clutch sizes run the other way, with the
    // minimum at 22 and the maximum at 23. An entry added in the middle would shift the meaning of
    // every later number.
    const int16_t values[26] = {c->screenf, c->screenb, c->screenbright, c->litter_max, c->litter_min,
                                c->penetratepower, c->vermin_bitechance, c->grasstrample, c->buildingdestroyer,
                                c->itemcorpse_itemtype, c->itemcorpse_itemsubtype, c->itemcorpse_material,
                                c->itemcorpse_matgloss, c->itemcorpse_quality, c->remains_screenf, c->remains_screenb,
                                c->remains_screenbright, c->difficulty, c->glowf, c->glowb, c->glowbright,
                                c->beach_frequency, c->clutch_size_min, c->clutch_size_max, c->vision_arc_full,
                                c->vision_arc_peripheral};
    return n >= 0 && n < 26 ? values[n] : 0;
}

int32_t creature_handlerst::get_caste_misc_value(int32_t race, int32_t caste, int32_t n) const
{
    const caste_rawst *c = caste_at(*this, race, caste);
    if (!c || n < 0 || n > 53)
        return 0;
    // Positions 0, 9 and 27 to 53 are the values no tag sets.
    if (n == 0)
        return c->misc_reserved[0];
    if (n == 9)
        return c->misc_reserved[1];
    // The two single positions took entries 0 and 1, so this run starts at entry 2: n = 27 reads
    // entry 2 and n = 53 reads entry 28. The array therefore needs at least 29 entries.
    if (n >= 27)
        return c->misc_reserved[2 + (n - 27)];
    // The zeros at positions 0 and 9 are never returned, since both numbers were answered above.
    // They hold the later values in place, so that n = 10 is trade_capacity and n = 26 the last
    // divisor.
    const int32_t named[27] = {0, c->modvalue, c->petvalue, c->milkcounter, c->viewrange, c->maxage_min,
                               c->maxage_max, c->babyleaveage, c->childleaveage, 0, c->trade_capacity,
                               c->army_strength, c->pop_ratio, c->general_size, c->forced_material,
                               c->forced_matgloss, c->stockpile_index_fish, c->stockpile_index_egg,
                               c->attack_trigger_population, c->attack_trigger_exported_wealth,
                               c->attack_trigger_created_wealth, c->egg_size, c->graze_amount, c->petvalue_divisor,
                               c->prone_to_rage, c->general_material_force_multiplier,
                               c->general_material_force_divisor};
    return named[n];
}

namespace {

// Maps a name number to the creature's own string without copying it. Numbers 1 to 3 become
// name[0] to name[2], and a number outside 0 to 8 gives null, which both callers treat as having
// no name.
const std::string *leading_name(const creature_rawst &creature, int32_t n)
{
    switch (n) {
    case 0: return &creature.token;
    case 1: case 2: case 3: return &creature.name[n - 1];
    case 4: return &creature.baby_name;
    case 5: return &creature.baby_name_plural;
    case 6: return &creature.child_name;
    case 7: return &creature.child_name_plural;
    case 8: return &creature.temporary_simple_name;
    default: return nullptr;
    }
}

// `out` := the name; false when it is empty. With `capitalize` a leading
// lower-case ASCII letter is raised.
bool give_name(std::string &out, const std::string &name, bool capitalize)
{
    out = name;
    if (out.empty())
        return false;
    if (capitalize && out[0] >= 'a' && out[0] <= 'z')
        out[0] = char(out[0] - 'a' + 'A');
    return true;
}

} // namespace

bool creature_handlerst::get_creature_name(std::string &out, int32_t race, int32_t n, bool capitalize) const
{
    const creature_rawst *creature = creature_at(*this, race);
    const std::string *name = creature ? leading_name(*creature, n) : nullptr;
    // With no such creature or name number, give_name is not reached and `out` keeps its old
    // content. A name that exists but is empty clears `out` and also gives false.
    return name && give_name(out, *name, capitalize);
}

bool creature_handlerst::has_creature_name(int32_t race, int32_t n) const
{
    const creature_rawst *creature = creature_at(*this, race);
    const std::string *name = creature ? leading_name(*creature, n) : nullptr;
    return name && !name->empty();
}

bool creature_handlerst::has_profession_name(int32_t race, int32_t caste, int32_t unit_type) const
{
    const creature_rawst *creature = creature_at(*this, race);
    if (!creature || unit_type < 0 || unit_type >= PROFESSION_COUNT)
        return false;
    const caste_rawst *c = caste_at(*this, race, caste);
    // Only the singular words are looked at. An invalid caste does not fail the question; it
    // leaves the answer to the creature's own word.
    return (c && !c->caste_profession_name_singular[unit_type].empty()) || !creature->singular[unit_type].empty();
}

bool creature_handlerst::get_profession_name(std::string &out, int32_t race, int32_t caste, int32_t unit_type,
                                             bool plural, bool capitalize) const
{
    const creature_rawst *creature = creature_at(*this, race);
    if (!creature || unit_type < 0 || unit_type >= PROFESSION_COUNT)
        return false;
    // The caste's own word first, else the creature's.
    const caste_rawst *c = caste_at(*this, race, caste);
    const std::string *name = nullptr;
    if (c)
        name = plural ? &c->caste_profession_name_plural[unit_type] : &c->caste_profession_name_singular[unit_type];
    // Singular and plural fall back separately: a caste that sets a singular but leaves its plural
    // empty gets its own singular and the creature's plural. An invalid caste leaves the pointer
    // null and takes the same path.
    if (!name || name->empty())
        name = plural ? &creature->plural[unit_type] : &creature->singular[unit_type];
    return give_name(out, *name, capitalize);
}

bool creature_handlerst::creature_lives_in_biome(int32_t race, int32_t biome) const
{
    // A biome number without a flag becomes -1, which creature_has_flag answers with false.
    return creature_has_flag(race, biome_to_creature_flag(biome));
}

bool creature_handlerst::is_subterranean_only(int32_t race) const
{
    const creature_rawst *creature = creature_at(*this, race);
    if (!creature)
        return false;
    // Becomes true at the first subterranean biome. A creature with no biome flag at all leaves it
    // false, so living nowhere does not count as living underground.
    bool underground = false;
    // The loop relies on the biome flags being numbered without a gap between these two ends, with
    // the three subterranean ones inside the run. A single surface biome settles the answer as
    // false.
    for (int32_t flag = CREATURE_RAW_FLAG_BIOME_MOUNTAIN; flag <= CREATURE_RAW_FLAG_BIOME_RIVER_TROPICAL_SALTWATER;
         ++flag) {
        if (!creature->flags.is_set(flag))
            continue;
        const bool subterranean =
            flag >= CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_WATER && flag <= CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_LAVA;
        if (!subterranean)
            return false;
        underground = true;
    }
    return underground;
}

void creature_handlerst::collect_slain_speech(int32_t race, int32_t caste, std::vector<int32_t> &out) const
{
    const creature_rawst *creature = creature_at(*this, race);
    if (!creature)
        return;
    // The lines are appended and `out` is not cleared, so a caller can gather from several
    // sources. The creature's lines come first and are kept even when the caste index is invalid.
    out.insert(out.end(), creature->slain_speech_index.begin(), creature->slain_speech_index.end());
    if (const caste_rawst *c = caste_at(*this, race, caste))
        out.insert(out.end(), c->slain_speech_index.begin(), c->slain_speech_index.end());
}

void creature_handlerst::list_castes(int32_t race, std::vector<int16_t> &out, int32_t x, bool only_active,
                                     int32_t with_flag, int32_t without_flag) const
{
    const creature_rawst *creature = creature_at(*this, race);
    if (!creature)
        return;
    // Runs from the last caste to the first, so three castes that all pass are appended as 2, 1,
    // 0. A flag argument of -1 switches its test off; other values go to the flag set without a
    // range check.
    for (size_t i = creature->caste.size(); i-- > 0;) {
        const caste_rawst *c = creature->caste[i];
        if (!c || (only_active && caste_is_inactive_now(*c, x)))
            continue;
        if (with_flag != -1 && !c->caste_flags.is_set(with_flag))
            continue;
        if (without_flag != -1 && c->caste_flags.is_set(without_flag))
            continue;
        out.push_back(int16_t(i));
    }
}

int32_t creature_handlerst::get_layer_thickness(int32_t race, int32_t caste, int32_t thickness, int32_t strength,
                                                int32_t energy, bool thickens_on_strength,
                                                bool thickens_on_energy) const
{
    // The caste serves only as a condition here: none of its values enter the calculation, and
    // without a valid caste the thickness comes back unchanged.
    if (!caste_at(*this, race, caste))
        return thickness;
    return layer_thickness(thickness, strength, energy, thickens_on_strength, thickens_on_energy);
}

void creature_handlerst::add_attack_edge_choice(int32_t race, int32_t caste, std::vector<int16_t> &out, int32_t,
                                                int32_t, int32_t) const
{
    // Every attack is worth at least 1, so the choice is the last attack's.
    const caste_rawst *c = caste_at(*this, race, caste);
    if (!c || c->body_info.attacks.empty())
        return;
    // At most one entry is appended per call. The three unnamed numbers of the signature play no
    // part in which one.
    out.push_back((c->body_info.attacks.back()->flags & CASTE_ATTACK_FLAG_EDGE) ? 3 : 0);
}

void creature_handlerst::add_attack_choice(int32_t race, int32_t caste, std::vector<int16_t> &out, int32_t, int32_t,
                                           int32_t) const
{
    const caste_rawst *c = caste_at(*this, race, caste);
    // Having any attack is enough; neither the attacks themselves nor the unnamed numbers change
    // the value appended.
    if (c && !c->body_info.attacks.empty())
        out.push_back(7);
}

std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste)
{
    std::string line;
    const creature_rawst *creature = creatures ? creature_at(*creatures, race) : nullptr;
    if (creature)
        line = creature->token;
    // The colon is written in every case, so an unknown race or a null handler gives ":" and a
    // known race with an unknown caste gives its token followed by ":".
    line += ':';
    if (const caste_rawst *c = creature ? caste_at(*creatures, race, caste) : nullptr)
        line += c->token;
    return line;
}

int32_t creature_handlerst::creature_index_of_material(int16_t mat_type, int32_t mat_index)
{
    // Two runs of 200 material types belong to creatures. From 19 to 218 the index is the race
    // itself and is returned unchecked; from 219 to 418 it is the id of a historical figure, whose
    // race has to be looked up.
    if (mat_type >= 19 && mat_type <= 218)
        return mat_index;
    if (mat_type < 219 || mat_type > 418 || mat_index == -1)
        return -1;
    const history_figurest *figure = world.history.find_figure(mat_index);
    return figure ? figure->race : -1;
}

materialst *creature_handlerst::get_creature_material(int16_t mat_type, int32_t mat_index) const
{
    int32_t race;
    size_t slot;
    if (mat_type >= 19 && mat_type <= 218) {
        race = mat_index;
        slot = size_t(mat_type - 19);
    } else if (mat_type >= 219 && mat_type <= 418) {
        if (mat_index == -1)
            return nullptr;
        slot = size_t(mat_type - 219);
        // Remembers the race of a figure by its id, which saves the history search on later calls.
        // For example, type 221 with a figure of race 7 gives slot 2, so the answer is the third
        // material of creature 7. A failed search is not stored and is tried again the next time.
        auto cached = figure_race_cache.find(mat_index);
        if (cached != figure_race_cache.end()) {
            race = cached->second;
        } else {
            race = creature_index_of_material(mat_type, mat_index);
            if (race < 0)
                return nullptr;
            figure_race_cache.emplace(mat_index, int16_t(race));
        }
    } else {
        return nullptr;
    }
    // Here the race is tested at its full width, not cut to 16 bits as in valid_index, so 65536
    // does not turn into race 0.
    if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)])
        return nullptr;
    const std::vector<materialst *> &materials = creatures[size_t(race)]->material;
    return slot < materials.size() ? materials[slot] : nullptr;
}

// The creature flags list the surface biomes in biome order, then the three
// subterranean ones, then the pools, lakes and rivers.
int32_t biome_to_creature_flag(int32_t biome)
{
    // Three runs are needed because the flags place the subterranean biomes before the pools,
    // while the biome numbers place them last: biome 30 is the first pool flag and biome 48 the
    // first subterranean one. Any other number gives -1, which callers must not use as a flag.
    if (biome >= 0 && biome <= 29)
        return CREATURE_RAW_FLAG_BIOME_MOUNTAIN + biome;
    if (biome >= 30 && biome <= 47)
        return CREATURE_RAW_FLAG_BIOME_POOL_TEMPERATE_FRESHWATER + (biome - 30);
    if (biome >= 48 && biome <= 50)
        return CREATURE_RAW_FLAG_BIOME_SUBTERRANEAN_WATER + (biome - 48);
    return -1;
}

namespace {

bool part_has(const caste_body_partlist &parts, int32_t part, int32_t flag)
{
    // The bounds test lets the upward walks pass in the -1 that stands above the root and simply
    // get false.
    return part >= 0 && size_t(part) < parts.size() && parts[size_t(part)]->flags.is_set(flag);
}

int32_t parent_of(const caste_body_partlist &parts, int32_t part)
{
    // An invalid part answers -1, the same as a root without a parent, so a walk ends in both
    // cases.
    return part >= 0 && size_t(part) < parts.size() ? parts[size_t(part)]->parent : -1;
}

// Whether `part` is a stance part or lies on the run of limb parts above one.
bool in_stance_chain(const caste_body_partlist &parts, int32_t part)
{
    // Climbs from each stance part for as long as the parts above are limbs. With foot, lower leg,
    // upper leg and lower body, the foot and both leg parts belong to the chain, and the walk
    // stops at the lower body.
    for (size_t s = 0; s < parts.size(); ++s) {
        if (!parts[s]->flags.is_set(BODY_PART_FLAG_STANCE))
            continue;
        if (int32_t(s) == part)
            return true;
        // Counts steps so that parents forming a ring can't keep the walk going forever; no real
        // chain is longer than the number of parts.
        size_t steps = 0;
        for (int32_t at = parts[s]->parent; part_has(parts, at, BODY_PART_FLAG_LIMB) && steps++ < parts.size();
             at = parent_of(parts, at))
            if (at == part)
                return true;
    }
    return false;
}

bool is_body(const caste_body_partlist &parts, int32_t part)
{
    return part_has(parts, part, BODY_PART_FLAG_UPPERBODY) || part_has(parts, part, BODY_PART_FLAG_LOWERBODY);
}

} // namespace

void caste_body_infost::count_limb_segments(int32_t ancestor, int32_t part, bool &out_direct, int32_t &out_other,
                                            int32_t &out_stance) const
{
    // The results are set before any test, so every early return below reports no count and no
    // direct connection.
    out_other = out_stance = -1;
    out_direct = false;
    const caste_body_partlist &parts = body_parts;
    if (part < 0 || size_t(part) >= parts.size() || ancestor < 0 || size_t(ancestor) >= parts.size())
        return;
    // No limb lies between the two when they are the same part or when a lower body hangs straight
    // from the ancestor. This is reported through out_direct, and both counts stay -1.
    if (part == ancestor || (parts[size_t(part)]->parent == ancestor && part_has(parts, part, BODY_PART_FLAG_LOWERBODY))) {
        out_direct = true;
        return;
    }
    // Up from the part: the limb's parts are counted up to the first body
    // part, and from there on only body parts may lie on the way.
    int32_t count = 0;
    bool in_body = false;
    size_t steps = 0;
    int32_t at = part;
    // The first body part is still counted, later ones are not. Hand, lower arm, upper arm and
    // upper body give 4 when the upper body is the ancestor; foot, lower leg, upper leg, lower
    // body and upper body also give 4, since the count stops at the lower body.
    for (; at >= 0 && steps++ <= parts.size(); at = parent_of(parts, at)) {
        if (in_body && !is_body(parts, at))
            return;
        if (!in_body) {
            ++count;
            in_body = is_body(parts, at);
        }
        if (at == ancestor)
            break;
    }
    // If the ancestor does not lie above the part, the walk runs past the root and ends at -1, and
    // neither count is given.
    if (at != ancestor || count <= 0)
        return;
    (in_stance_chain(parts, part) ? out_stance : out_other) = count;
}

// Each listed cause names what rules it out, and a cause without a case counts as possible. A new
// cause therefore needs a case only if some caste can be spared from it.
bool caste_rawst::can_die_by(int32_t cause) const
{
    auto has = [&](int32_t flag) { return caste_flags.is_set(flag); };
    switch (cause) {
    case 1: return !has(CASTE_RAW_FLAG_NO_EAT);
    case 2: return !has(CASTE_RAW_FLAG_NO_DRINK);
    case 31: {
        // Beheading needs a head that hangs below the root of the body.
        const caste_body_partlist &parts = body_info.body_parts;
        // A caste without body parts is not ruled out. Otherwise a head at part 0 answers false at
        // once, and any other head counts if its parents lead up to part 0.
        if (parts.empty())
            return true;
        if (parts[0]->flags.is_set(BODY_PART_FLAG_HEAD))
            return false;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (!parts[p]->flags.is_set(BODY_PART_FLAG_HEAD))
                continue;
            size_t steps = 0;
            for (int32_t at = parts[p]->parent; at >= 0 && steps++ < parts.size(); at = parent_of(parts, at))
                if (at == 0)
                    return true;
        }
        return false;
    }
    // Ruled out only when the caste needs neither food nor drink; one of the two flags alone is
    // not enough.
    case 32: return !has(CASTE_RAW_FLAG_NO_EAT) || !has(CASTE_RAW_FLAG_NO_DRINK);
    case 33: return !has(CASTE_RAW_FLAG_NOBREATHE);
    case 34:
    case 53: return !has(CASTE_RAW_FLAG_NOBREATHE) && !has(CASTE_RAW_FLAG_CAN_BREATHE_WATER);
    case 35:
        // Without either immunity flag, the answer is true if 11000 lies outside the caste's safe
        // range: a safe low of 12000 or a safe high of 10500 does it. TEMPERATURE_NONE is excluded
        // first, so that it is not compared as if it were a real lower limit.
        return !has(CASTE_RAW_FLAG_FIREIMMUNE) && !has(CASTE_RAW_FLAG_FIREIMMUNE_SUPER) &&
               ((safe_low_temp != TEMPERATURE_NONE && safe_low_temp > 11000) || safe_high_temp < 11000);
    case 36: return !has(CASTE_RAW_FLAG_NOMEAT);
    case 38: return !has(CASTE_RAW_FLAG_NOBREATHE) && has(CASTE_RAW_FLAG_CANNOT_BREATHE_AIR);
    default: return true;
    }
}
