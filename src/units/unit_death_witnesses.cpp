#include "units/unit_death_witnesses.h"

#include <algorithm>

#include "core/game_mode.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/identity.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "units/actions/conflict.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t UNIT_FLAGS2_SEES_A = 1u << 25, UNIT_FLAGS2_SEES_B = 1u << 26;

bool remembers(const unitst &u) { return !u.undead_info && u.can_learn(); }

// A party as the incident keeps it: in the keepstead the figure's shown
// identity takes the place of its true figure.
void fill_death_party(incident_participantst &party, const unitst &u)
{
    party.unit_id = u.id;
    party.figure = party.known_figure = party.true_figure = u.hist_figure_id;
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        if (const identityst *identity = u.get_current_identity()) {
            party.true_figure = -1;
            party.identities.push_back(identity->id);
        }
    }
    party.race = u.race;
    party.caste = u.caste;
    party.value = u.get_main_entity();
}

// The tile lies in an underground layer (its block's global feature).
constexpr uint32_t DESIG_IN_LAYER_FEATURE = 1u << 29;
constexpr uint32_t CRIME_FLAG_NEW = 1u << 2;

void copy_party(crime_partyst &to, const incident_participantst &from)
{
    to.unit_id = from.unit_id;
    to.figure_id = from.figure;
    to.known_figure_id = from.known_figure;
    to.true_figure_id = from.true_figure;
    to.identities = from.identities;
}

// A murder of one of the keepstead's own is a crime where its law punishes
// the killing seriously or with death, and wherever there is no law to ask.
crimest *make_murder_crime(incidentst &incident, const unitst &victim, bool victim_person)
{
    const historical_entityst *law = plotinfo.site_government;
    int32_t punishment[3] = {0, 0, 1};
    if (law) {
        const int16_t response = law->ethics[victim_person ? ETHIC_KILL_ENTITY_MEMBER : ETHIC_KILL_ANIMAL];
        if (response != ETHIC_RESPONSE_PUNISH_SERIOUS && response != ETHIC_RESPONSE_PUNISH_CAPITAL) return nullptr;
        const int16_t member = law->ethics[ETHIC_KILL_ENTITY_MEMBER];
        const int32_t serious[3] = {0, 1, 1}, capital[3] = {50, 8, 0}, none[3] = {0, 0, 0};
        const int32_t *chosen = member == ETHIC_RESPONSE_PUNISH_SERIOUS   ? serious
                                : member == ETHIC_RESPONSE_PUNISH_CAPITAL ? capital
                                                                          : none;
        std::copy(chosen, chosen + 3, punishment);
    }
    crimest *crime = crimest_create();
    crime->kind = CRIME_KIND_MURDER;
    std::copy(punishment, punishment + 3, crime->punishment);
    copy_party(crime->criminal, incident.participants[1]);
    crime->accused_unit_id = -1;
    crime->victim_unit_id = victim.id;
    crime->incident_id = incident.id;
    crime->flags |= CRIME_FLAG_NEW;
    crime->year = year;
    crime->tick = season_count;
    crime->site_id = plotinfo.site_id;
    crime->group_id = law ? law->id : -1;
    incident.crime_id = crime->id;
    return crime;
}

}  // namespace

std::vector<unitst *> find_death_witnesses(unitst &victim, int16_t x, int16_t y, int16_t z)
{
    std::vector<unitst *> seen;
    for (unitst *u : world.units_active) {
        if (!u || u == &victim) continue;
        if (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED)) continue;
        if (u->unconscious > 0) continue;
        if (u->needs_eyes() && u->soldier_mood != 0) {
            u->update_body_capability_flags();
            if (!(u->flags2 & (UNIT_FLAGS2_SEES_A | UNIT_FLAGS2_SEES_B))) continue;
        }
        if (!has_line_of_sight(world, u->pos.x, u->pos.y, u->pos.z, x, y, z, 1)) continue;
        seen.push_back(u);
    }
    return seen;
}

incidentst *record_death_incident(unitst &victim, unitst *attacker, int16_t cause,
                                  const std::vector<unitst *> &witnesses, int16_t x, int16_t y, int16_t z)
{
    incidentst *incident = incidentst_create();
    incident->type = INCIDENT_TYPE_DEATH;
    if (x != -30000) {
        incident->x = x + 48 * world.region_x;
        incident->y = y + 48 * world.region_y;
        incident->z = z + world.region_z;
        incident->site = find_site_at(world, x, y, z);
        // The underground layer the tile lies in, else its world region.
        const map_blockst *block = world.get_map_block(x, y, z);
        if (block && (block->designation[x & 15][y & 15] & DESIG_IN_LAYER_FEATURE)) {
            incident->layer = block->global_feature_layer;
        } else if (world.world_data) {
            int16_t rx = 0, ry = 0;
            get_region_square_of_tile(world, rx, ry, x, y, z);
            if (const world_regionst *region = world_get_region_at(world.world_data, rx, ry)) incident->region = region->id;
        }
    }
    incident->death_cause = cause;
    fill_death_party(incident->participants[0], victim);
    if (attacker) {
        fill_death_party(incident->participants[1], *attacker);
        incident->activity_id = find_opposing_conflict_activity(*attacker, victim);
    }
    const bool ours = gamemode == GAMEMODE_KEEPSTEAD && victim.is_player_civ_member();
    if (ours && plotinfo.site_government) incident->entity = plotinfo.site_government->id;
    if (ours && attacker && (cause == DEATH_CAUSE_MURDER || cause == DEATH_CAUSE_DRAINED))
        make_murder_crime(*incident, victim, remembers(victim));
    for (unitst *w : witnesses) {
        if (!remembers(*w)) continue;
        incident->witnesses.push_back(w->id);
        auto *report = new incident_reportst();
        report->incident_id = incident->id;
        report->second_id = incident->crime_id;
        report->year = year;
        report->tick = season_count;
        w->add_event_to_knowledge(report);
        incident->discovered_year = year;
        incident->discovered_tick = season_count;
        w->react_to_event_record(*incident, 0);
    }
    incident->year = year;
    incident->tick = season_count;
    victim.incident_id = incident->id;
    return incident;
}
