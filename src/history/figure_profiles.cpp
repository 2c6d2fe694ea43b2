/*
 * Turns the profile records into a flat stream of numbers and lists and fills them again from one.
 * The writers put no field names in it, so a reader has to take the values in the order and width
 * its writer used; a field added on one side alone shifts all that follows. Lists of records go
 * out as a count and then the records, optional records behind a presence mark. The readers that
 * return a bool answer false once the file has failed, while the void helpers leave that check to
 * their callers.
 */
#include "history/figure_profiles.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/intrigue_plot.h"
#include "history/record_lists.h"
#include "keepstead/report.h"
#include "world/world.h"

namespace {

// The five scores have a fixed order, shared by the seen figures, known figures and known
// identities, so a change here alters the layout of all three lists.
void write_attitude(compressed_filest &file, const attitude_recordst &a)
{
    for (int32_t v : {a.loyalty, a.respect, a.fear, a.love, a.trust}) file.write_int32(v);
}

// Goes through pointers so that the loop fills the record itself, in the order of write_attitude.
// A failed read shows up in the caller's own check of the file.
void read_attitude(compressed_filest &file, attitude_recordst &a)
{
    for (int32_t *v : {&a.loyalty, &a.respect, &a.fear, &a.love, &a.trust}) file.read_int32(*v);
}

} // namespace

// ---- skills, art and kills ----

void history_figure_skill_profilest::write_file(compressed_filest &file) const
{
    file.write_short_vector(skills);
    file.write_int_vector(experience);
    file.write_short_vector(job_history);
    file.write_int_vector(job_values);
    file.write_int16(current_job);
    file.write_int32(flags);
    file.write_int32(account);
    // The mark goes out before the early return, so the reader can tell a profile without honours
    // from one whose honours follow.
    file.write_presence(honors.get());
    if (!honors) return;
    file.write_int32((int32_t)honors->entries.size());
    for (const auto &e : honors->entries) {
        file.write_int32(e->entity_id);
        file.write_int_vector(e->honor_ids);
        for (int32_t v : {e->battles, e->kills, e->values[0], e->values[1]}) file.write_int32(v);
    }
    for (int32_t v : honors->values) file.write_int32(v);
}

bool history_figure_skill_profilest::read_file(compressed_filest &file)
{
    file.read_short_vector(skills);
    file.read_int_vector(experience);
    file.read_short_vector(job_history);
    file.read_int_vector(job_values);
    file.read_int16(current_job);
    file.read_int32(flags);
    file.read_int32(account);
    // Dropped before the mark is read, so a profile read over an older one doesn't keep honours
    // that the file lacks.
    honors.reset();
    // Without honours the record ends here, and the result depends on whether the fields above
    // were read without failure.
    if (!file.read_presence()) return !file.failed();
    honors = std::make_unique<history_figure_honorsst>();
    if (!read_owned_list(file, honors->entries, "figure honour", [&](history_figure_honor_entryst &e) {
            file.read_int32(e.entity_id);
            file.read_int_vector(e.honor_ids);
            for (int32_t *v : {&e.battles, &e.kills, &e.values[0], &e.values[1]}) file.read_int32(*v);
        }))
        return false;
    // These two values belong to the honours as a whole and come after the entries, as in the
    // writer.
    for (int32_t &v : honors->values) file.read_int32(v);
    return !file.failed();
}

void history_figure_artistic_profilest::write_file(compressed_filest &file) const
{
    for (const auto &list : lists) file.write_int_vector(list);
    file.write_short_vector(short_list);
    // The clamped number is both stored and used as the loop bound, so it matches the values that
    // follow and stays within the array. A count of 130 writes 100 and then 100 values; a count of
    // -3 writes 0 and no values.
    const int32_t n = std::clamp(count, 0, ARTISTIC_ARRAY_SIZE);
    file.write_int32(n);
    for (int32_t i = 0; i < n; ++i) file.write_int32(array[i]);
    file.write_int32(last);
}

bool history_figure_artistic_profilest::read_file(compressed_filest &file, int32_t file_version)
{
    for (auto &list : lists) file.read_int_vector(list);
    file.read_short_vector(short_list);
    // A file of version 2065 stops here and one of 2066 goes on. After the early return the array,
    // count and last value are what they were before the call, which in a new profile means zeros,
    // 0 and -1.
    if (file_version < ARTISTIC_ARRAY_VERSION) return !file.failed();
    int32_t n = 0;
    file.read_int32(n);
    // Has to come before the loop, because n bounds the writes into the fixed array: 100 is
    // accepted, 101 and -1 are refused.
    if (n < 0 || n > ARTISTIC_ARRAY_SIZE)
        return file.fail_damaged("artistic profile count " + std::to_string(n) + " out of range");
    // Set only once the number has passed the check, so a refused count never reaches the profile.
    // Array places from n upward are left untouched.
    count = n;
    for (int32_t i = 0; i < n; ++i) file.read_int32(array[i]);
    file.read_int32(last);
    return !file.failed();
}

void history_figure_kill_profilest::write_file(compressed_filest &file) const
{
    file.write_int_vector(killed_figures);
    // A tally is spread over seven lists, with the same index in each, so no list may be sorted,
    // filtered or shortened by itself.
    file.write_short_vector(tally_races);
    file.write_short_vector(tally_castes);
    for (const auto *list : {&tally_counts, &tally_underground_regions, &tally_regions}) file.write_int_vector(*list);
    file.write_short_vector(tally_undead_flags);
    file.write_int_vector(tally_sites);
}

bool history_figure_kill_profilest::read_file(compressed_filest &file)
{
    file.read_int_vector(killed_figures);
    file.read_short_vector(tally_races);
    file.read_short_vector(tally_castes);
    // The order is counts, underground regions, surface regions. All three are lists of the same
    // type, so swapping two would still read without an error but mix up the places.
    for (auto *list : {&tally_counts, &tally_underground_regions, &tally_regions}) file.read_int_vector(*list);
    file.read_short_vector(tally_undead_flags);
    file.read_int_vector(tally_sites);
    return !file.failed();
}

// ---- reputations ----

void reputation_record_write(compressed_filest &file, const reputation_recordst &r)
{
    // Written inside both the entity and the cultural identity reputations, after the id of the
    // holder; the layout must stay the same for both.
    for (int32_t v : {r.first_ageless_year, r.first_ageless_season_count, r.unsolved_murders}) file.write_int32(v);
    for (const auto *list : {&r.kinds, &r.amounts}) file.write_int_vector(*list);
}

void reputation_record_read(compressed_filest &file, reputation_recordst &r)
{
    for (int32_t *v : {&r.first_ageless_year, &r.first_ageless_season_count, &r.unsolved_murders}) file.read_int32(*v);
    // Kinds come before amounts, and the pairing by index is taken as it was stored: nothing is
    // sorted or merged here.
    for (auto *list : {&r.kinds, &r.amounts}) file.read_int_vector(*list);
}

void history_figure_reputation_profilest::write_file(compressed_filest &file) const
{
    file.write_int32((int32_t)entity_reputations.size());
    for (const auto &e : entity_reputations) {
        file.write_int32(e->entity_id);
        reputation_record_write(file, e->record);
        for (int32_t v : e->values) file.write_int32(v);
    }
    file.write_int32((int32_t)identity_reputations.size());
    for (const auto &e : identity_reputations) {
        file.write_int32(e->cultural_identity_id);
        reputation_record_write(file, e->record);
    }
    file.write_int32(current_identity_id);
    file.write_int_vector(used_identity_id);
    file.write_int32(value);
    // The extra record is the last part of the profile, so the writer can simply stop after the
    // mark when there is none.
    file.write_presence(extra.get());
    if (!extra) return;
    for (int32_t v : extra->values) file.write_int32(v);
    file.write_int32((int32_t)extra->entries.size());
    for (const auto &e : extra->entries)
        for (int32_t v : e.values) file.write_int32(v);
    file.write_int_vector(extra->list);
}

bool history_figure_reputation_profilest::read_file(compressed_filest &file)
{
    if (!read_owned_list(file, entity_reputations, "entity reputation", [&](entity_reputationst &e) {
            file.read_int32(e.entity_id);
            reputation_record_read(file, e.record);
            for (int32_t &v : e.values) file.read_int32(v);
        }))
        return false;
    if (!read_owned_list(file, identity_reputations, "cultural identity reputation",
                         [&](cultural_identity_reputationst &e) {
                             file.read_int32(e.cultural_identity_id);
                             reputation_record_read(file, e.record);
                         }))
        return false;
    file.read_int32(current_identity_id);
    file.read_int_vector(used_identity_id);
    file.read_int32(value);
    // Clears what an earlier read left, so that the presence mark alone decides whether the
    // profile has an extra record.
    extra.reset();
    if (!file.read_presence()) return !file.failed();
    extra = std::make_unique<reputation_extra_recordst>();
    for (int32_t &v : extra->values) file.read_int32(v);
    int32_t count = 0;
    if (!file.read_record_count(count, "reputation extra entry")) return false;
    // The entries are held by value, so they are appended here by hand. The loop also ends at the
    // first failure, so a file that breaks off early doesn't go on adding entries up to the stored
    // count. No clearing is needed, as the extra record has just been made.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        extra->entries.emplace_back();
        for (int32_t &v : extra->entries.back().values) file.read_int32(v);
    }
    file.read_int_vector(extra->list);
    return !file.failed();
}

// ---- relationships and intrigue ----

void typed_location_entry_write(compressed_filest &file, const typed_location_entryst &e)
{
    file.write_int32(e.first);
    // The kind goes out ahead of the part that depends on it, because the reader has to know it to
    // choose how much to read.
    file.write_int32(e.kind);
    file.write_int32(e.second);
    switch (e.kind) {
    case 0:
    case 3:
        for (int32_t v : e.values) file.write_int32(v);
        break;
    case 1:
        // Only the first three values belong to this kind. The fourth isn't stored, so a newly
        // made entry has 0 there after reading.
        for (int i = 0; i < 3; ++i) file.write_int32(e.values[i]);
        break;
    case 2: {
        // The reader expects a report for every entry of kind 2. A default one stands in when the
        // entry has none, which keeps the three values after it in their place; on reading, such
        // an entry then owns a report.
        const location_reportst empty;
        (e.report ? *e.report : empty).write_file(file);
        for (int i = 0; i < 3; ++i) file.write_int32(e.values[i]);
        break;
    }
    // Other kinds, such as the initial -1, consist of the three leading fields alone, and the
    // reader likewise takes nothing more for them.
    default:
        break;
    }
}

void typed_location_entry_read(compressed_filest &file, typed_location_entryst &e)
{
    file.read_int32(e.first);
    file.read_int32(e.kind);
    file.read_int32(e.second);
    switch (e.kind) {
    case 0:
    case 3:
        for (int32_t &v : e.values) file.read_int32(v);
        break;
    case 1:
        for (int i = 0; i < 3; ++i) file.read_int32(e.values[i]);
        break;
    case 2:
        // Made without asking the file, since the writer puts out a report for this kind even when
        // the entry had none.
        e.report = std::make_unique<location_reportst>();
        e.report->read_file(file);
        for (int i = 0; i < 3; ++i) file.read_int32(e.values[i]);
        break;
    default:
        break;
    }
}

// Defined here and not in the header, where the plot type is only declared: destroying the owned
// plots needs its full definition.
intrigue_recordst::intrigue_recordst() = default;
intrigue_recordst::~intrigue_recordst() = default;

void intrigue_record_write(compressed_filest &file, const intrigue_recordst &r)
{
    for (const auto &list : r.lists) file.write_int_vector(list);
    file.write_int32((int32_t)r.actors.size());
    for (const auto &a : r.actors) {
        file.write_int32(a->local_id);
        // The handle actor's id goes last, after the strategy fields, although the struct declares
        // it before the role. The reader follows this order, not the struct's.
        for (int32_t v : {a->flags, a->met_hfid, a->hfid, a->identity_id, a->entity_id, a->role, a->strategy,
                          a->strategy_enid, a->strategy_eppid, a->handle_actor_id})
            file.write_int32(v);
        file.write_int_vector(a->handled_plot_ids);
    }
    // Stored next to the list and not worked out from it, so numbering goes on from the same id
    // after loading.
    file.write_int32(r.next_actor_id);
    for (const auto &list : r.agreements) file.write_int_vector(list);
    file.write_int32((int32_t)r.plots.size());
    for (const auto &p : r.plots) intrigue_plot_write(*p, file);
    file.write_int32(r.next_plot_id);
    file.write_int_vector(r.list_b);
    file.write_int32((int32_t)r.locations.size());
    for (const auto &l : r.locations) typed_location_entry_write(file, *l);
    file.write_int32(r.value_c);
    file.write_int32((int32_t)r.reports.size());
    for (const auto &report : r.reports) report->write_file(file);
    for (int32_t v : r.tail) file.write_int32(v);
}

bool intrigue_record_read(compressed_filest &file, intrigue_recordst &r)
{
    for (auto &list : r.lists) file.read_int_vector(list);
    if (!read_owned_list(file, r.actors, "intrigue actor", [&](intrigue_actorst &a) {
            for (int32_t *v : {&a.local_id, &a.flags, &a.met_hfid, &a.hfid, &a.identity_id, &a.entity_id, &a.role,
                               &a.strategy, &a.strategy_enid, &a.strategy_eppid, &a.handle_actor_id})
                file.read_int32(*v);
            file.read_int_vector(a.handled_plot_ids);
        }))
        return false;
    file.read_int32(r.next_actor_id);
    // The world's agreements must already be loaded when this runs. Each id is looked up there,
    // and with an empty list of agreements every id would be dropped.
    for (auto &list : r.agreements) {
        file.read_int_vector(list);
        // An agreement that has ended since leaves the list; the rest keep their order.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](int32_t id) { return find_in_id_vector_or_null(world.agreements, id) == nullptr; }),
                   list.end());
    }
    if (!read_owned_list(file, r.plots, "intrigue plot", [&](intrigue_plotst &p) { intrigue_plot_read(p, file); }))
        return false;
    file.read_int32(r.next_plot_id);
    file.read_int_vector(r.list_b);
    if (!read_owned_list(file, r.locations, "typed location",
                         [&](typed_location_entryst &l) { typed_location_entry_read(file, l); }))
        return false;
    file.read_int32(r.value_c);
    if (!read_owned_list(file, r.reports, "location report", [&](location_reportst &l) { l.read_file(file); }))
        return false;
    for (int32_t &v : r.tail) file.read_int32(v);
    return !file.failed();
}

void history_figure_relationship_profilest::write_file(compressed_filest &file) const
{
    file.write_int32((int32_t)hf_visual.size());
    for (const auto &e : hf_visual) {
        file.write_int32(e->hf_id);
        file.write_int32(e->flags);
        for (const auto *list : {&e->known_identity_id, &e->reputation_kinds, &e->reputation_amounts})
            file.write_int_vector(*list);
        file.write_int16(e->short_value);
        for (int32_t v : {e->meet_count, e->last_meet_year, e->last_meet_seconds72}) file.write_int32(v);
        for (int32_t v : e->values) file.write_int32(v);
        write_attitude(file, e->attitude);
    }
    file.write_int32((int32_t)hf_historical.size());
    for (const auto &e : hf_historical) {
        file.write_int32(e->hf_id);
        for (const auto *list : {&e->known_identity_id, &e->reputation_kinds, &e->reputation_amounts})
            file.write_int_vector(*list);
        write_attitude(file, e->attitude);
    }
    file.write_int32((int32_t)hf_identity.size());
    for (const auto &e : hf_identity) {
        file.write_int32(e->id);
        for (const auto *list : {&e->reputation_kinds, &e->reputation_amounts}) file.write_int_vector(*list);
        write_attitude(file, e->attitude);
    }
    file.write_int_vector(group_ids);
    file.write_int32((int32_t)entries.size());
    for (const entryst &e : entries)
        for (int32_t v : e.values) file.write_int32(v);
    file.write_int32(value);
    file.write_presence(intrigue.get());
    // Last in the profile, so nothing has to follow when the figure has no intrigues.
    if (intrigue) intrigue_record_write(file, *intrigue);
}

bool history_figure_relationship_profilest::read_file(compressed_filest &file, int32_t file_version)
{
    if (!read_owned_list(file, hf_visual, "seen figure", [&](relationship_hf_visualst &e) {
            file.read_int32(e.hf_id);
            file.read_int32(e.flags);
            for (auto *list : {&e.known_identity_id, &e.reputation_kinds, &e.reputation_amounts})
                file.read_int_vector(*list);
            file.read_int16(e.short_value);
            for (int32_t *v : {&e.meet_count, &e.last_meet_year, &e.last_meet_seconds72}) file.read_int32(*v);
            // The clamp works on the value just read and keeps it within 0 to 403199: in a file of
            // version 2042 a stored 403200 becomes 403199 and -1 becomes 0, while version 2043
            // keeps the number as stored.
            if (file_version <= MEET_TICK_CLAMP_LAST_VERSION)
                e.last_meet_seconds72 = std::clamp(e.last_meet_seconds72, 0, 403199);
            for (int32_t &v : e.values) file.read_int32(v);
            read_attitude(file, e.attitude);
        }))
        return false;
    if (!read_owned_list(file, hf_historical, "known figure", [&](relationship_hf_historicalst &e) {
            file.read_int32(e.hf_id);
            for (auto *list : {&e.known_identity_id, &e.reputation_kinds, &e.reputation_amounts})
                file.read_int_vector(*list);
            read_attitude(file, e.attitude);
        }))
        return false;
    if (!read_owned_list(file, hf_identity, "known identity", [&](relationship_hf_identityst &e) {
            file.read_int32(e.id);
            for (auto *list : {&e.reputation_kinds, &e.reputation_amounts}) file.read_int_vector(*list);
            read_attitude(file, e.attitude);
        }))
        return false;
    file.read_int_vector(group_ids);
    int32_t count = 0;
    if (!file.read_record_count(count, "relationship entry")) return false;
    // The loop below appends, so entries from an earlier read would otherwise stay in front of the
    // new ones.
    entries.clear();
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
        entries.emplace_back();
        for (int32_t &v : entries.back().values) file.read_int32(v);
    }
    file.read_int32(value);
    intrigue.reset();
    if (file.read_presence()) {
        intrigue = std::make_unique<intrigue_recordst>();
        // A failure inside the intrigues ends the read at once; the partly filled record stays
        // with the profile, so the caller must heed the false result.
        if (!intrigue_record_read(file, *intrigue)) return false;
    }
    return !file.failed();
}
