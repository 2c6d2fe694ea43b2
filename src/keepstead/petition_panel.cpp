/*
 * Builds, draws and answers a list of petitions held in the interface state passed around as gi.
 * open_petition_panel fills the list, render_petition_panel draws it, and petition_panel_mouse
 * turns clicks into a selection, a scroll or an answer through click_details. Drawing and clicking
 * both take their geometry from petition_layout and repeat the same row and column offsets, so a
 * change to one must be made in the other. What a petition shows and does depends on the type of
 * its first detail, whose numbered values are read with petition_value. An answered petition
 * leaves the list through petition_list_answered, which also picks the next selection.
 */
#include "keepstead/petition_panel.h"

#include <algorithm>
#include <vector>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/petition_answers.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/meeting_request_office.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "units/personality.h"
#include "units/profession_colors.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/standing_orders.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "render/print_text_at.h"
#include "keepstead/incursion_reset.h"

namespace {

constexpr int32_t DETAIL_PARLEY = 4;
constexpr int32_t DETAIL_LOCATION = 12;
constexpr int32_t LOCATION_KIND_TEMPLE = 2;
constexpr int32_t LOCATION_KIND_GUILDHALL = 11;
constexpr int16_t ENTITY_TYPE_RELIGION = 5;
constexpr int16_t ENTITY_TYPE_GUILD = 10;


// The name is written into the local string and then capitalised in place, so a name that yields
// no text comes back as an empty string.
std::string capitalised_name(const namest &name)
{
    std::string text;
    name.get_translated_name(text, false, false);
    capitalize_string_first_word(text);
    return text;
}

// An id with no entity gives an empty string, which or_corrupt turns into a visible placeholder on
// the details side. List labels use it as it is.
std::string petition_entity_name(int32_t id)
{
    const historical_entityst *entity = find_entity_by_id(world.entities, id);
    return entity ? capitalised_name(entity->name) : std::string();
}

// An id of -1 means no figure and is answered without a lookup.
std::string petition_figure_name(int32_t id)
{
    const history_figurest *figure = id == -1 ? nullptr : world.history.find_figure(id);
    return figure ? capitalised_name(figure->name) : std::string();
}

// The party's name: its first entity, else its first figure.
std::string party_name(const agreement_partyst *party)
{
    // A party with an entity id never falls back to its figures: if that entity cannot be found
    // the name is empty, even when figure_ids holds someone.
    if (!party) return {};
    if (!party->entity_ids.empty()) return petition_entity_name(party->entity_ids[0]);
    if (!party->figure_ids.empty()) return petition_figure_name(party->figure_ids[0]);
    return {};
}

// Gives null both when no world data is loaded and when the site is not found. The drawing code
// takes null as the cue for wording without a place, such as "wishes to reside here".
const world_sitest *site_of(int32_t id)
{
    return world.world_data ? world.world_data->find_site(id) : nullptr;
}

std::string site_name(const world_sitest &site)
{
    return capitalised_name(site.name);
}

// An unlisted reason gives an empty string rather than null, because draw_details prints the
// result without checking it.
const char *purpose_text(int32_t reason)
{
    switch (reason) {
    case RESIDENCY_MONSTER_SLAYER: return "eradicating monsters.";
    case RESIDENCY_PERFORMER: return "entertaining citizens and visitors.";
    case RESIDENCY_MERCENARY: return "soldiering.";
    case RESIDENCY_SCHOLAR: return "study.";
    case RESIDENCY_SANCTUARY: return "sanctuary.";
    default: return "";
    }
}

// A missing order, or a stored value above 2, reads as "prompt". The test keeps the index inside
// the three words.
std::string standing_order_text(const uint8_t *order)
{
    static const char *const words[3] = {"reject", "prompt", "accept"};
    const uint8_t value = order && *order <= 2 ? *order : 1;
    return std::string("Future such petitions: ") + words[value];
}

// Steps reject, prompt, accept and back to reject: 0 becomes 1, 1 becomes 2, and 2 becomes (2 + 1)
// % 3 = 0. A null order is ignored, so a residency reason without a standing order can be clicked
// harmlessly.
void raise_order(uint8_t *order)
{
    if (order) *order = uint8_t((*order + 1) % 3);
}

// The citizenship petition's figure, when its party exists and names one.
const history_figurest *citizen_figure(const agreementst &agreement, const agreement_detailst &detail)
{
    // Value 0 of a citizenship detail is the party's id. Both the drawing and the click code stop
    // when this function gives null, so no buttons appear or react without a figure.
    const agreement_partyst *party = petition_party(agreement, petition_value(detail, 0));
    if (!party || party->figure_ids.empty()) return nullptr;
    return world.history.find_figure(party->figure_ids[0]);
}

// The craft of a guild: its first profession entry of kind 0, else the
// plain one.
int16_t guild_profession(const agreement_partyst *party)
{
    // Stands in whenever the party, its entity or a matching entry is missing, so the caller has a
    // profession to print in each case.
    constexpr int16_t PROFESSION_STANDARD = 102;
    if (!party || party->entity_ids.empty()) return PROFESSION_STANDARD;
    const historical_entityst *guild = find_entity_by_id(world.entities, party->entity_ids[0]);
    if (!guild) return PROFESSION_STANDARD;
    for (const auto &[kind, profession] : guild->guild_professions)
        if (kind == 0) return int16_t(profession);
    return PROFESSION_STANDARD;
}

// Decides whether the panel lists anything at all. One seat is enough, but its holder must be a
// historical figure with a unit that can be found, is not inactive and belongs to the player's
// civilisation.
bool official_present()
{
    const historical_entityst *group = find_entity_by_id(world.entities, plotinfo.group_id);
    if (!group) return false;
    const auto &seats = group->assignments_by_responsibility[RESPONSIBILITY_MEET_WORKERS];
    for (size_t i = seats.size(); i-- > 0;) {
        // Vacant seats carry a histfig of -1 and are passed over, so an assignment without a
        // holder does not count as an official.
        if (!seats[i] || seats[i]->histfig == -1) continue;
        const history_figurest *figure = world.history.find_figure(seats[i]->histfig);
        const unitst *u = figure ? find_unit_by_id(world.units_all, figure->unit_id) : nullptr;
        if (u && !(u->flags1 & UNIT_FLAGS1_INACTIVE) && u->is_player_civ_member()) return true;
    }
    return false;
}


// Only hides the panel. The list and selection stay in gi until open_petition_panel resets them.
// Leaving by key or right click asks for the sound, while a click outside the frame does not.
void close_petition_panel(game_interfacest &gi, bool sound)
{
    if (sound) dispatchSoundEvent(9002);
    gi.petitions_open = 0;
    gps.request_redraw(2);
}

// The location request's answer reaches every citizen who belongs to the
// asking religion or guild.
void answer_location(agreementst &agreement, const agreement_detailst &detail, bool approve)
{
    // Value 0 is the asking party and value 3 the kind of location. Each early return below leaves
    // the petition waiting and on the list, since the bookkeeping comes last.
    const agreement_partyst *party = petition_party(agreement, petition_value(detail, 0));
    if (!party || party->entity_ids.empty()) return;
    const historical_entityst *entity = find_entity_by_id(world.entities, party->entity_ids[0]);
    if (!entity) return;
    const int32_t kind = petition_value(detail, 3);
    // -1 marks a request whose location kind and entity type do not pair up. Only temple with
    // religion and guildhall with guild go on, each with one circumstance for approval and another
    // for refusal.
    int32_t circumstance = -1;
    if (kind == LOCATION_KIND_TEMPLE && entity->type == ENTITY_TYPE_RELIGION) circumstance = approve ? 252 : 254;
    else if (kind == LOCATION_KIND_GUILDHALL && entity->type == ENTITY_TYPE_GUILD) circumstance = approve ? 258 : 260;
    if (circumstance == -1) return;
    for (unitst *u : world.units_active) {
        if (!u || !u->is_player_civ_member()) continue;
        // Inactive units are left out, except those that also carry the waiting flag.
        if ((u->flags1 & UNIT_FLAGS1_INACTIVE) && !(u->flags1 & UNIT_FLAGS1_WAITING)) continue;
        const history_figurest *figure = world.history.find_figure(u->hist_figure_id);
        // A link strength of 0 counts as not belonging, so only members of the asking entity feel
        // the answer.
        if (!figure || figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, entity->id) == 0) continue;
        thought_circumstancest thought;
        thought.kind = circumstance;
        thought.subject = entity->id;
        thought.strength = 100;
        u->add_emotion(thought);
    }
    // The id is copied before the petition is taken off the lists, and the calls below work from
    // this copy.
    const int32_t id = agreement.id;
    // Only approval records the agreement as formed and clears its pending bit. A refusal just
    // takes the petition off the panel's list and the waiting list.
    if (approve) {
        record_agreement_formed(agreement.id);
        agreement.last_value &= ~AGREEMENT_PENDING;
    }
    petition_list_answered(game.main_interface, id);
    remove_waiting_petition(id);
    // An approved request is still to be fulfilled, so its id moves on to petitions_pending. The
    // unique insert keeps a repeated id from being stored twice.
    if (approve) add_unique_to_binary_vector(id, plotinfo.petitions_pending);
}

// Takes the cell as column then row, and the bounds as columns then rows. draw_panel_box takes
// rows first, so the numbers swap places between the two.
bool in_petition_box(int32_t col, int32_t row, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return cell_in_region(col, row, x1, x2, y1, y2);
}

// The Approve and Deny boxes' rows: lower for location requests.
int32_t button_top(int32_t type) { return type == DETAIL_LOCATION ? 25 : 23; }

// The buttons of the shown petition; true when a click was used.
bool click_details(game_interfacest &gi, agreementst &agreement, int32_t col, int32_t row, int32_t split)
{
    const agreement_detailst *detail = petition_first_detail(agreement);
    if (!detail) return false;
    // These three boxes repeat the columns and rows of draw_answer_buttons and draw_order_box, and
    // must move together with them.
    const int32_t top = button_top(detail->type);
    const bool approve = in_petition_box(col, row, split + 2, split + 12, top, top + 2);
    const bool deny = in_petition_box(col, row, split + 13, split + 21, top, top + 2);
    const bool order_box = in_petition_box(col, row, split + 2, split + 34, 26, 28);
    // Copied before the answer is carried out, so that the list update afterwards does not read
    // the id from the agreement.
    const int32_t id = agreement.id;
    switch (detail->type) {
    case PETITION_DETAIL_RESIDENCY:
        // draw_details makes the same test and draws nothing for a party id of -1, so a click
        // there must not answer anything either.
        if (petition_value(*detail, 1) == -1) return false;
        if (approve || deny) {
            if (approve) accept_residency_petition(agreement);
            else reject_residency_petition(agreement);
            petition_list_answered(gi, id);
            return true;
        }
        if (order_box) {
            // The order is looked up by the reason for residency, value 0, so a click changes the
            // order for petitions with that same reason only.
            raise_order(residency_standing_order(petition_value(*detail, 0)));
            return true;
        }
        return false;
    case PETITION_DETAIL_CITIZENSHIP:
        // Repeats the condition under which draw_details shows the buttons.
        if (!citizen_figure(agreement, *detail)) return false;
        if (approve || deny) {
            if (approve) accept_citizenship_petition(agreement);
            else reject_citizenship_petition(agreement);
            petition_list_answered(gi, id);
            return true;
        }
        if (order_box) {
            // Citizenship has one order for every petition, unlike residency, where it depends on
            // the reason.
            raise_order(&standingorder_petition_citizenship);
            return true;
        }
        return false;
    case DETAIL_PARLEY:
        // Parley offers no standing order, so a click outside Approve and Deny is left unused.
        if (petition_value(*detail, 1) == -1 || !(approve || deny)) return false;
        // Value 1 is the party. If it is missing or has no entity, no invasion is touched, but the
        // petition is still answered and removed below.
        if (const agreement_partyst *party = petition_party(agreement, petition_value(*detail, 1));
            party && !party->entity_ids.empty()) {
            // Granted, the attackers' invasions hold off; refused, every one
            // of theirs is called back to the attack.
            for (invasionst *invasion : plotinfo.invasions.list) {
                // Each invasion of the party's civilisation is changed, not just one. Those of
                // other civilisations are skipped.
                if (!invasion || invasion->civ_id != party->entity_ids[0]) continue;
                if (approve)
                    invasion->flags |= 32;
                else
                    reset_incursion(*invasion);
            }
        }
        if (approve) {
            record_agreement_formed(agreement.id);
            agreement.last_value &= ~AGREEMENT_PENDING;
        }
        petition_list_answered(gi, id);
        remove_waiting_petition(id);
        return true;
    case DETAIL_LOCATION:
        // The standing order box is worked out for this type too, though its rows overlap the
        // lower buttons. It is not looked at here, because location requests have no such order.
        if (petition_value(*detail, 0) == -1 || !(approve || deny)) return false;
        answer_location(agreement, *detail, approve);
        return true;
    default: return false;
    }
}

// The box is three rows high with the label on the middle one: a top of 23 frames rows 23 to 25
// and writes on row 24.
void draw_button(int32_t top, int32_t left, int32_t right, int32_t label_col, const std::string &label)
{
    draw_panel_box(top, top + 2, left, right);
    print_text_at(top + 1, label_col, label, 7, true);
}

void draw_answer_buttons(int32_t split, int32_t type)
{
    const int32_t top = button_top(type);
    draw_button(top, split + 2, split + 12, split + 4, "Approve");
    draw_button(top, split + 13, split + 21, split + 15, "Deny");
}

// Sits directly under the answer buttons of the types that use it. A null order still draws, as
// standing_order_text copes with it.
void draw_order_box(int32_t split, const uint8_t *order)
{
    draw_button(26, split + 2, split + 34, split + 4, standing_order_text(order));
    print_text_at(30, split + 4, "This can also be changed in", 7, false);
    print_text_at(31, split + 4, "Labor -> Standing orders -> Petitions.", 7, false);
}

std::string or_corrupt(const std::string &name) { return name.empty() ? "Some corrupt data" : name; }

void draw_details(const agreementst &agreement, int32_t split)
{
    // Nothing is drawn for an agreement without details. The checks in each case below mirror
    // those in click_details, so what is visible and what can be clicked agree.
    const agreement_detailst *detail = petition_first_detail(agreement);
    if (!detail) return;
    const int32_t c = split + 2;
    switch (detail->type) {
    case PETITION_DETAIL_RESIDENCY: {
        if (petition_value(*detail, 1) == -1) return;
        print_text_at(6, c, or_corrupt(party_name(petition_party(agreement, petition_value(*detail, 1)))), 2, true);
        // j is the row of "for the purpose of". A named site takes rows 8 and 10 and pushes it to
        // 12, so the question lands on 17. Without a site it stays at 10 and the question on 15.
        int32_t j = 10;
        if (const world_sitest *site = site_of(petition_value(*detail, 3))) {
            print_text_at(8, c, "wishes to reside in", 7, true);
            print_text_at(10, c, site_name(*site), 6, true);
            j = 12;
        } else {
            print_text_at(8, c, "wishes to reside here", 7, true);
        }
        print_text_at(j, c, "for the purpose of", 7, true);
        print_text_at(j + 2, c, purpose_text(petition_value(*detail, 0)), 1, true);
        print_text_at(j + 5, c, "Do you approve this request?", 7, true);
        draw_answer_buttons(split, detail->type);
        draw_order_box(split, residency_standing_order(petition_value(*detail, 0)));
        return;
    }
    case PETITION_DETAIL_CITIZENSHIP: {
        const history_figurest *figure = citizen_figure(agreement, *detail);
        if (!figure) return;
        print_text_at(6, c, capitalised_name(figure->name), 2, true);
        const world_sitest *site = site_of(petition_value(*detail, 2));
        // The longer wording needs both a site and an entity controlling it. Otherwise -1 selects
        // the short form, which names neither.
        const int32_t owner = site ? site_controlling_entity(*site) : -1;
        if (owner != -1) {
            print_text_at(8, c, "wishes to join", 7, true);
            print_text_at(10, c, petition_entity_name(owner), 6, true);
            print_text_at(12, c, "as a citizen of", 7, true);
            print_text_at(14, c, site_name(*site) + ".", 6, true);
            print_text_at(17, c, "Do you approve this request?", 7, true);
        } else {
            print_text_at(8, c, "desires citizenship.", 7, true);
            print_text_at(11, c, "Do you approve this request?", 7, true);
        }
        draw_answer_buttons(split, detail->type);
        draw_order_box(split, &standingorder_petition_citizenship);
        return;
    }
    case DETAIL_PARLEY:
        if (petition_value(*detail, 1) == -1) return;
        print_text_at(6, c, or_corrupt(party_name(petition_party(agreement, petition_value(*detail, 1)))), 2, true);
        print_text_at(8, c, "wishes to parley", 7, true);
        print_text_at(10, c, "in order to avert", 7, true);
        print_text_at(12, c, "loss of life.", 5, true);
        print_text_at(15, c, "Do you approve this request?", 7, true);
        draw_answer_buttons(split, detail->type);
        return;
    case DETAIL_LOCATION: {
        if (petition_value(*detail, 0) == -1) return;
        const agreement_partyst *party = petition_party(agreement, petition_value(*detail, 0));
        // Value 7 is the tier of the request: 2 asks for the temple complex or the grand
        // guildhall.
        const bool grand = petition_value(*detail, 7) == 2;
        const world_sitest *site = site_of(petition_value(*detail, 2));
        print_text_at(6, c, or_corrupt(party_name(party)), 2, true);
        if (petition_value(*detail, 3) == LOCATION_KIND_TEMPLE) {
            // As for residency, j moves down two rows when a site is named. The question is then
            // on row 12 + 9 = 21, or 19 without a site.
            int32_t j = 10;
            if (site) {
                print_text_at(8, c, "has many worshippers in", 7, true);
                print_text_at(10, c, site_name(*site), 6, true);
                j = 12;
            } else {
                print_text_at(8, c, "has many worshippers here", 7, true);
            }
            print_text_at(j, c, "and now requires", 7, true);
            print_text_at(j + 2, c, std::string(grand ? "a temple complex and high priest" : "a temple and priest") + ".", 1, true);
            print_text_at(j + 4, c, "The location must be built and furnished,", 7, true);
            print_text_at(j + 6, c, "with the new position appointed by you.", 7, true);
            print_text_at(j + 9, c, "Do you approve this request?", 7, true);
        } else if (petition_value(*detail, 3) == LOCATION_KIND_GUILDHALL) {
            // Here l is the last row already written, not the next free one, so the lines below
            // start at l + 2. With a site l is 10 and the question falls on row 23; without one it
            // falls on 21.
            int32_t l = 8;
            if (site) {
                print_text_at(8, c, "has many members in", 7, true);
                print_text_at(10, c, site_name(*site), 6, true);
                l = 10;
            } else {
                print_text_at(8, c, "has many members here", 7, true);
            }
            print_text_at(l + 2, c, "and now requires", 7, true);
            print_text_at(l + 4, c, std::string(grand ? "a grand guildhall" : "a guildhall") + ".", 1, true);
            print_text_at(l + 6, c, "The location must be built and furnished,", 7, true);
            print_text_at(l + 8, c, "with the hall designated for a", 7, true);
            const int16_t profession = guild_profession(party);
            std::string title;
            get_profession_title(title, profession, plotinfo.race_id, -1, false, false, current_viewer_race());
            // The title takes its profession's colour, so it is printed by cursor instead of
            // print_text_at. " guild." then follows wherever the title ends, after the colour is
            // set back.
            set_profession_color(profession, plotinfo.race_id, -1, 0);
            gps.set_cursor(l + 10, c);
            gps.print_string(title);
            gps.set_color(7, 0, true);
            gps.print_string(" guild.");
            print_text_at(l + 13, c, "Do you approve this request?", 7, true);
        } else {
            // Other location kinds leave before the buttons are drawn. answer_location likewise
            // does nothing for them.
            return;
        }
        draw_answer_buttons(split, detail->type);
        return;
    }
    default: return;
    }
}

// The bar is rebuilt from gi for each use, so only petitions_scroll and the dragging flag last
// between calls. Its positions run from 0 to the last index, and its track from row 7 to 3 *
// visible + 4, which is row 43 for 13 entries.
scrollbarst list_bar(const game_interfacest &gi, const petition_layoutst &layout)
{
    scrollbarst bar;
    bar.configure(gi.petitions_scroll, 0, int32_t(gi.petition_ids.size()) - 1, layout.visible, 7,
                  3 * layout.visible + 4);
    return bar;
}

} // namespace

// With x0 = 0, x1 = 119 and 50 rows, the frame spans columns 4 to 91 and ends on row 46, split is
// 4 + 88 / 3 = 33 and visible is 39 / 3 = 13. The last entry then fills rows 42 to 44. A
// fourteenth petition brings the scroll bar, and list_right drops from 31 to 29 to make room.
petition_layoutst petition_layout(int32_t x0, int32_t x1, int32_t grid_rows, int32_t listed)
{
    petition_layoutst l;
    l.left = x0 + 4;
    l.right = x1 - 28;
    l.bottom = grid_rows - 4;
    l.split = l.left + (l.right - l.left + 1) / 3;
    l.visible = (grid_rows - 11) / 3;
    l.scroll_bar = listed > l.visible;
    l.list_right = l.scroll_bar ? l.split - 4 : l.split - 2;
    return l;
}

// A name that cannot be found leaves the bare opening words, such as "Parley with ". An agreement
// without details or of another type has an empty label.
std::string petition_label(const agreementst &agreement)
{
    const agreement_detailst *detail = petition_first_detail(agreement);
    if (!detail) return {};
    switch (detail->type) {
    case PETITION_DETAIL_RESIDENCY:
        return "Status of " + party_name(petition_party(agreement, petition_value(*detail, 1)));
    case PETITION_DETAIL_CITIZENSHIP: {
        const agreement_partyst *party = petition_party(agreement, petition_value(*detail, 0));
        return "Citizenship of " + (party && !party->figure_ids.empty() ? petition_figure_name(party->figure_ids[0]) : "");
    }
    case DETAIL_PARLEY: {
        const agreement_partyst *party = petition_party(agreement, petition_value(*detail, 1));
        return "Parley with " + (party && !party->entity_ids.empty() ? petition_entity_name(party->entity_ids[0]) : "");
    }
    case DETAIL_LOCATION: {
        const agreement_partyst *party = petition_party(agreement, petition_value(*detail, 0));
        const bool temple = petition_value(*detail, 3) == LOCATION_KIND_TEMPLE;
        const bool first_tier = petition_value(*detail, 7) == 1;
        const char *words = first_tier ? (temple ? "A Priest for " : "A Guildhall for ")
                                       : (temple ? "A High Priest for " : "A Grand Guildhall for ");
        // The choice in brackets has type std::string, since one side of it is, and that is what
        // makes adding it to the plain character pointer a concatenation.
        return words + (party && !party->entity_ids.empty() ? petition_entity_name(party->entity_ids[0]) : "");
    }
    default: return {};
    }
}

void open_petition_panel()
{
    game_interfacest &gi = game.main_interface;
    // Other panels are closed before this one's state is set up, so the waiting list is read only
    // after whatever their closing does to it.
    gi.view_sheet.open = false;
    close_all_panels(1);
    gi.petitions_open = 1;
    gi.petitions_official_present = 0;
    gi.petition_ids.clear();
    gi.petition_selected = -1;
    gi.petitions_scroll = 0;
    gi.petitions_scroll_dragging = 0;
    gi.petitions_official_present = official_present() ? 1 : 0;
    if (gi.petitions_official_present) {
        std::vector<int32_t> &pending = plotinfo.petitions;
        // Runs from the back so that erasing entry i does not shift the ones still to be visited.
        // Erasing changes plotinfo.petitions itself, not a copy, and happens only when an official
        // is present.
        for (size_t i = pending.size(); i-- > 0;) {
            const agreementst *agreement = get_from_global_id_vector(pending[i], world.agreements);
            if (agreement && !agreement->parties.empty() && !agreement->details.empty())
                add_unique_to_binary_vector(pending[i], gi.petition_ids);
            else
                pending.erase(pending.begin() + std::ptrdiff_t(i));
        }
    }
    // The selection is kept as an agreement id, not an index, so it stays right when the list
    // shrinks. -1 stands for none.
    if (!gi.petition_ids.empty()) gi.petition_selected = gi.petition_ids[0];
    gps.request_redraw(2);
}

void petition_list_answered(game_interfacest &gi, int32_t agreement_id)
{
    std::vector<int32_t> &listed = gi.petition_ids;
    const int32_t before = int32_t(listed.size());
    // Must stay equal to visible in petition_layout, which is not called here because the panel's
    // columns are not at hand.
    const int32_t visible = (gps.rows - 11) / 3;
    gi.petitions_scroll = std::max(0, std::min(gi.petitions_scroll, before - visible));
    const auto found = std::find(listed.begin(), listed.end(), agreement_id);
    int32_t at = found == listed.end() ? -1 : int32_t(found - listed.begin());
    std::erase(listed, agreement_id);
    gi.petition_selected = -1;
    // Answering 7 in {3, 7, 9} leaves at = 1, which now holds 9. Answering 9 gives at = 2, the
    // last place, so it steps back to 1 and selects 7. Answering a lone petition ends at 0 in an
    // empty list, and the selection stays -1. An id that is not listed selects the first entry.
    if (at >= before - 1) --at;
    if (at < 0) at = 0;
    if (at < int32_t(listed.size())) gi.petition_selected = listed[size_t(at)];
}

namespace {

// The list's dragged bar follows the pointer while the left button is held
// in the window; otherwise the drag ends.
void follow_petition_list_drag(game_interfacest &gi, const petition_layoutst &l, int32_t row)
{
    if (!enabler.mouse_in_window || !enabler.mouse_left_held) {
        gi.petitions_scroll_dragging = 0;
        return;
    }
    scrollbarst bar = list_bar(gi, l);
    scrollbarst::drag_to(bar, row);
    gi.petitions_scroll = clamp_list_scroll(bar.position, int32_t(gi.petition_ids.size()), l.visible);
}

}  // namespace

void follow_petitions_drag(const main_input_framest &frame)
{
    game_interfacest &gi = game.main_interface;
    // Both flags are needed, because closing the panel does not clear the dragging one.
    if (!gi.petitions_open || !gi.petitions_scroll_dragging) return;
    follow_petition_list_drag(gi, petition_layout(frame.left_col, frame.right_col, gps.rows, int32_t(gi.petition_ids.size())),
                              gps.mouse_row);
}

// The order of the tests matters: leaving comes first, then the empty panel, the scrolling keys, a
// drag in progress, and last a fresh left click. A used click is cleared in enabler so that later
// handlers do not act on it again.
bool petition_panel_mouse(game_interfacest &gi, ui_key_set &keys, int32_t col, int32_t row, int32_t x0, int32_t x1)
{
    if ((enabler.mouse_in_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
        enabler.mouse_right_click = false;
        // All keys of this input are dropped, not only LEAVESCREEN, so the same press cannot also
        // close something else.
        keys.clear();
        close_petition_panel(gi, true);
        return true;
    }
    const int32_t listed = int32_t(gi.petition_ids.size());
    const petition_layoutst l = petition_layout(x0, x1, gps.rows, listed);
    const bool over = enabler.mouse_in_grid && in_petition_box(col, row, l.left, l.right, l.top, l.bottom);
    const bool left_click = enabler.mouse_in_grid && enabler.mouse_left_click;
    // With nothing listed, a click inside the frame is merely swallowed and one outside closes the
    // panel.
    if (!gi.petitions_official_present || listed == 0) {
        if (left_click) {
            enabler.mouse_left_click = false;
            if (!over) close_petition_panel(gi, false);
            return true;
        }
        return over;
    }
    // Scrolling input is offered to the bar only while the pointer is over the list side, left of
    // the split.
    if (l.scroll_bar && enabler.mouse_in_grid && in_petition_box(col, row, l.left, l.split - 1, l.top, l.bottom)) {
        scrollbarst bar = list_bar(gi, l);
        int32_t position = gi.petitions_scroll;
        bool dragging = gi.petitions_scroll_dragging != 0;
        // feed works on local copies. The scroll is stored only when input was used, and only
        // after clamping to the list's length.
        if (scrollbarst::feed(bar, keys, position, dragging)) {
            gi.petitions_scroll = clamp_list_scroll(position, listed, l.visible);
            return true;
        }
    }
    // While dragging, input is used up wherever the pointer is, so leaving the bar or the frame
    // neither closes the panel nor selects an entry.
    if (gi.petitions_scroll_dragging) {
        follow_petition_list_drag(gi, l, row);
        return true;
    }
    if (!left_click) return over;
    enabler.mouse_left_click = false;
    if (!over) {
        close_petition_panel(gi, false);
        return true;
    }
    // Two columns wide, and one row longer at each end than the track given to list_bar. These are
    // the columns that list_right leaves free.
    if (l.scroll_bar && in_petition_box(col, row, l.split - 3, l.split - 2, 6, 3 * l.visible + 5)) {
        scrollbarst bar = list_bar(gi, l);
        int32_t position = gi.petitions_scroll;
        bool dragging = false;
        scrollbarst::click_at(bar, row, position, dragging);
        gi.petitions_scroll = clamp_list_scroll(position, listed, l.visible);
        // click_at reports whether the press took hold of the slider. The flag keeps the drag
        // alive on later calls until the button is released or the pointer leaves the window.
        gi.petitions_scroll_dragging = dragging ? 1 : 0;
        return true;
    }
    for (int32_t k = 0; k < l.visible && gi.petitions_scroll + k < listed; ++k) {
        const int32_t id = gi.petition_ids[size_t(gi.petitions_scroll + k)];
        if (!in_petition_box(col, row, x0 + 6, l.list_right, 6 + 3 * k, 8 + 3 * k)) continue;
        // A listed id may have lost its agreement since the panel opened. The click is still used,
        // but the selection stays.
        if (get_from_global_id_vector(id, world.agreements)) gi.petition_selected = id;
        return true;
    }
    // The result is not needed, since a click inside the frame counts as used whether or not it
    // hit a button.
    if (agreementst *agreement = get_from_global_id_vector(gi.petition_selected, world.agreements))
        click_details(gi, *agreement, col, row, l.split);
    return true;
}

// Adapts the panel to the chain of input handlers: used input ends the chain, and the rest goes on
// to the next one.
main_input_result petitions_link(main_input_framest &frame, ui_key_set &keys)
{
    return petition_panel_mouse(game.main_interface, keys, frame.mouse_col, frame.mouse_row, frame.left_col,
                                frame.right_col)
               ? MAIN_INPUT_DONE
               : MAIN_INPUT_GO_ON;
}

// Draws from gi without changing it. The frame always appears, and one of two messages replaces
// the list when there is no official or no petition.
void render_petition_panel(const game_interfacest &gi, int32_t x0, int32_t x1)
{
    const int32_t listed = int32_t(gi.petition_ids.size());
    const petition_layoutst l = petition_layout(x0, x1, gps.rows, listed);
    draw_panel_box(l.top, l.bottom, l.left, l.right);
    if (!gi.petitions_official_present) {
        print_text_at(6, x0 + 6, "You do not have an official capable of handling these matters.", 7, false);
        return;
    }
    if (listed == 0) {
        print_text_at(6, x0 + 6, "There are no petitions that need your attention.", 7, false);
        return;
    }
    const int32_t width = l.list_right - (x0 + 6);
    for (int32_t k = 0; k < l.visible && gi.petitions_scroll + k < listed; ++k) {
        const int32_t id = gi.petition_ids[size_t(gi.petitions_scroll + k)];
        const agreementst *agreement = get_from_global_id_vector(id, world.agreements);
        // A vanished agreement leaves its three rows blank, so the other boxes stay where the
        // click code expects them.
        if (!agreement) continue;
        if (id == gi.petition_selected)
            draw_lit_panel_box(6 + 3 * k, 8 + 3 * k, x0 + 6, l.list_right);
        else
            draw_panel_box(6 + 3 * k, 8 + 3 * k, x0 + 6, l.list_right);
        std::string label = petition_label(*agreement);
        // Cuts the label to stay inside its box. With x0 = 0 and list_right = 31, width is 25, so
        // 23 or more characters are cut to 22, the last three of them dots. The inner test keeps
        // width - 6 from going negative on a very narrow panel.
        if (int32_t(label.size()) >= width - 2 && width - 3 >= 0) {
            label.resize(size_t(width - 3));
            if (width - 3 > 3) label.replace(size_t(width - 6), 3, "...");
        }
        print_text_at(7 + 3 * k, x0 + 8, label, 7, true);
    }
    if (l.scroll_bar) {
        // -1 tells the bar that the pointer is not over the grid, so that no part of it counts as
        // pointed at.
        int32_t mouse_col = -1, mouse_row = -1;
        if (enabler.mouse_in_grid) gps.get_mouse_pos(mouse_col, mouse_row);
        scrollbarst bar = list_bar(gi, l);
        bar.compute_slider();
        scrollbarst::render(bar, mouse_col, mouse_row, l.split - 3, gi.petitions_scroll_dragging != 0, 0);
    }
    if (const agreementst *agreement = get_from_global_id_vector(gi.petition_selected, world.agreements))
        draw_details(*agreement, l.split);
}
