/*
 * Raises a religion at the keepstead one step at a time, from no seat to a priest and then to a
 * high priest, and puts figures into posts. recognize_priesthood derives the present level from
 * the religion's seats, compares it with the temple's tier, and needs either an accepted petition
 * or enough worshippers to go on. It then closes the petitions, gives worshippers a thought and
 * adds the position and its seat. No level is stored: adding the seat is what makes the next call
 * see a higher one. Seats and occupations are filled later through the callback that
 * build_location_staff_list installs.
 */
#include "keepstead/location_priesthood.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/converters/sphere_art_colors.h"
#include "defs/entity_vocab.h"
#include "defs/name_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/figure_positions.h"
#include "history/abstract_building.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/language.h"
#include "history/occupation.h"
#include "history/sphere_names.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/location_guilds.h"
#include "keepstead/location_panels.h"
#include "keepstead/plotinfo.h"
#include "keepstead/unit_selector.h"
#include "ui/unit_list.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t PRIESTHOOD_PETITION_DETAIL = 12;
constexpr int32_t AGREEMENT_FULFILLED = 0x2;
constexpr int32_t CIRCUMSTANCE_RELIGION_RECOGNIZED = 253;
constexpr int16_t NAME_OF_PRIESTHOOD = 36;
constexpr int32_t SITE_LINK_KIND_TEMPLE = 4;
constexpr uint32_t UNIT_FLAGS2_STILL_COUNTED = 1u << 10;  // an inactive unit that still counts
constexpr int32_t SEAT_FLAG_KEEPSTEAD = 0;

// A religion's assignments are one list for the whole entity, so the site value that add_seat
// writes is what tells the keepstead's seats from the others.
bool at_keepstead(const entity_position_assignmentst &seat)
{
    return seat.values[ASSIGNMENT_SITE_VALUE] == plotinfo.site_id;
}

// Whether the agreement asks for a location on behalf of the religion.
bool is_location_petition_of(const agreementst &agreement, int32_t religion_id)
{
    if (agreement.details.empty() || !agreement.details.front()) return false;
    const agreement_detailst &detail = *agreement.details.front();
    // The first payload value is the id of a party within this agreement, not of an entity, so the
    // payload must be known to be non-empty before it is read.
    if (detail.type != PRIESTHOOD_PETITION_DETAIL || !detail.payload || detail.payload->values.empty()) return false;
    const agreement_partyst *party = get_from_global_id_vector(detail.payload->values[0], agreement.parties);
    return party && std::find(party->entity_ids.begin(), party->entity_ids.end(), religion_id) != party->entity_ids.end();
}

// On a hit `at` holds the index of the petition in `ids`, which fulfil_petition needs for erasing;
// on a null result it equals ids.size() and must not be used. Ids that resolve to no agreement are
// passed over.
agreementst *petition_in(const std::vector<int32_t> &ids, int32_t religion_id, size_t &at)
{
    for (at = 0; at < ids.size(); ++at) {
        agreementst *agreement = get_from_global_id_vector(ids[at], world.agreements);
        if (agreement && is_location_petition_of(*agreement, religion_id)) return agreement;
    }
    return nullptr;
}

// The keepstead's waiting petitions are `petitions`, the accepted ones
// `petitions_pending`.
void fulfil_petition(std::vector<int32_t> &ids, int32_t religion_id)
{
    size_t at = 0;
    if (agreementst *agreement = petition_in(ids, religion_id, at)) {
        // The flag is or-ed in so the agreement's other bits survive. Only the id leaves the list;
        // the agreement itself stays in world.agreements.
        agreement->last_value |= AGREEMENT_FULFILLED;
        ids.erase(ids.begin() + std::ptrdiff_t(at));
    }
}

void please_worshippers(const historical_entityst &religion)
{
    for (unitst *unit : world.units_active) {
        if (!unit) continue;
        // Wider than the test in count_worshippers, which drops every inactive unit: one with the
        // still-counted bit gets the thought here although it did not count towards the needed
        // number.
        if ((unit->flags1 & UNIT_FLAGS1_INACTIVE) && !(unit->flags2 & UNIT_FLAGS2_STILL_COUNTED)) continue;
        if (!unit->is_player_civ_member()) continue;
        const history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
        if (!figure || figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, religion.id) == 0) continue;
        thought_circumstancest thought;
        thought.kind = CIRCUMSTANCE_RELIGION_RECOGNIZED;
        thought.subject = religion.id;
        thought.strength = 100;
        unit->add_emotion(thought);
    }
}

entity_positionst *position_coded(const historical_entityst &religion, const char *code)
{
    for (entity_positionst *p : religion.positions.own)
        if (p && p->code == code) return p;
    return nullptr;
}

// Builds a name from the spheres of the religion's deities and takes only its the-X word for the
// title. One of the prefixes is drawn at random when there is such a word; without one the word is
// -1, no prefix is drawn and priestly_titles falls back to `plain`. `prefixes` must not be empty.
void set_titles(entity_positionst &position, const historical_entityst &religion,
                std::initializer_list<const char *> prefixes, const std::string &plain)
{
    namest name;
    std::vector<int16_t> spheres;
    // Deity ids without a figure add nothing, and a sphere shared by two deities goes in twice.
    for (int32_t id : religion.deity_ids)
        if (const history_figurest *deity = world.history.find_figure(id))
            spheres.insert(spheres.end(), deity->spheres.begin(), deity->spheres.end());
    build_name_words_from_spheres(world.language, name, NAME_OF_PRIESTHOOD, religion.name.language, spheres);
    const int32_t word = name.has_name ? name.words[NAME_WORD_SLOT_THE] : -1;
    const std::string prefix = word == -1 ? "" : *(prefixes.begin() + std::ptrdiff_t(random_below(uint32_t(prefixes.size()))));
    priestly_titles(prefix, word, plain, position.name[0], position.name[1]);
}

// Takes the colour from one random deity of the religion. The default of 7, 0, 1 is written first,
// so each early return leaves a complete colour behind.
void pick_colour(entity_positionst &position, const historical_entityst &religion)
{
    position.color[0] = 7;
    position.color[1] = 0;
    position.color[2] = 1;
    if (religion.deity_ids.empty()) return;
    const int32_t id = religion.deity_ids[random_below(uint32_t(religion.deity_ids.size()))];
    const history_figurest *deity = world.history.find_figure(id);
    if (!deity || deity->spheres.empty()) return;
    std::vector<int16_t> fore, back, bright;
    for (size_t i = deity->spheres.size(); i-- > 0;) get_sphere_colors(deity->spheres[i], fore, back, bright);
    // One index is used for all three lists so that the foreground, background and brightness come
    // from the same entry; lists that are empty or of unequal length keep the default.
    if (fore.empty() || back.size() != fore.size() || bright.size() != fore.size()) return;
    const size_t pick = random_below(uint32_t(fore.size()));
    position.color[0] = fore[pick];
    position.color[1] = back[pick];
    position.color[2] = bright[pick];
}

void set_flags(entity_positionst &position, std::initializer_list<int32_t> flags)
{
    for (int32_t f : flags) position.flags.set_flag(f);
}

// Creates a seat for the position at the keepstead and hands it to the religion's assignments,
// which hold the pointer from then on. Taking the next id and pushing at the back keeps the seats
// added here in ascending id order. The position needs its final id before this call, since the
// seat refers to it by id.
entity_position_assignmentst *add_seat(historical_entityst &religion, const entity_positionst &position)
{
    auto *seat = new entity_position_assignmentst();
    seat->id = religion.positions.next_assignment_id++;
    seat->position_id = position.id;
    seat->values[ASSIGNMENT_SITE_VALUE] = plotinfo.site_id;
    seat->flags.set_flag(SEAT_FLAG_KEEPSTEAD);
    religion.positions.assignments.push_back(seat);
    return seat;
}

// Called at level 0, when the keepstead has no priest's seat. A PRIEST position the religion
// already has is used again with its titles and colour, so then only the seat is new.
void make_priest(historical_entityst &religion)
{
    entity_positionst *priest = position_coded(religion, "PRIEST");
    if (!priest) {
        priest = new entity_positionst();
        pick_colour(*priest, religion);
        priest->code = "PRIEST";
        set_flags(*priest, {POSITION_FLAG_DO_NOT_CULL, POSITION_FLAG_ACCOUNT_EXEMPT, POSITION_FLAG_DUTY_BOUND,
                            POSITION_FLAG_RULES_FROM_LOCATION, POSITION_FLAG_MENIAL_WORK_EXEMPTION,
                            POSITION_FLAG_PUNISHMENT_EXEMPTION, POSITION_FLAG_CHAT_WORTHY});
        set_titles(*priest, religion, {"holy ", "sacred "}, "priest");
        priest->precedence = 200;
        priest->number = -1;
        priest->responsibilities[POSITION_RESPONSIBILITY_RELIGION] = 1;
        set_flags(*priest, {POSITION_FLAG_HAS_RESPONSIBILITIES, POSITION_FLAG_DIPLOMATIC_DRAFT_AVOIDANCE,
                            POSITION_FLAG_ADD_CONV_SKILLS_AT_WORLD_GEN});
        // The id is taken before the position joins the list and before add_seat copies it into
        // the seat.
        priest->id = religion.positions.next_position_id++;
        priest->flags.set_flag(POSITION_FLAG_ELECTED);
        religion.positions.own.push_back(priest);
        set_flags(*priest, {POSITION_FLAG_HAS_RECEIVED_POSITIONS, POSITION_FLAG_ACTIVE});
    }
    add_seat(religion, *priest);
    if (entity_site_linkst *link = get_site_link(religion, plotinfo.site_id, true)) {
        link->first_value = SITE_LINK_KIND_TEMPLE;
        link->flags |= 1 | (1 << 15);
    }
}

// Adds the high priest's seat and moves the keepstead's priest, if there is one, up into it. Both
// the position and its seat may exist beforehand, so each is looked for before it is made.
void make_high_priest(historical_entityst &religion, const abstract_buildingst &temple)
{
    entity_positionst *priest = nullptr, *high = nullptr;
    entity_position_assignmentst *priest_seat = nullptr;
    for (entity_positionst *p : religion.positions.own) {
        if (!p) continue;
        if (p->code == "PRIEST") {
            priest = p;
            // Cleared for each PRIEST position so that the seat kept always belongs to the
            // position kept, not to one met earlier in the loop.
            priest_seat = nullptr;
            for (entity_position_assignmentst *a : religion.positions.assignments)
                if (a && a->position_id == p->id && at_keepstead(*a)) priest_seat = a;
        } else if (p->code == "HIGH_PRIEST") {
            high = p;
        }
    }
    if (priest && !priest_seat) priest_seat = add_seat(religion, *priest);
    // The new position copies from the priest's, so without a PRIEST position none is made, and
    // the block below runs only if the religion had a HIGH_PRIEST already.
    if (priest && !high) {
        high = new entity_positionst();
        high->code = "HIGH_PRIEST";
        set_flags(*high, {POSITION_FLAG_SPECIAL_BURIAL, POSITION_FLAG_FLASHES, POSITION_FLAG_BRAG_ON_KILL,
                          POSITION_FLAG_CHAT_WORTHY, POSITION_FLAG_DO_NOT_CULL, POSITION_FLAG_RULES_FROM_LOCATION,
                          POSITION_FLAG_MENIAL_WORK_EXEMPTION, POSITION_FLAG_PUNISHMENT_EXEMPTION,
                          POSITION_FLAG_KILL_QUEST, POSITION_FLAG_QUEST_GIVER, POSITION_FLAG_EXPORTED_IN_LEGENDS,
                          POSITION_FLAG_DETERMINES_COIN_DESIGN, POSITION_FLAG_ACCOUNT_EXEMPT, POSITION_FLAG_DUTY_BOUND});
        high->mandate_max = 2;
        high->demand_max = 3;
        // Copied rather than picked anew, because pick_colour is random and could give the two
        // ranks different colours.
        std::copy(priest->color, priest->color + 3, high->color);
        set_titles(*high, religion, {"high ", "first ", "exalted "}, "high priest");
        high->precedence = 50;
        high->number = -1;
        for (int32_t r : {POSITION_RESPONSIBILITY_LAW_MAKING, POSITION_RESPONSIBILITY_RECEIVE_DIPLOMATS,
                          POSITION_RESPONSIBILITY_MAKE_TOPIC_AGREEMENTS, POSITION_RESPONSIBILITY_RELIGION})
            high->responsibilities[r] = 1;
        set_flags(*high, {POSITION_FLAG_HAS_RESPONSIBILITIES, POSITION_FLAG_ATTACK_IS_TREASON,
                          POSITION_FLAG_DIPLOMATIC_DRAFT_AVOIDANCE, POSITION_FLAG_ADD_CONV_SKILLS_AT_WORLD_GEN,
                          POSITION_FLAG_ELECTED});
        high->id = religion.positions.next_position_id++;
        religion.positions.own.push_back(high);
    }
    if (high) {
        set_flags(*high, {POSITION_FLAG_HAS_RECEIVED_POSITIONS, POSITION_FLAG_ACTIVE});
        entity_position_assignmentst *seat = add_seat(religion, *high);
        // The holder is read before any link changes, since end_position_link resets the priest
        // seat's histfig to -1. With a vacant priest's seat the high seat is simply left for the
        // staff list to fill.
        history_figurest *holder = priest_seat && priest_seat->histfig != -1 ? world.history.find_figure(priest_seat->histfig) : nullptr;
        if (holder) {
            // The old seat is given up before the new one is taken, so the figure does not hold
            // both. The priest's seat stays in the list, vacant, and a new priest can be chosen
            // for it.
            end_position_link(*holder, religion.id, *priest_seat);
            give_position(*holder, religion, *seat);
            on_position_taken(world.history, &religion, high, holder);
        }
    }
    if (entity_site_linkst *link = get_site_link(religion, plotinfo.site_id, true)) {
        link->first_value = SITE_LINK_KIND_TEMPLE;
        link->flags |= 1 << 15;
        if (auto *entry = get_or_add_id_entry(*link, temple.id, true)) entry->second |= 0x2;
    }
}

// Religion plays no part here: a citizen who does not belong to the faith can still be offered for
// its seat.
bool belongs_to_occupation_row(const unitst &unit)
{
    return unit.is_player_civ_member() && !(unit.flags1 & UNIT_FLAGS1_INACTIVE) && unit.can_learn() &&
           unit.profession != 103 && unit.profession != 104;
}

}  // namespace

// A high priest's seat settles the answer at once, while a priest's only sets 1 because a later
// seat may rank higher: a priest's seat followed by a high priest's gives 2. Seats whose position
// can't be found are ignored.
int32_t recognized_priesthood_level(const historical_entityst &religion)
{
    int32_t level = 0;
    for (const entity_position_assignmentst *seat : religion.positions.assignments) {
        if (!seat || !at_keepstead(*seat)) continue;
        const entity_positionst *p = get_from_global_id_vector(seat->position_id, religion.positions.own);
        if (!p) continue;
        if (p->code == "HIGH_PRIEST") return 2;
        if (p->code == "PRIEST") level = 1;
    }
    return level;
}

int32_t count_worshippers(int32_t kind, int32_t id)
{
    int32_t n = 0;
    for (const unitst *unit : world.units_active) {
        if (!unit || (unit->flags1 & UNIT_FLAGS1_INACTIVE) || !unit->is_player_civ_member()) continue;
        const history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
        if (!figure) continue;
        if (kind == DEDICATION_RELIGION && figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, id) > 0) ++n;
        // A figure may have several deity links, so the loop stops at the first match and the unit
        // counts once.
        if (kind == DEDICATION_DEITY_FIGURE)
            for (const histfig_hf_linkst *link : figure->histfig_links)
                if (link && link->get_type() == HISTFIG_HF_LINK_DEITY && link->target_hf == id) {
                    ++n;
                    break;
                }
    }
    return n;
}

// Climbs a single level per call. With a temple tier of 2 and no seats, the first successful call
// makes the priest and the second the high priest; after that the level equals the tier and the
// call is not applicable.
priesthood_result recognize_priesthood(abstract_buildingst &temple)
{
    const location_contentsst *contents = temple.get_contents();
    if (temple.dedication_kind() != DEDICATION_RELIGION || !contents) return PRIESTHOOD_NOT_APPLICABLE;
    historical_entityst *religion = get_entity_by_id(world.entities, temple.dedication_id());
    if (!religion) return PRIESTHOOD_NOT_APPLICABLE;
    const int32_t level = recognized_priesthood_level(*religion);
    if (level >= contents->temple_level) return PRIESTHOOD_NOT_APPLICABLE;
    const int32_t next = level + 1;
    size_t at = 0;
    // An accepted petition replaces the head count altogether; a petition still waiting does not.
    // The index is not needed here.
    bool allowed = petition_in(plotinfo.petitions_pending, religion->id, at) != nullptr;
    if (!allowed) {
        const int32_t needed = next == 1 ? plotinfo.difficulty.priesthood_unit_count
                                         : plotinfo.difficulty.high_priesthood_unit_count;
        allowed = count_worshippers(DEDICATION_RELIGION, religion->id) >= needed;
    }
    // Too few worshippers still counts as handled, so the click does not go on to the staff rows.
    // Nothing has been changed up to this point.
    if (!allowed) return PRIESTHOOD_HANDLED;
    // Both lists are searched whichever way permission came, so recognition by head count also
    // closes a petition that was still waiting.
    fulfil_petition(plotinfo.petitions, religion->id);
    fulfil_petition(plotinfo.petitions_pending, religion->id);
    please_worshippers(*religion);
    if (next == 2) make_high_priest(*religion, temple);
    else make_priest(*religion);
    return PRIESTHOOD_HANDLED;
}

void priestly_titles(const std::string &prefix, int32_t the_word, const std::string &plain, std::string &singular,
                     std::string &plural)
{
    // The range test also catches the -1 that set_titles passes when the name has no word.
    const language_wordst *word =
        the_word >= 0 && size_t(the_word) < world.language.words.size() ? world.language.words[size_t(the_word)] : nullptr;
    if (!word) {
        singular = plain;
        plural = plain + "s";
        return;
    }
    const std::string &plural_form = word->forms[WORD_FORM_NOUN_PLUR];
    // A word not flagged for a singular with "the" uses its plural in both titles. With the prefix
    // "holy " and the forms "flame" and "flames", a flagged word gives "holy flame" and "holy
    // flames", an unflagged one "holy flames" twice.
    singular = prefix + ((word->flags & LANGUAGE_WORD_THE_NOUN_SING) ? word->forms[WORD_FORM_NOUN_SING] : plural_form);
    plural = prefix + plural_form;
}

void end_position_link(history_figurest &figure, int32_t entity_id, entity_position_assignmentst &seat)
{
    remove_position_links(figure, seat.id, entity_id, false, false);
    // The seat is emptied only if this figure holds it, so another holder is not turned out.
    if (seat.histfig == figure.global_id) seat.histfig = -1;
}

// No vacancy test is made here. The staff list checks that histfig is -1 first, and
// make_high_priest passes a seat it has just added.
void give_position(history_figurest &figure, historical_entityst &entity, entity_position_assignmentst &seat)
{
    assign_position(figure, seat.id, entity.id, 100);
}

void build_location_staff_list(unit_selector_interfacest &selector)
{
    widgets::unit_list &list = selector.get_unit_list();
    list.source_entries.clear();
    list.selected_entries.clear();
    for (const unitst *u : world.units_active)
        if (u && belongs_to_occupation_row(*u)) list.source_entries.push_back({widgets::UNIT_LIST_ENTRY_UNIT, u->id});
    const int32_t occupation_id = selector.occupation_id, entity_id = selector.entity_id,
                  assignment_id = selector.assignment_id;
    // The ids are copied and looked up again at the time of the pick, so an occupation or seat
    // that has gone by then is not touched. The selector is held by reference and must outlive the
    // callback.
    list.selection_callbacks.push_back([&selector, occupation_id, entity_id, assignment_id](
                                           const widgets::unit_list_record &r, bool) {
        selector.get_unit_list().selected_entries.clear();
        // Set before any test, so the selector closes even when the pick has no unit or the post
        // turns out to be taken.
        selector.close_requested = true;
        if (!r.unit) return;
        unitst &unit = *r.unit;
        if (occupationst *o = get_from_global_id_vector(occupation_id, world.occupations)) {
            // A post filled since the list was built is left to its holder; returning here also
            // skips the change counter and the panel refresh.
            if (o->unit_id != -1 || o->histfig_id != -1) return;
            o->unit_id = unit.id;
            o->histfig_id = unit.hist_figure_id;
            // The unit's own list must not name the same occupation twice.
            if (std::find(unit.occupations.begin(), unit.occupations.end(), o) == unit.occupations.end())
                unit.occupations.push_back(o);
            unit.update_profession(false);
        } else if (historical_entityst *e = get_entity_by_id(world.entities, entity_id)) {
            entity_position_assignmentst *seat = get_from_global_id_vector(assignment_id, e->positions.assignments);
            history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
            if (!seat || seat->histfig != -1 || !figure) return;
            give_position(*figure, *e, *seat);
        }
        ++selector.changes;
        location_details_panelst &panel = game.main_interface.location_details_panel;
        if (panel.open) refresh_location_details(panel);
    });
    list.request_refresh();
}
