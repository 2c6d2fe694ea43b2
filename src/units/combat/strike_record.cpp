// The strike record's specials and the combat event list.

#include "units/combat/strike_record.h"

// Stores what a strike produces and passes its results on. A strike's specials sit in six parallel
// arrays, while combat events go into a bounded list that also tracks the count, first index and
// last index of each kind. Report writing and body force are forwarded to functions installed
// through the setters, which must be called first: until then a report does nothing and applying
// force returns null.
combat_event_listst combat_events;

void strike_infost::add_special(int32_t kind, int16_t mat_type, int32_t mat_index, int16_t mat_state,
                                int32_t amount, int32_t interaction)
{
    special_kinds.push_back(kind);
    special_mat_types.push_back(mat_type);
    special_mat_indexes.push_back(mat_index);
    special_mat_states.push_back(mat_state);
    special_amounts.push_back(amount);
    special_interactions.push_back(interaction);
}

// Drops the entries of kind STRIKE_SPECIAL_MATERIAL by sliding the others down in order. If
// entries 0 and 2 of four are dropped, 1 and 3 move to 0 and 1 and the arrays shrink to two. All
// six arrays must move together, since an index identifies one special across them.
void strike_infost::remove_empty_specials()
{
    size_t kept = 0;
    for (size_t i = 0; i < special_kinds.size(); ++i) {
        if (special_kinds[i] == STRIKE_SPECIAL_MATERIAL) continue;
        special_kinds[kept] = special_kinds[i];
        special_mat_types[kept] = special_mat_types[i];
        special_mat_indexes[kept] = special_mat_indexes[i];
        special_mat_states[kept] = special_mat_states[i];
        special_amounts[kept] = special_amounts[i];
        special_interactions[kept] = special_interactions[i];
        ++kept;
    }
    special_kinds.resize(kept);
    special_mat_types.resize(kept);
    special_mat_indexes.resize(kept);
    special_mat_states.resize(kept);
    special_amounts.resize(kept);
    special_interactions.resize(kept);
}

void combat_event_listst::add(const combat_eventst &event)
{
    // Once the list is full, further events are dropped without touching the counts or indexes.
    if (count >= COMBAT_EVENT_CAPACITY) return;
    entries[count] = event;
    // An event with a kind outside the range is still stored, but no per-kind figure reflects it.
    if (event.kind >= 0 && event.kind < COMBAT_EVENT_KIND_COUNT) {
        ++kind_count[event.kind];
        if (first_index[event.kind] == -1) first_index[event.kind] = count;
        last_index[event.kind] = count;
    }
    ++count;
}

// Old entries stay in the array; the zero count marks them unused. The -1 in first_index lets add
// recognise the first event of a kind.
void combat_event_listst::clear()
{
    for (int32_t k = 0; k < COMBAT_EVENT_KIND_COUNT; ++k) {
        kind_count[k] = 0;
        first_index[k] = -1;
        last_index[k] = -1;
    }
    count = 0;
}

namespace {
combat_report_writer_fn combat_report_writer = nullptr;
}  // namespace

void set_combat_report_writer(combat_report_writer_fn writer) { combat_report_writer = writer; }

void write_combat_report(combat_event_listst &events, unitst *attacker, unitst *defender, projst *projectile,
                         unit_woundst *wound, strike_infost &strike, int16_t part)
{
    if (combat_report_writer) combat_report_writer(events, attacker, defender, projectile, wound, strike, part);
}

namespace {
body_force_service_fn body_force_service = nullptr;
}  // namespace

void set_body_force_service(body_force_service_fn service) { body_force_service = service; }

unit_woundst *apply_force_to_body_part(unitst &defender, int16_t part, int32_t amount, int32_t force_kind,
                                       int32_t wound_id, unitst *attacker, std::vector<itemst *> &torn)
{
    // Cleared before the service check, so the caller never sees items left from an earlier call.
    torn.clear();
    return body_force_service ? body_force_service(defender, part, amount, force_kind, wound_id, attacker, torn)
                              : nullptr;
}
