// The fight record of an item: its kill tally, saved and copied, and the
// recording of kills and uses in attack and defence.
#include "objects/item_history.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_actual.h"
#include "world/world.h"

// The plain assignment copies the ten lists by value, so the two tallies share nothing afterwards.
void item_kill_tallyst::copy_from(const item_kill_tallyst &other)
{
    if (&other == this) return;
    *this = other;
}

// The order of the lists is the save format, and read_file must keep to the same order and widths.
// The chain stops at the first write that fails.
bool item_kill_tallyst::write_file(compressed_filest &file) const
{
    return file.write_int_vector(events) && file.write_short_vector(killed_race) &&
           file.write_short_vector(killed_caste) && file.write_int_vector(killed_underground_region) &&
           file.write_int_vector(killed_region) && file.write_int_vector(killed_site) &&
           file.write_short_vector(killed_undead) && file.write_int_vector(killed_count) &&
           file.write_int_vector(slayers) && file.write_int_vector(slayer_kill_counts);
}

// The lists are filled in place, so after a false result those read before the failure keep their
// new values and the tally is only partly loaded.
bool item_kill_tallyst::read_file(compressed_filest &file)
{
    return file.read_int_vector(events) && file.read_short_vector(killed_race) &&
           file.read_short_vector(killed_caste) && file.read_int_vector(killed_underground_region) &&
           file.read_int_vector(killed_region) && file.read_int_vector(killed_site) &&
           file.read_short_vector(killed_undead) && file.read_int_vector(killed_count) &&
           file.read_int_vector(slayers) && file.read_int_vector(slayer_kill_counts);
}

// ---- recording uses and kills ----

namespace {

// Makes the record on first need and hangs it on the item, so callers can count on a reference to
// a live one.
item_history_block &history_block(item_actualst &item)
{
    if (!item.history_record) item.history_record = new item_history_block();
    return *item.history_record;
}

// The tally is made apart from the record, so an item that was used but never killed has counters
// and no tally.
item_kill_tallyst &kill_tally(item_actualst &item)
{
    item_history_block &block = history_block(item);
    if (!block.kill_tally) block.kill_tally = new item_kill_tallyst();
    return *block.kill_tally;
}

// Slayers stay ascending, which the binary search relies on, and a count sits at the same index as
// its slayer. With slayers 5, 9 and counts 2, 1, crediting slayer 7 with 3 gives 5, 7, 9 and 2, 3,
// 1. A slayer of -1 means nobody is credited.
void credit_slayer(item_kill_tallyst &tally, int32_t slayer, int32_t count)
{
    if (slayer == -1) return;
    const auto at = std::lower_bound(tally.slayers.begin(), tally.slayers.end(), slayer);
    const size_t index = (size_t)(at - tally.slayers.begin());
    if (at != tally.slayers.end() && *at == slayer) {
        if (index < tally.slayer_kill_counts.size()) tally.slayer_kill_counts[index] += count;
        return;
    }
    tally.slayers.insert(at, slayer);
    // An index equal to the size is valid and appends; a larger one would put the insertion point
    // past the end.
    if (index <= tally.slayer_kill_counts.size())
        tally.slayer_kill_counts.insert(tally.slayer_kill_counts.begin() + (std::ptrdiff_t)index, count);
}

// Generated bogeymen and nightmares of any race share their kill entries.
bool night_creature(int16_t race, int16_t caste)
{
    // A race or caste without a definition is no night creature, so it merges with nothing but its
    // own kind.
    const creature_handlerst &creatures = world.raws.creatures;
    const caste_rawst *c = creatures.get_caste(race, caste);
    if (!c) return false;
    return (c->caste_flags.is_set(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN) ||
            c->caste_flags.is_set(CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE)) &&
           creatures.creature_has_flag(race, CREATURE_RAW_FLAG_GENERATED);
}

}  // namespace

// The event list is kept ascending and free of duplicates: the insertion point found by the search
// is used only if the id is not already there.
void item_actualst::record_figure_kill(int32_t death_event, int32_t slayer)
{
    item_kill_tallyst &tally = kill_tally(*this);
    const auto at = std::lower_bound(tally.events.begin(), tally.events.end(), death_event);
    if (at == tally.events.end() || *at != death_event) tally.events.insert(at, death_event);
    credit_slayer(tally, slayer, 1);
}

void item_actualst::record_creature_kill(int16_t race, int16_t caste, int32_t region, int32_t underground_region,
                                         int32_t site, int16_t undead, int32_t slayer, int32_t count)
{
    item_kill_tallyst &tally = kill_tally(*this);
    const bool merging = night_creature(race, caste);
    // Only positions present in all seven lists are compared, so lists of unequal length are not
    // read past their ends.
    const size_t n = std::min({tally.killed_race.size(), tally.killed_caste.size(),
                               tally.killed_underground_region.size(), tally.killed_region.size(),
                               tally.killed_site.size(), tally.killed_undead.size(), tally.killed_count.size()});
    bool matched = false;
    // Runs from the newest entry back and stops at the first match, so one entry at most takes the
    // count.
    for (size_t j = n; j-- > 0;) {
        const bool same_kind = tally.killed_race[j] == race && tally.killed_caste[j] == caste;
        // Two generated bogeymen of different races killed in the same place, with the same undead
        // value, share an entry: the second raises the count from 1 to 2, and the entry keeps the
        // first one's race and caste.
        const bool candidate = same_kind || (merging && night_creature(tally.killed_race[j], tally.killed_caste[j]));
        if (!candidate || tally.killed_underground_region[j] != underground_region ||
            tally.killed_region[j] != region || tally.killed_site[j] != site || tally.killed_undead[j] != undead)
            continue;
        tally.killed_count[j] += count;
        matched = true;
        break;
    }
    if (!matched) {
        // All seven lists grow together, since an entry is read across them by position.
        tally.killed_race.push_back(race);
        tally.killed_caste.push_back(caste);
        tally.killed_underground_region.push_back(underground_region);
        tally.killed_region.push_back(region);
        tally.killed_site.push_back(site);
        tally.killed_undead.push_back(undead);
        tally.killed_count.push_back(count);
    }
    // The slayer gets the full count whether the kill joined an old entry or opened a new one.
    credit_slayer(tally, slayer, count);
}

// A use also creates the record if the item has none yet, but leaves the kill tally unmade.
void item_actualst::count_defensive_use() { ++history_block(*this).defence_uses; }

void item_actualst::count_attack_use() { ++history_block(*this).attack_uses; }
