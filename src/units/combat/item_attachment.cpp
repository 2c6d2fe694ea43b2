// Units grow attached to the items they carry and strike with, and name a
// well-fought weapon they are attached to, which makes it an artifact. The
// record of each item is the unit's use tally: its carrying time, its use
// count and the attached mark.

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/artifact_claims.h"
#include "history/histfig.h"
#include "history/history_event_artifacts.h"
#include "history/history_event_figure_died.h"
#include "history/language.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_history.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/environment.h"
#include "world/world.h"

namespace {

constexpr int16_t PREFERENCE_ITEM_KIND = 4;
constexpr int16_t ANNOUNCE_ITEM_ATTACHMENT = 88;
constexpr int32_t ATTACHMENT_CHECK = 144000;
constexpr int32_t ATTACHMENT_MIN_TIME = 4838399;
constexpr int32_t ATTACHMENT_MIN_USES = 50;
constexpr int16_t ANNOUNCE_NAMED_ARTIFACT = 87;
constexpr int32_t NAMING_MIN_USES = 1000;
constexpr int32_t NAMING_THRESHOLD = 100;
constexpr int32_t NAMING_CONTEXT_NAMED_WEAPON = 1;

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

// Told only of the player's own people the player can see.
void announce_to_player(unitst &unit, int16_t type, const std::string &text, bool bright, int32_t display_time)
{
    if (!unit.is_player_civ_member() || unit.is_hidden_from_player()) return;
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    init_map_pos_spec(request);
    request.type = type;
    request.color = 3;
    request.bright = bright ? 1 : 0;
    request.display_time = display_time;
    get_unit_position(unit, request.pos.x, request.pos.y, request.pos.z);
    add_announcement(world.reports, text, request);
}

void announce_attachment(unitst &unit, const itemst &item)
{
    std::string text, name;
    unit.get_name_with_training(text, false);
    item.get_full_name(name, 0, -1);
    text += " has grown attached to a " + name + "!";
    announce_to_player(unit, ANNOUNCE_ITEM_ATTACHMENT, text, false, 2000);
}

// How well the item has served: its blocks and parries by the hundred, its
// blows by the thousand, and the kills credited to the unit's own figure.
// False without a fight record.
bool naming_score(const unitst &unit, const itemst &item, int32_t &score)
{
    const auto *actual = dynamic_cast<const item_actualst *>(&item);
    const item_history_block *record = actual ? actual->history_record : nullptr;
    if (!record) return false;
    int64_t total = int64_t(record->defence_uses / 100) + record->attack_uses / 1000;
    if (const item_kill_tallyst *kills = record->kill_tally; kills && unit.hist_figure_id != -1) {
        auto at = std::lower_bound(kills->slayers.begin(), kills->slayers.end(), unit.hist_figure_id);
        const size_t i = size_t(at - kills->slayers.begin());
        if (at != kills->slayers.end() && *at == unit.hist_figure_id && i < kills->slayer_kill_counts.size())
            total += kills->slayer_kill_counts[i];
    }
    // A great figure felled with the item weighs in, whoever struck.
    if (const item_kill_tallyst *kills = record->kill_tally)
        for (size_t e = kills->events.size(); e-- > 0;) {
            const int32_t dead = history_event_dead_figure(world.history.find_event(kills->events[e]));
            if (const history_figurest *fallen = dead == -1 ? nullptr : world.history.find_figure(dead))
                total += fallen->get_importance();
        }
    score = int32_t(std::min<int64_t>(total, INT32_MAX));
    return true;
}

// A figure of a kind that breeds as families, never raised as a corpse and
// able to learn, keeps what it names as its family's heirloom; any other
// keeps it as its own treasure.
int32_t claim_kind_for(const history_figurest &figure)
{
    const histfig_curse_infost *curse = figure.get_curse_info();
    const bool animated = curse && !curse->name.empty();
    const bool family = world.raws.creatures.creature_has_flag(figure.race, CREATURE_RAW_FLAG_MATES_TO_BREED);
    return family && !animated && figure.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ? ARTIFACT_CLAIM_HEIRLOOM
                                                                                   : ARTIFACT_CLAIM_TREASURE;
}

void name_weapon(unitst &unit, itemst &item)
{
    // The item as it was known before it took its name.
    std::string text, name, full;
    item.get_full_name(full, 0, -1);
    item.remove_from_world_lists();
    auto *artifact = new artifact_recordst(false);
    make_name_from_word_set(world.language, artifact->name, unit.name.language, NAME_TYPE_ITEM,
                            NAMING_CONTEXT_NAMED_WEAPON);
    bind_artifact_record(*artifact, item);
    item.add_to_world_lists(true);

    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    const int32_t site = x == -30000 ? -1 : find_site_at(world, x, y, z);
    history_event_artifact_createdst *event =
        record_artifact_created(world.history, artifact->id, unit.id, unit.hist_figure_id, site);
    if (gamemode == GAMEMODE_ADVENTURE) event->flags.clear_flag(0);
    event->creation_flags |= ARTIFACT_CREATED_IN_PLAY;
    if (history_figurest *figure = world.history.find_figure(unit.hist_figure_id))
        claim_artifact(*figure, artifact, claim_kind_for(*figure), true);

    unit.get_name_with_training(text, false);
    artifact->name.get_native_name(name);
    text += " has bestowed the name " + name + " upon a " + full + "!";
    announce_to_player(unit, ANNOUNCE_NAMED_ARTIFACT, text, true, 5000);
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
        return;
    }
    if ((item->flags & ITEM_FLAG_ARTIFACT) || record.count < NAMING_MIN_USES) return;
    int32_t score = 0;
    if (!naming_score(*this, *item, score)) return;
    score += int32_t(random_draw() / 214748365);
    if (score < NAMING_THRESHOLD) return;
    name_weapon(*this, *item);
}
