// What medical care a unit needs: the health record's need bits rebuilt from
// wounds, syndromes and the body's state, both by the patient itself (which
// keeps what a doctor found) and by a doctor's diagnosis (which records per
// body part the treatments each wound calls for).

#include <cstdint>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/combat/health_care.h"
#include "units/combat/wound_record.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/world.h"

namespace treatment_needs_parts {

constexpr uint32_t WOUND_DIAGNOSED = 1u << 3;
constexpr uint32_t WOUND_HOLD_SUTURES = 1u << 4;
constexpr uint32_t PART_OVERLAPPING_FRACTURE = 1u << 31;
constexpr uint32_t STATUS_EXPOSED = 1u << 11, STATUS_SPLINT = 1u << 12, STATUS_BANDAGED = 1u << 13,
                   STATUS_CAST = 1u << 14, STATUS_NO_CLEANING = 1u << 19;
// The dirt level is a three-bit number in bits 15 to 17 of the part status, so it runs from 0 to
// 7.
constexpr uint32_t STATUS_DIRT_SHIFT = 15, STATUS_DIRT_MASK = 7u;
constexpr int16_t EFFECT_ROT = 8;
constexpr int16_t CONTAMINANT_NOT_DIRT = 6;  // a material type that never soils a wound
constexpr int16_t DOCTOR_ROLL = 22;
constexpr int16_t REST_JOB_TYPE = 50;

// Null for a unit without a body or an index out of range; `layer_of` and `part_has` rest on this
// check.
const caste_body_partst *part_of(const unitst &u, int32_t part)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
    return u.body->body_parts[size_t(part)];
}

const caste_tissue_layerst *layer_of(const unitst &u, int32_t part, int32_t layer)
{
    const caste_body_partst *p = part_of(u, part);
    if (!p || layer < 0 || size_t(layer) >= p->layers.size()) return nullptr;
    return p->layers[size_t(layer)];
}

bool part_has(const unitst &u, int32_t part, int32_t flag)
{
    const caste_body_partst *p = part_of(u, part);
    return p && p->flags.is_set(flag);
}

uint32_t status_of(const unitst &u, int32_t part)
{
    return part >= 0 && size_t(part) < u.body_part_status.size() ? u.body_part_status[size_t(part)] : 0;
}

// The layer holds an index into the creature's tissue list, where the flag is kept; an unknown
// race or index counts as not splintable.
bool splintable(const unitst &u, const caste_tissue_layerst &layer)
{
    const creature_rawst *c = world.raws.creatures.get_creature(u.race);
    if (!c || layer.tissue < 0 || size_t(layer.tissue) >= c->tissue.size()) return false;
    return c->tissue[size_t(layer.tissue)]->flags.is_set(TISSUE_FLAG_SPLINTABLE);
}

// A layer linked to no other layer: the one a dressing goes over.
bool unlinked(const caste_tissue_layerst *layer)
{
    return layer && layer->subordinate_layer == -1 && layer->connecting_layer == -1;
}

// Healing intervals are indexed by the layer's global id, not by its place within the part. They
// are refreshed in `begin_review`, which must come first.
bool layer_heals(const unitst &u, const unit_wound_partst &p)
{
    if (p.global_layer_id < 0) return false;
    const size_t at = size_t(p.global_layer_id);
    return at < u.layer_healing_intervals.size() && u.layer_healing_intervals[at] > 0;
}

// Kinds and percents are parallel lists, so a kind without a matching percent is ignored.
bool has_rot(const unit_wound_partst &p)
{
    for (size_t i = 0; i < p.effect_kinds.size(); ++i)
        if (p.effect_kinds[i] == EFFECT_ROT && i < p.effect_percents.size() && p.effect_percents[i] >= 1) return true;
    return false;
}

bool compound_fracture(const unit_wound_partst &p)
{
    return (p.flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN) || p.fragment_layer_id != -1;
}

// An index out of range gets a shared spare word marked as excluded, so callers skip the part
// without a test of their own. The word is reset on each call, so nothing written to it lasts.
uint32_t &part_word(unit_health_recordst &r, int32_t part)
{
    static uint32_t none;
    none = HEALTH_PART_EXCLUDED;
    return part >= 0 && size_t(part) < r.body_part_flags.size() ? r.body_part_flags[size_t(part)] : none;
}

// The shared start of both evaluations; false when the unit's race is gone.
bool begin_review(unitst &u, bool diagnosis, bool &traction)
{
    // Creates the record when needed, so `health_record` may be used once this returns true. The
    // capability flags and healing intervals are refreshed before the counts and wound tests that
    // read them.
    unit_health_recordst &r = ensure_health_record(u);
    if (!world.raws.creatures.get_creature(u.race)) return false;
    u.update_body_capability_flags();
    u.update_healing_intervals();
    r.flags &= ~HEALTH_NEEDS_ANY_CARE;
    // A diagnosis starts its findings from nothing. The patient's own review keeps the part words,
    // since they hold what the doctor found.
    if (diagnosis) {
        r.flags &= ~HEALTH_NEEDS_REST;
        for (uint32_t &word : r.body_part_flags) word = 0;
    }
    traction = is_in_traction(u);
    const int32_t stance = u.stance_part_count, usable = u.usable_stance_count;
    // A crutch suits a unit with at least half but not all of its stance parts usable, and a
    // usable grasp to hold it. With 2 parts and 1 usable, 2 / 2 = 1 is below 1 + 1, so it applies;
    // with 4 parts and 1 usable, 2 is not below 2, so it does not.
    if (!(u.flags3 & UNIT_FLAGS3_CRUTCH) && stance > 1 && usable < stance && stance / 2 < usable + 1 &&
        u.get_usable_grasp_count() > 0) {
        r.flags |= HEALTH_NEEDS_CRUTCH;
        if (!diagnosis) {
            if (!traction) r.flags |= HEALTH_NEEDS_DIAGNOSIS;
            r.flags |= HEALTH_NEEDS_BED;
        }
    }
    return true;
}

// A unit whose legs cannot carry it must lie where it is.
void review_rest(unitst &u)
{
    unit_health_recordst &r = *u.health_record;
    // Rest is added only on top of another need for care, so this must run after the wounds have
    // been reviewed. Ghosts are left out.
    if (!(r.flags & HEALTH_NEEDS_ANY_CARE) || (u.flags3 & UNIT_FLAGS3_GHOST)) return;
    u.update_body_capability_flags();
    const int32_t stance = u.stance_part_count;
    if (stance <= 0) return;
    // A crutch counts as one more usable part. With 2 stance parts and 1 usable, 1 >= 1 calls for
    // rest; with the crutch, 1 >= 2 fails and the unit may walk.
    const int32_t usable = u.usable_stance_count + ((u.flags3 & UNIT_FLAGS3_CRUTCH) && stance > 1 ? 1 : 0);
    if (stance / 2 >= usable) r.flags |= HEALTH_NEEDS_REST;
}

// Bandages and casts on parts that no longer need them come off.
void take_off_aids(unitst &u)
{
    // Reads the keep bits, so it must follow the wound loop that sets them again; run earlier, it
    // would strip aids still in use.
    const unit_health_recordst &r = *u.health_record;
    for (size_t i = u.inventory.size(); i-- > 0;) {
        // The bound is checked again each round because taking off one item may shorten the
        // inventory by more than that entry.
        if (i >= u.inventory.size()) continue;
        const unit_inventory_itemst *entry = u.inventory[i];
        if (!entry || !entry->item || entry->mode != INVENTORY_WRAPPED) continue;
        const int32_t part = entry->body_part_id;
        const uint32_t word = part >= 0 && size_t(part) < r.body_part_flags.size() ? r.body_part_flags[size_t(part)] : 0;
        const int16_t type = entry->item->get_type();
        // Only cloth and casts are judged; wrapped items of other types stay on. An entry without
        // a valid part has an empty word, so its bandage or cast comes off.
        const bool spare = (type == ITEM_TYPE_CLOTH && !(word & HEALTH_PART_KEEP_BANDAGE)) ||
                           (type == ITEM_TYPE_ORTHOPEDIC_CAST && !(word & HEALTH_PART_KEEP_SPLINT));
        if (!spare) continue;
        itemst *item = entry->item;
        int16_t x, y, z;
        get_unit_position(u, x, y, z);
        // The item leaves the inventory and is released before it is put down at the unit's
        // position.
        u.remove_inventory_item(int32_t(i));
        u.release_item(item, false, true);
        item->place_on_ground(true, x, y, z, false);
    }
}

// Whether the part wants washing before it is treated.
bool needs_cleaning(const unitst &u, uint32_t word, int32_t part)
{
    const uint32_t status = status_of(u, part);
    // A part already marked for cleaning answers false, so several wounds on it raise the need
    // once.
    if ((word & HEALTH_PART_CLEANING) || (status & STATUS_NO_CLEANING)) return false;
    // An inner part can be washed only while it is exposed.
    if (part_has(u, part, BODY_PART_FLAG_INTERNAL) && !(status & STATUS_EXPOSED)) return false;
    // Dirt levels 4 to 7 are enough by themselves; below that, any positive amount of a soiling
    // contaminant on the part will do.
    if (((status >> STATUS_DIRT_SHIFT) & STATUS_DIRT_MASK) > 3) return true;
    for (const body_contaminantst *c : u.body_contaminants)
        if (c && c->body_part == part && (c->placement & 1) && c->mat_type != CONTAMINANT_NOT_DIRT && c->amount > 0)
            return true;
    return false;
}

}  // namespace treatment_needs_parts

// The patient's own review: it carries over the needs a doctor recorded and asks for a diagnosis
// and a bed where a wound calls for something not yet recorded. It does not write new treatments
// into the part words, only the keep bits for aids still needed.
void unitst::update_treatment_needs()
{
    using namespace treatment_needs_parts;
    bool traction = false;
    if (!begin_review(*this, false, traction)) return;
    unit_health_recordst &r = *health_record;
    for (uint32_t &word : r.body_part_flags) {
        // The keep bits are cleared here and must be earned again in the wound loop. The unit's
        // need bits lie three places above the matching part bits, so a treatment at bit 2 of any
        // part raises bit 5 of the record.
        word &= ~(HEALTH_PART_KEEP_BANDAGE | HEALTH_PART_KEEP_SPLINT);
        r.flags |= (word & HEALTH_PART_TREATMENTS) << 3;
    }
    for (const unit_syndromest *s : syndromes) {
        // A syndrome a doctor has seen asks for nothing more. Otherwise a mild one calls for a
        // diagnosis, and a severe one for a bed as well.
        if (!s || (s->care_flags & (UNIT_SYNDROME_DIAGNOSED | UNIT_SYNDROME_IDENTIFIED))) continue;
        if (s->care_flags & (UNIT_SYNDROME_CARE_SEVERE | UNIT_SYNDROME_CARE_MILD)) r.flags |= HEALTH_NEEDS_DIAGNOSIS;
        if (s->care_flags & UNIT_SYNDROME_CARE_SEVERE) r.flags |= HEALTH_NEEDS_BED;
    }
    for (const unit_woundst *w : wounds) {
        if (!w) continue;
        for (const unit_wound_partst *p : w->parts) {
            if (!p || p->layer == -1) continue;
            // Held by reference, so the keep bits set below land in the record itself.
            uint32_t &word = part_word(r, p->body_part);
            if (word & HEALTH_PART_EXCLUDED) continue;
            // A doctor's finding stands; anything it did not record sends for one.
            auto ask = [&](uint32_t treatment) {
                // The bed is asked for either way. A wound part already diagnosed, with dressing
                // recorded in its word, sends for no new diagnosis when it asks for dressing.
                if (!(p->flags1 & WOUND_PART_DIAGNOSED) || !(word & treatment)) r.flags |= HEALTH_NEEDS_DIAGNOSIS;
                r.flags |= HEALTH_NEEDS_BED;
            };
            // Rot is tested before the penetration and healing checks, because it needs surgery
            // even where those would skip the wound part.
            if (has_rot(*p) && !part_has(*this, p->body_part, BODY_PART_FLAG_INTERNAL)) ask(HEALTH_PART_SURGERY);
            if (p->penetration_percent <= 0 || !layer_heals(*this, *p)) continue;
            const caste_tissue_layerst *layer = layer_of(*this, p->body_part, p->layer);
            const uint32_t status = status_of(*this, p->body_part);
            // Depth decides the care of an unlinked layer: 50 percent asks for a dressing, 80
            // percent for sutures too unless they already hold. A bandage already on the part is
            // kept instead of asked for.
            if (p->penetration_percent > 24 && unlinked(layer)) {
                if (status & STATUS_BANDAGED)
                    word |= HEALTH_PART_KEEP_BANDAGE;
                else
                    ask(HEALTH_PART_DRESSING);
            }
            if (p->penetration_percent > 74 && unlinked(layer) && !(w->flags & WOUND_HOLD_SUTURES))
                ask(HEALTH_PART_SUTURES);
            if (compound_fracture(*p)) ask(HEALTH_PART_SURGERY);
            if (p->flags2 & WOUND_PART2_SETTABLE_BROKEN) ask(HEALTH_PART_SET_BONE);
            // A patient already in traction is receiving this treatment, so it is not asked for
            // again.
            if ((p->flags1 & PART_OVERLAPPING_FRACTURE) && !traction) ask(HEALTH_PART_TRACTION);
            if (layer && splintable(*this, *layer) && !part_has(*this, p->body_part, BODY_PART_FLAG_INTERNAL) &&
                !part_has(*this, p->body_part, BODY_PART_FLAG_SMALL)) {
                if (status & (STATUS_SPLINT | STATUS_CAST))
                    word |= HEALTH_PART_KEEP_SPLINT;
                else
                    ask(HEALTH_PART_IMMOBILIZE);
            }
        }
    }
    // The aids come off only after every wound has had its chance to keep them, and the rest check
    // follows with the need bits complete.
    take_off_aids(*this);
    review_rest(*this);
}

// Rebuilds the part words from the wounds, marking each wound as diagnosed. `doctor` may be null:
// syndromes are then identified outright, without a roll. The keep bits stay clear after this, so
// `take_off_aids` must not be run on its result; it would remove every bandage and cast.
void unitst::diagnose(unitst *doctor)
{
    using namespace treatment_needs_parts;
    bool traction = false;
    if (!begin_review(*this, true, traction)) return;
    unit_health_recordst &r = *health_record;
    for (unit_syndromest *s : syndromes) {
        if (!s) continue;
        if (!doctor) {
            s->care_flags |= UNIT_SYNDROME_IDENTIFIED;
            continue;
        }
        // Until it is identified, a syndrome stays open to later diagnoses, and each one adds the
        // doctor's id.
        if (s->care_flags & UNIT_SYNDROME_IDENTIFIED) continue;
        s->extra_values.push_back(doctor->id);
        s->care_flags |= UNIT_SYNDROME_DIAGNOSED;
        // A roll of 50 or more identifies the syndrome and records it. A lower one leaves it
        // merely diagnosed, which is already enough to stop the patient's own review from asking.
        if (doctor->compute_skill_roll(DOCTOR_ROLL, 11, 10, 30, 30, nullptr, nullptr, 2, -1, -1) > 49) {
            record_diagnosis(s->syndrome_id, doctor->id);
            s->care_flags |= UNIT_SYNDROME_IDENTIFIED;
        }
    }
    bool traction_still_needed = false;
    for (unit_woundst *w : wounds) {
        if (!w) continue;
        w->flags |= WOUND_DIAGNOSED;
        for (unit_wound_partst *p : w->parts) {
            if (!p) continue;
            // Set before the checks below, so parts without a layer and excluded parts also count
            // as diagnosed.
            p->flags1 |= WOUND_PART_DIAGNOSED;
            if (p->layer == -1) continue;
            uint32_t &word = part_word(r, p->body_part);
            if (word & HEALTH_PART_EXCLUDED) continue;
            auto clean_test = [&] {
                if (!needs_cleaning(*this, word, p->body_part)) return;
                word |= HEALTH_PART_CLEANING;
                r.flags |= HEALTH_NEEDS_CLEANING;
            };
            if (has_rot(*p) && !part_has(*this, p->body_part, BODY_PART_FLAG_INTERNAL)) {
                word |= HEALTH_PART_SURGERY;
                r.flags |= HEALTH_NEEDS_SURGERY;
                // Rot without any penetration leaves the loop just below, so its cleaning has to
                // be tested here.
                clean_test();
            }
            if (p->penetration_percent <= 0) continue;
            // Cleaning comes before the healing check: a dirty wound is marked even when its layer
            // does not heal.
            clean_test();
            if (!layer_heals(*this, *p)) continue;
            const caste_tissue_layerst *layer = layer_of(*this, p->body_part, p->layer);
            const uint32_t status = status_of(*this, p->body_part);
            // Sets the part's bit and the unit's need together, with the same shift of three that
            // the patient's review uses.
            auto treat = [&](uint32_t part_bit) {
                word |= part_bit;
                r.flags |= part_bit << 3;
            };
            if (p->penetration_percent > 24 && unlinked(layer) && !(status & STATUS_BANDAGED))
                treat(HEALTH_PART_DRESSING);
            if (!(w->flags & WOUND_HOLD_SUTURES) && p->penetration_percent > 74 && unlinked(layer))
                treat(HEALTH_PART_SUTURES);
            if (compound_fracture(*p)) treat(HEALTH_PART_SURGERY);
            if (p->flags2 & WOUND_PART2_SETTABLE_BROKEN) treat(HEALTH_PART_SET_BONE);
            // In traction, a fracture that still overlaps raises no new need but keeps the patient
            // on the bench.
            if (p->flags1 & PART_OVERLAPPING_FRACTURE) {
                if (traction)
                    traction_still_needed = true;
                else
                    treat(HEALTH_PART_TRACTION);
            }
            if (layer && splintable(*this, *layer) && !part_has(*this, p->body_part, BODY_PART_FLAG_INTERNAL) &&
                !part_has(*this, p->body_part, BODY_PART_FLAG_SMALL) && !(status & (STATUS_SPLINT | STATUS_CAST)))
                treat(HEALTH_PART_IMMOBILIZE);
        }
    }
    // A set bone no longer needs the bench: the patient is let go.
    if (traction && !traction_still_needed && doctor && current_job && current_job->job_type == REST_JOB_TYPE) {
        std::vector<general_refst *> &refs = current_job->general_refs;
        for (size_t i = refs.size(); i-- > 0;) {
            general_refst *ref = refs[i];
            if (!ref || (ref->get_type() != GENERAL_REF_BUILDING_USE_TARGET_1 &&
                         ref->get_type() != GENERAL_REF_BUILDING_USE_TARGET_2))
                continue;
            // The building is reached through the reference, so the unit is taken off its users
            // before the reference is deleted.
            if (buildingst *b = ref->get_building())
                remove_building_user(world.buildings_in_use, b, id);
            delete ref;
            refs.erase(refs.begin() + std::ptrdiff_t(i));
        }
    }
    review_rest(*this);
}
