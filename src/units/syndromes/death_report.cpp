/*
 * Turns a unit's death into a sentence for the player and, in the keepstead, into reactions by
 * those close to the dead. The death's incident is marked first, then the sentence is put together
 * from the name, a form of "have" and the words for the cause, and posted if its announcement type
 * is shown. After that the bereaved are gathered from relationship slots, figure links and the
 * active units, and react one by one. That list has to be complete before the spouse links are
 * rewritten, because it is partly built from them.
 */
#include "units/syndromes/death_report.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/name.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace {

constexpr int16_t ANNOUNCEMENT_ADV_CREATURE_DEATH = 105;
constexpr int16_t ANNOUNCEMENT_CITIZEN_DEATH = 106;
constexpr int16_t ANNOUNCEMENT_PET_DEATH = 107;

// Indexes into a unit's relationship_ids. A slot that holds -1 names nobody.
enum : int32_t {
    DEATH_REL_PET_OWNER = 0,
    DEATH_REL_SPOUSE = 1,
    DEATH_REL_MOTHER = 2,
    DEATH_REL_FATHER = 3,
    DEATH_REL_LAST_ATTACKER = 4,
};

// Searches units_all and not just the active units, so a relative or attacker who is no longer
// active can still be found. The result may be null, and callers have to allow for that.
unitst *death_related_unit(const unitst &u, int32_t slot)
{
    const int32_t id = u.relationship_ids[slot];
    return id != -1 ? find_unit_by_id(world.units_all, id) : nullptr;
}

// The widowed spouse: the spouse links give way to a former-spouse link of
// the dead and a deceased-spouse link of the survivor.
void widow_spouse(unitst &dead, unitst &spouse)
{
    history_figurest *dead_figure = dead.get_historical_figure();
    history_figurest *spouse_figure = spouse.get_historical_figure();
    // The links belong to the historical figures, not to the units. If either side has no figure,
    // nothing is changed, and the pair caches stay as they are too.
    if (!dead_figure || !spouse_figure) return;
    dead.clear_pair_cache_entries();
    spouse.clear_pair_cache_entries();
    dead_figure->remove_hf_links(HISTFIG_HF_LINK_SPOUSE, spouse_figure->global_id);
    spouse_figure->remove_hf_links(HISTFIG_HF_LINK_SPOUSE, dead_figure->global_id);
    // This can run twice for one death, because find_bereaved may list the spouse once by slot and
    // again by figure link. The two searches keep the second run from adding the same links again.
    if (!dead_figure->find_hf_link(HISTFIG_HF_LINK_FORMER_SPOUSE, spouse_figure->global_id))
        dead_figure->add_hf_link(HISTFIG_HF_LINK_FORMER_SPOUSE, spouse_figure->global_id, 100);
    if (!spouse_figure->find_hf_link(HISTFIG_HF_LINK_DECEASED_SPOUSE, dead_figure->global_id))
        spouse_figure->add_hf_link(HISTFIG_HF_LINK_DECEASED_SPOUSE, dead_figure->global_id, 100);
}

// Looks in the records of the possible mourner, not in those of the dead: what counts is how u
// regards the dead figure. A matching record with another code does not end the search.
bool close_to_dead_figure(const unitst &u, int32_t dead_figure_id)
{
    // A dead unit without a figure has the id -1, which must not be compared with the records.
    if (dead_figure_id == -1) return false;
    const history_figurest *figure = u.get_historical_figure();
    if (!figure || !figure->info) return false;
    for (const histfig_relationshipst *record : figure->info->relationships) {
        if (!record || record->figure_id != dead_figure_id) continue;
        const int32_t code = figure_relationship_code(*record);
        if (code == 13 || code == 14 || code == 18) return true;
    }
    return false;
}

// The spouse reacts before the links change, as the others react in turn.
void inform_bereaved(unitst &dead, const incidentst &incident)
{
    unitst *spouse = death_related_unit(dead, DEATH_REL_SPOUSE);
    // The list is built in full before the first reaction, so widow_spouse can change the links
    // without disturbing the walk. A null spouse matches no entry, since null units are kept out
    // of the list.
    for (unitst *u : find_bereaved(dead)) {
        u->react_to_event_record(incident, -1);
        if (u == spouse) widow_spouse(dead, *spouse);
    }
}

}  // namespace

// The steps before the final scan add whatever unit they find without looking for it in the list.
// A spouse named by both the slot and a figure link therefore stands in it twice and reacts twice.
// Only the scan of active units checks for an earlier entry.
std::vector<unitst *> find_bereaved(const unitst &dead)
{
    std::vector<unitst *> informed;
    auto inform = [&](unitst *u) {
        if (u) informed.push_back(u);
    };
    inform(death_related_unit(dead, DEATH_REL_PET_OWNER));
    inform(death_related_unit(dead, DEATH_REL_SPOUSE));
    if (const history_figurest *figure = dead.get_historical_figure()) {
        for (const histfig_hf_linkst *link : figure->histfig_links) {
            if (!link) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind != HISTFIG_HF_LINK_SPOUSE && kind != HISTFIG_HF_LINK_LOVER && kind != HISTFIG_HF_LINK_FORMER_SPOUSE &&
                kind != HISTFIG_HF_LINK_DECEASED_SPOUSE)
                continue;
            unitst *u = get_unit_by_figure_id(world.units_all, link->target_hf);
            // The inactive test applies to units found through figure links. The pet owner, the
            // spouse slot and the parents are taken whether active or not.
            if (u && !(u->flags1 & UNIT_FLAGS1_INACTIVE)) inform(u);
        }
    }
    inform(death_related_unit(dead, DEATH_REL_MOTHER));
    inform(death_related_unit(dead, DEATH_REL_FATHER));
    // One shared parent is enough to make a sibling. The -1 tests below are needed because two
    // units without a known mother both hold -1 and would otherwise pass for siblings.
    const int32_t mother = dead.relationship_ids[DEATH_REL_MOTHER], father = dead.relationship_ids[DEATH_REL_FATHER];
    for (unitst *u : world.units_active) {
        if (!u || u == &dead) continue;
        // Keeps someone who was added above, such as a parent who also has a matching relationship
        // record, from being added again by this scan.
        if (std::find(informed.begin(), informed.end(), u) != informed.end()) continue;
        const bool child = u->relationship_ids[DEATH_REL_MOTHER] == dead.id || u->relationship_ids[DEATH_REL_FATHER] == dead.id;
        const bool sibling = (mother != -1 && u->relationship_ids[DEATH_REL_MOTHER] == mother) ||
                             (father != -1 && u->relationship_ids[DEATH_REL_FATHER] == father);
        if (child || sibling || close_to_dead_figure(*u, dead.hist_figure_id)) informed.push_back(u);
    }
    return informed;
}

// The caller has already written "has " or "have ", so each text goes on from there and brings its
// own end mark. Causes whose words can depend on the killer are handled in the switch, the others
// in the table.
std::string death_cause_text(int16_t cause, bool seen, const unitst *killer)
{
    // Cause 5, for example, reads "has drowned." when seen and "has been found dead, drowned."
    // when the body is found later. A new cause needs a row here or a case below, or it falls
    // through to the last return.
    static const struct {
        int16_t cause;
        const char *seen, *found;
    } texts[] = {
        {0, "died of old age.", "been found dead."},
        {1, "starved to death.", "been found, starved to death."},
        {2, "died of thirst.", "been found dead, dehydrated."},
        {3, "been shot and killed.", "been found dead."},
        {4, "bled to death.", "been found dead."},
        {5, "drowned.", "been found dead, drowned."},
        {6, "suffocated.", "been found dead."},
        {7, "been struck down.", "been found dead."},
        {8, "been scuttled.", "been found scuttled."},
        {9, "died after colliding with an obstacle.", "been found dead."},
        {10, "burned up in magma.", "been found dead, badly burned."},
        {11, "burned up in a magma mist.", "been found dead, badly burned."},
        {12, "burned up in dragon fire.", "been found dead, badly burned."},
        {13, "burned to death.", "been found dead, badly burned."},
        {14, "been scalded to death.", "been found dead, badly burned."},
        {15, "been crushed under the collapsing ceiling.", "been found dead, badly crushed."},
        {16, "been crushed by a drawbridge.", "been found dead, badly crushed."},
        {17, "been killed by falling rocks.", "been found dead, badly crushed."},
        {18, "fallen into a deep chasm.", "fallen into a deep chasm."},
        {19, "died in a cage.", "died in a cage."},
        {21, "been killed by a trap.", "been found dead."},
        {22, "vanished.", "been found dead."},
        {25, "died in the heat.", "been found dead."},
        {26, "frozen to death.", "been found dead, frozen."},
        {27, "been impaled on spikes.", "been found dead."},
        {28, "been encased in cooling lava.", "been found dead."},
        {29, "been encased in cooling magma.", "been found dead."},
        {30, "been encased in ice.", "been found dead, frozen."},
        {31, "been beheaded.", "been found dead."},
        {32, "been crucified.", "been found dead."},
        {33, "been buried alive.", "been found dead."},
        {34, "been executed by drowning.", "been found dead, drowned."},
        {35, "been burned alive.", "been found dead, badly burned."},
        {36, "been fed to beasts.", "been found dead."},
        {37, "been hacked to pieces.", "been found dead."},
        {38, "been executed by being left out in the air.", "been found dead."},
        {39, "boiled.", "been found boiled."},
        {40, "melted.", "been found melted."},
        {41, "condensed.", "been found condensed."},
        {42, "solidified.", "been found solidified."},
        {43, "succumbed to infection.", "been found dead."},
        {44, "been put to rest.", "been put to rest."},
        {46, "died in the dark.", "died in the dark."},
        {47, "collapsed.", "been found dead."},
        {49, "been slaughtered.", "been found dead."},
        {50, "been killed by a vehicle.", "been found dead."},
        {51, "been killed by a flying object.", "been found dead."},
        {52, "leapt from a great height.", "been found dead."},
        {53, "drowned.", "been found dead, drowned."},
        {54, "been executed.", "been found dead."},
    };
    // Asked only for a death that was seen; a body found later gives no hint of the killer.
    // Without a known killer the name becomes "somebody".
    auto killer_name = [&] {
        std::string name;
        if (killer) killer->name.get_native_name(name);
        return killer ? name : std::string("somebody");
    };
    switch (cause) {
    case DEATH_CAUSE_MURDER:
        return seen ? "been murdered by " + killer_name() + "!" : "been found dead.";
    case 45: {
        if (!seen) return "been found dead, contorted in fear!";
        std::string text = "been scared to death";
        if (killer) {
            std::string label;
            killer->get_name_for_label(label, true);
            // A killer without a label of its own is left unnamed.
            if (!label.empty()) text += " by " + label;
        }
        return text + "!";
    }
    case DEATH_CAUSE_DRAINED:
        if (!seen) return "been found dead, completely drained of blood!";
        // When the adventurer is the one who drank, the sentence leaves the killer out.
        if (gamemode == GAMEMODE_ADVENTURE && killer && killer == world.adventurer) return "been drained of blood!";
        return "been drained of blood by " + killer_name() + "!";
    default:
        for (const auto &t : texts)
            if (t.cause == cause) return seen ? t.seen : t.found;
        // Quitting, abandoning and unknown codes have no words of their own;
        // a bare "has " would be a broken sentence.
        return "died.";
    }
}

// The three effects have separate conditions. The incident is marked in any mode, even if no
// announcement is shown. The announcement depends on its type being shown. The reactions need the
// keepstead, a found incident, and a dead unit that is neither a ghost nor has undead info.
void announce_death(unitst &u, bool seen, int16_t cause)
{
    // A negative index means that no incident has this id. The death is still announced then, but
    // nothing is marked and nobody reacts.
    const int32_t at = id_vector_search(world.incidents, u.incident_id);
    incidentst *incident = at >= 0 ? world.incidents[(size_t)at] : nullptr;
    if (incident) incident->flags |= INCIDENT_FLAG_UNEXPECTED | INCIDENT_FLAG_DISCOVERED;
    unitst *killer = death_related_unit(u, DEATH_REL_LAST_ATTACKER);

    std::string text;
    int16_t type;
    if (gamemode == GAMEMODE_ADVENTURE) {
        u.get_name_for_text(text, true, true, true);
        text += world.adventurer == &u ? " have " : " has ";
        type = ANNOUNCEMENT_ADV_CREATURE_DEATH;
    } else {
        // A unit without a name of its own starts the sentence with the article.
        if (!u.get_current_name().has_name) text = "The ";
        std::string name;
        u.get_name_with_training(name, false);
        text += name + " has ";
        // Outside adventure mode the tame flag alone picks the type, so any untamed unit is
        // announced under the citizen type.
        type = (u.flags1 & UNIT_FLAGS1_TAME) ? ANNOUNCEMENT_PET_DEATH : ANNOUNCEMENT_CITIZEN_DEATH;
    }
    text += death_cause_text(cause, seen, killer);
    const bool ghost = (u.flags3 & UNIT_FLAGS3_GHOST) != 0;
    if (is_announcement_shown(d_init.announcement_flags, type)) {
        announcement_requestst request;
        request.type = type;
        request.color = 5;
        request.bright = 1;
        request.display_time = 2000;
        // A unit inside an item is announced where the item is.
        get_unit_position(u, request.pos.x, request.pos.y, request.pos.z);
        // A ghost's announcement keeps its place and text but is not tied to the unit or to its
        // killer.
        if (!ghost) {
            request.unit_a = &u;
            request.unit_d = killer;
        }
        add_announcement(world.reports, text, request);
    }
    if (gamemode == GAMEMODE_KEEPSTEAD && incident && !u.undead_info && !ghost) inform_bereaved(u, *incident);
}
