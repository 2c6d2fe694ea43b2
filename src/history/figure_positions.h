#pragma once
// Offices held by figures: whether a figure may hold a position, giving it a
// seat and ending the seats it holds, and the skills a position's
// responsibilities call for. The entity side (the seat's holder, the
// per-responsibility lists, the vacancy list) is kept in step with the
// figure's position links.

#include <cstddef>
#include <cstdint>
#include <vector>

struct entity_positionst;
struct historical_entityst;
struct history_figurest;
struct nemesis_recordst;
struct world_historyst;

// The world's summary bits the history's position passes look for: some
// entity has a seat open again, some entity's offices changed hands.
inline constexpr int32_t WORLD_SUMMARY_VACANCIES_PENDING = 2;
inline constexpr int32_t WORLD_SUMMARY_POSITIONS_CHANGED = 6;

// Whether the figure may hold the position of the entity: alive, grown, a
// member (of the civilisation for an heir's seat) unless waived, of the
// forced sex, of a caste that learns and not slowly, of an allowed race and
// creature class, holding no office that bars it (an heir's or succession
// seat against a squad, an equal or better one elsewhere, the same seat) and,
// unless waived or an heir's seat, no prisoner or slave.
bool can_hold_position(const history_figurest &figure, const entity_positionst *position,
                       const historical_entityst *entity, const std::vector<int32_t> *required, bool waive);

// Gives the figure the seat: a link of the strength (an existing one is only
// strengthened, and nothing else happens), the seat's holder and last holder,
// the responsibility lists and the vacancy lists. The figure gives up its
// occupations and trade, commands the seat's squad, bears the office's marks
// and, at a rank of 50 or better, sees its dream of rank come true. With the
// event the appointment enters history, naming who appointed the figure and
// to whom the seat was promised (-1 nobody). A missing entity or seat still
// gives the link and the event.
void assign_position(history_figurest &figure, int32_t assignment_id, int32_t entity_id, int16_t strength,
                     bool with_event = true, int32_t appointer_hfid = -1, int32_t promise_to_hfid = -1);

// The new holder's reaction to taking the office: an outcast chief's plots
// are refreshed and it schemes from now on; a cunning or power-hungry figure refreshes them twice and
// schemes from now on (the records the season's politics step walks, with
// the record's intrigue bit), as does a spymaster once; a spymaster also
// takes up counterintelligence for the entity. Nothing happens when an
// argument or the record's figure is missing.
void on_position_taken(historical_entityst *entity, const entity_positionst *position, nemesis_recordst *record);
// The same reaction while history is made: the plots are refreshed as the
// history simulation does, and a schemer joins the history's figures in
// intrigue instead.
void on_position_taken(world_historyst &history, historical_entityst *entity, const entity_positionst *position,
                       history_figurest *figure);

// Ends the office of the position link at the index: the seat is vacant
// (listed as open again when its first flag is set), the squad's first
// place is freed when asked, and a former-position link keeps its years.
// With the event the loss enters history.
void end_position_link(history_figurest &figure, size_t index, bool with_event, bool leave_squad);
// Ends every office of the seat and entity (-1 any), last link first.
void remove_position_links(history_figurest &figure, int32_t assignment_id, int32_t entity_id, bool with_event,
                           bool leave_squad);

// The skills the position's responsibilities call for, ascending, each once;
// a position with a squad adds leadership and tactics.
void get_responsibility_skills(const entity_positionst &position, std::vector<int16_t> &skills);
