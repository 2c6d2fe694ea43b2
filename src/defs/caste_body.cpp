/*
 * Copies, moves and frees the records of a caste's body, derives its equipment slots and judges
 * whether a damaged body holds together. The lists own raw pointers, so both copy operations go
 * through copy_from, and destruction, copying and move assignment free the old records with clear.
 * Slots are left out of a copy; get_equipment_slots builds them from the parts while the list is
 * empty and resets them on each call. body_is_intact changes nothing and takes the damage from the
 * caller's status words.
 */
#include "defs/caste_body.h"

#include <iterator>
#include <utility>

#include "core/id_vector.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature/caste_gait.h"
#include "defs/creature/caste_records.h"

namespace {

// Appends deep copies, so `to` must start empty. Null entries are kept, because parts refer to
// each other by index and a dropped entry would shift them.
template <class T>
void copy_records(std::vector<T *> &to, const std::vector<T *> &from)
{
    to.reserve(from.size());
    for (const T *record : from)
        to.push_back(record ? new T(*record) : nullptr);
}

}  // namespace

caste_body_infost::caste_body_infost() = default;

caste_body_infost::~caste_body_infost() { clear(); }

caste_body_infost::caste_body_infost(const caste_body_infost &other) : caste_body_valuesst() { copy_from(other); }

caste_body_infost &caste_body_infost::operator=(const caste_body_infost &other)
{
    copy_from(other);
    return *this;
}

caste_body_infost::caste_body_infost(caste_body_infost &&other) noexcept { *this = std::move(other); }

caste_body_infost &caste_body_infost::operator=(caste_body_infost &&other) noexcept
{
    // Without this test a self-move would clear its own records.
    if (this == &other)
        return *this;
    // Clearing first means the swaps leave `other` holding the emptied lists and reset values.
    clear();
    std::swap(body_parts, other.body_parts);
    std::swap(attacks, other.attacks);
    std::swap(interactions, other.interactions);
    std::swap(extra_butcher_objects, other.extra_butcher_objects);
    std::swap(gaits, other.gaits);
    std::swap(equipment_slots, other.equipment_slots);
    std::swap(static_cast<caste_body_valuesst &>(*this), static_cast<caste_body_valuesst &>(other));
    return *this;
}

void caste_body_infost::clear()
{
    clear_owned_pointer_list(body_parts);
    clear_owned_pointer_list(attacks);
    clear_owned_pointer_list(interactions);
    clear_owned_pointer_list(extra_butcher_objects);
    for (std::vector<caste_gaitst *> &list : gaits)
        clear_owned_pointer_list(list);
    clear_owned_pointer_list(equipment_slots);
    // Assigns only the base part, which resets the totals without touching the record lists.
    static_cast<caste_body_valuesst &>(*this) = caste_body_valuesst();
}

void caste_body_infost::copy_from(const caste_body_infost &source)
{
    // Clearing comes next and would destroy the source if it were this same body.
    if (this == &source)
        return;
    clear();
    copy_records(body_parts, source.body_parts);
    copy_records(attacks, source.attacks);
    copy_records(interactions, source.interactions);
    copy_records(extra_butcher_objects, source.extra_butcher_objects);
    for (size_t kind = 0; kind < std::size(gaits); ++kind)
        copy_records(gaits[kind], source.gaits[kind]);
    static_cast<caste_body_valuesst &>(*this) = source;
}

// Part by part it counts separate pieces and notes, per kind, whether a part exists, is left, and
// is left undamaged; the tests after the loop decide from those notes.
bool caste_body_infost::body_is_intact(const std::vector<uint32_t> &part_status) const
{
    constexpr uint32_t GONE = 0x2, DAMAGED = 0x200000;
    // A part beyond the end of the status list counts as whole.
    auto status = [&](size_t part) { return part < part_status.size() ? part_status[part] : 0u; };
    auto gone = [&](size_t part) { return (status(part) & GONE) != 0; };
    // Per kind: any such part, any left, any sound.
    struct kindst {
        int32_t flag;
        bool any = false, left = false, sound = false;
    };
    kindst head{BODY_PART_FLAG_HEAD}, upper{BODY_PART_FLAG_UPPERBODY}, lower{BODY_PART_FLAG_LOWERBODY},
            grasp{BODY_PART_FLAG_GRASP};
    int32_t roots = 0;
    for (size_t p = body_parts.size(); p-- > 0;) {
        const caste_body_partst *part = body_parts[p];
        if (!part) continue;
        const bool is_gone = gone(p);
        // A remaining part starts a piece when it has no parent or its parent is gone. In a chain
        // 0-1-2 with part 1 gone, parts 0 and 2 both count, giving two pieces and a false result.
        if (!is_gone && (part->parent == -1 || gone(size_t(part->parent)))) ++roots;
        for (kindst *kind : {&head, &upper, &lower, &grasp}) {
            if (!part->flags.is_set(kind->flag)) continue;
            kind->any = true;
            if (is_gone) continue;
            kind->left = true;
            if (!(status(p) & DAMAGED)) kind->sound = true;
        }
    }
    if (roots > 1) return false;
    if (head.any || grasp.any) {
        if (head.left && !head.sound) return false;
        if (!head.left && !grasp.left) return false;
        if (upper.left && !upper.sound) return false;
        if (lower.left && !lower.sound) return false;
        // Damaged grasping parts matter only when no head is left; then one sound grasping part is
        // enough.
        return !grasp.left || grasp.sound || head.left;
    }
    // A body with neither head nor grasping parts is judged by part 0 alone.
    return part_status.empty() || !(part_status[0] & (GONE | DAMAGED));
}

void equipment_slotst::reset()
{
    // Only the state bits go: 0x70 (grasp, right, state A) becomes 0x50.
    kind &= ~uint32_t(EQUIPMENT_SLOT_STATE_A | EQUIPMENT_SLOT_STATE_B);
    for (int32_t i = 0; i < 3; ++i) {
        worn[i] = nullptr;
        first_values[i] = -1;
        second_values[i] = 0;
        third_values[i] = 1000000;
        marks[i] = 0;
    }
}

std::vector<equipment_slotst *> &caste_body_infost::get_equipment_slots()
{
    // Slots are built once, so parts added later get none until clear empties the list.
    if (equipment_slots.empty()) {
        for (size_t p = 0; p < body_parts.size(); ++p) {
            caste_body_partst *part = body_parts[p];
            if (!part)
                continue;
            uint32_t kind = 0;
            // The first match wins, so a part flagged both lower and upper body gets one lower
            // body slot. Only grasping parts carry a side: a right one gets 16 + 64 = 80.
            if (part->flags.is_set(BODY_PART_FLAG_LOWERBODY))
                kind = EQUIPMENT_SLOT_LOWERBODY;
            else if (part->flags.is_set(BODY_PART_FLAG_UPPERBODY))
                kind = EQUIPMENT_SLOT_UPPERBODY;
            else if (part->flags.is_set(BODY_PART_FLAG_STANCE))
                kind = EQUIPMENT_SLOT_STANCE;
            else if (part->flags.is_set(BODY_PART_FLAG_HEAD))
                kind = EQUIPMENT_SLOT_HEAD;
            else if (part->flags.is_set(BODY_PART_FLAG_GRASP))
                kind = EQUIPMENT_SLOT_GRASP | (part->flags.is_set(BODY_PART_FLAG_RIGHT) ? int(EQUIPMENT_SLOT_RIGHT) : 0) |
                       (part->flags.is_set(BODY_PART_FLAG_LEFT) ? int(EQUIPMENT_SLOT_LEFT) : 0);
            if (!kind)
                continue;
            auto *slot = new equipment_slotst;
            slot->body_part = int16_t(p);
            slot->kind = kind;
            part->slot_index = int32_t(equipment_slots.size());
            equipment_slots.push_back(slot);
        }
    }
    // Whatever a caller stored in the slots before is lost here.
    for (equipment_slotst *slot : equipment_slots)
        slot->reset();
    return equipment_slots;
}
