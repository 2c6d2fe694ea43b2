#include "units/unit_death_witnesses.h"

#include "core/game_mode.h"
#include "history/entity.h"
#include "history/identity.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "units/actions/conflict.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/line_of_sight.h"
#include "world/world.h"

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
    }
    incident->death_cause = cause;
    fill_death_party(incident->participants[0], victim);
    if (attacker) {
        fill_death_party(incident->participants[1], *attacker);
        incident->activity_id = find_opposing_conflict_activity(*attacker, victim);
    }
    const bool ours = gamemode == GAMEMODE_KEEPSTEAD && victim.is_player_civ_member();
    if (ours && plotinfo.site_government) incident->entity = plotinfo.site_government->id;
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
