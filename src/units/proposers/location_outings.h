#pragma once
// Outings to the keepstead's locations, the last errand of a unit's daily
// activities: a citizen or visitor standing in a location zone it may
// enter goes to pray at a temple, to drink and talk at a tavern or
// guildhall, or to study or read at a library, joining the activity kept
// there for that zone or starting it; a child joins the talk of the
// location it stands in, or a game of play nearby, or starts one.

#include <cstdint>

#include "units/activity.h"
#include "units/activity_research_event.h"
#include "units/combat/sparring.h"

struct abstract_buildingst;
struct building_civzonest;
struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

// The activity kinds of the outings.
inline constexpr int16_t ACTIVITY_KIND_WORSHIP = 7;
inline constexpr int16_t ACTIVITY_KIND_SOCIALIZE = 8;
inline constexpr int16_t ACTIVITY_KIND_RESEARCH = 9;
inline constexpr int16_t ACTIVITY_KIND_READ = 11;
inline constexpr int16_t ACTIVITY_KIND_PLAY = 12;

// The four fields a socializing event keeps after its
// participants: the location's site, the location, its zone, and the ticks
// since the last performance (not kept here: written as none yet).
void write_location_event_fields(compressed_filest &file, int32_t site_id, int32_t location_id, int32_t zone_id);
bool read_location_event_fields(compressed_filest &file, int32_t &site_id, int32_t &location_id, int32_t &zone_id);

// A socializing event held in one zone of a location: it is
// joined by whoever comes to that zone.
template <int32_t Type>
class activity_event_at_locationst : public activity_event_with_participantsst<Type> {
public:
    int32_t site_id = -1, location_id = -1, zone_id = -1;
    void write(compressed_filest &file) const override
    {
        activity_eventst::write(file);
        write_activity_participants(file, this->participants);
        write_location_event_fields(file, site_id, location_id, zone_id);
    }
    bool read(compressed_filest &file, int32_t version) override
    {
        return activity_eventst::read(file, version) && read_activity_participants(file, this->participants) &&
               read_location_event_fields(file, site_id, location_id, zone_id);
    }
};
class location_socialize_eventst : public activity_event_at_locationst<ACTIVITY_EVENT_SOCIALIZE> {
public:
    // Brings the unit into the zone (a unit that cannot get there leaves)
    // and, now and then, lets it order a drink (units/activity_socialize_event.cpp).
    void process_unit(unit_situationst &situation, unitst &unit) override;
};

// Children's play: a game centred on one tile, played over the tiles
// around it that the child who started it could reach.
class location_play_eventst : public activity_event_playst {
public:
    play_areast area;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// The 7 x 7 play area centred on (x, y, z) for the unit: the centre, then
// ring by ring each tile the unit can reach, stand on and is not chained
// away from, when a neighbour toward the centre is already in.
play_areast build_play_area(unitst &unit, int16_t x, int16_t y, int16_t z);

// What the unit would go out for.
struct outing_wishesst {
    bool pray = false, social = false, learn = false, reading = false, any = false;
    bool none() const { return !pray && !social && !learn && !reading && !any; }
};
// The wishes of an adult: its needs for a citizen, its calling for a
// visitor (a visitor with no calling among them still wants company).
outing_wishesst outing_wishes(const unitst &unit, bool visitor);
// Whether the unit has a research aim that names a library (type 2).
bool has_library_research_goal(const unitst &unit);
inline constexpr int32_t RESEARCH_GOAL_LIBRARY = 2;
// Whether a citizen's research aims let it go to the library of the zone:
// without library aims any library does; with them, in keepstead play an aim
// naming the keepstead's own group, elsewhere one naming the zone's site and
// the library.
bool library_named_by_aims(const unitst &unit, const building_civzonest &zone, const abstract_buildingst &library);

// Whether the location lets the unit in: a visitor needs the all-visitors
// bit; a citizen the residents bit, else membership of the keepstead's
// government and, with members-only, of a temple's religion.
bool location_admits(const abstract_buildingst &location, const unitst &unit, bool visitor);

// The outing step; true when it wrote its candidate (join the activity
// event, priority 75) or another step's at 75 or more.
bool propose_location_outing(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);
