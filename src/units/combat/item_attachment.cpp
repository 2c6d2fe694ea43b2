// Units grow attached to the items they carry and strike with. The record
// of each item is the unit's use tally: its carrying time, its use count and
// the attached mark.

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t PREFERENCE_ITEM_KIND = 4;
constexpr int16_t ANNOUNCE_ITEM_ATTACHMENT = 88;
constexpr int32_t ATTACHMENT_CHECK = 144000;
constexpr int32_t ATTACHMENT_MIN_TIME = 4838399;
constexpr int32_t ATTACHMENT_MIN_USES = 50;

unit_item_use_tallyst &tally_of(unitst &unit, const itemst &item)
{
    auto &tally = unit.item_use_tally;
    auto at = std::lower_bound(tally.begin(), tally.end(), item.id,
                               [](const unit_item_use_tallyst *t, int32_t id) { return t->item_id < id; });
    if (at == tally.end() || (*at)->item_id != item.id) {
        auto *record = new unit_item_use_tallyst();
        record->item_id = item.id;
        at = tally.insert(at, record);
    }
    return **at;
}

bool matches(int32_t liked, int32_t actual) { return liked == actual || liked == -1 || actual == -1; }

// Out of 1000: 1, or 51 with a liked item kind, and 50 more with a liked
// material; each liking met is marked.
int32_t attachment_chance(unitst &unit, const itemst &item)
{
    int32_t chance = 1;
    if (!unit.current_soul) return chance;
    const int16_t type = item.get_type();
    const bool plain = item_type_has_plain_material(type);
    for (unit_preference *p : unit.current_soul->preferences) {
        if (p->type != PREFERENCE_ITEM_KIND) continue;
        const int16_t kind = int16_t(p->ids[0]);
        const bool kind_fits = kind == type || (kind == -1 && plain) || type == -1;
        if (!kind_fits || !matches(int16_t(p->ids[1]), item.get_subtype())) continue;
        p->flags |= UNIT_PREFERENCE_NOTICED;
        chance = 51;
        break;
    }
    if (plain)
        for (unit_preference *p : unit.current_soul->preferences) {
            if (p->type != UNIT_PREFERENCE_MATERIAL) continue;
            if (!matches(int16_t(p->ids[2]), item.get_mat_type()) || !matches(p->ids[3], item.get_mat_index())) continue;
            p->flags |= UNIT_PREFERENCE_NOTICED;
            chance += 50;
            break;
        }
    return chance;
}

void announce_attachment(unitst &unit, const itemst &item)
{
    if (!unit.is_player_civ_member() || unit.is_hidden_from_player()) return;
    if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCE_ITEM_ATTACHMENT)) return;
    std::string text, name;
    unit.get_name_with_training(text, false);
    item.get_full_name(name, 0, -1);
    text += " has grown attached to a " + name + "!";
    announcement_requestst request;
    init_map_pos_spec(request);
    request.type = ANNOUNCE_ITEM_ATTACHMENT;
    request.color = 3;
    request.display_time = 2000;
    get_unit_position(unit, request.pos.x, request.pos.y, request.pos.z);
    add_announcement(world.reports, text, request);
}

} // namespace

void unitst::count_item_use(itemst *item)
{
    if (item) ++tally_of(*this, *item).count;
}

void unitst::note_carried_item(itemst *item)
{
    if (!item) return;
    unit_item_use_tallyst &record = tally_of(*this, *item);
    record.time_held += gamemode == GAMEMODE_KEEPSTEAD ? 144 : 1;
    if (gamemode != GAMEMODE_KEEPSTEAD && world.adventurer == this) return;
    if (has_caste_flag(CASTE_RAW_FLAG_UTTERANCES)) return;
    if (record.time_held % ATTACHMENT_CHECK != 0) return;
    if (!(record.flags & 1u)) {
        if (record.time_held <= ATTACHMENT_MIN_TIME || record.count < ATTACHMENT_MIN_USES) return;
        const int32_t chance = attachment_chance(*this, *item);
        if (int32_t(random_draw() / 2147484) >= chance) return;
        record.flags |= 1u;
        announce_attachment(*this, *item);
    }
    // Naming a well-used weapon waits for the item's combat record.
}
