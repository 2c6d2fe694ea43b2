/*
 * Turns what an entity knows of figures and agreements into three lists: actors, plots and
 * organizations. Known figures become actor rows first, then each known agreement becomes a plot
 * and may mark its parties as leading or led. Those roles, written back into the entity's record,
 * decide who heads an organization, whose tree is then grown level by level through the
 * agreements. The lists own their rows, and the rows refer to one another by plain pointers, so
 * the three are built in this order and cleared together.
 */
#include "keepstead/intrigue_intelligence.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/name_vocab.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/entity_intelligence.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/identity.h"
#include "history/known_figure.h"
#include "history/language.h"
#include "history/link_phrases.h"
#include "history/name.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Agreement detail kinds the conspiracies are made of.
enum : int32_t {
    INTEL_TERM_CORRUPTION = 5,
    INTEL_TERM_ARTIFACT_THEFT = 6,
    INTEL_TERM_PROMISE_OF_POSITION = 7,
    INTEL_TERM_ASSASSINATION = 8,
    INTEL_TERM_ABDUCTION = 9,
    INTEL_TERM_SABOTAGE = 10,
    INTEL_TERM_FOILED_CONSPIRACY = 11,
    INTEL_TERM_INFILTRATION = 13,
    INTEL_TERM_FRAMING = 14,
    INTEL_TERM_WAR_STARTING = 15,
};

std::string intel_lowered(std::string text)
{
    string_to_lower(text);
    return text;
}

// Before the first entry whose lower-cased name is greater; equal names keep
// their arrival order.
template <class Row, class Name>
Row &intel_insert_by_name(std::vector<std::unique_ptr<Row>> &list, std::unique_ptr<Row> row, Name name)
{
    const std::string key = intel_lowered(name(*row));
    auto at = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Row> &r) { return intel_lowered(name(*r)) > key; });
    // Shifting the list moves only the owning pointers, so references to rows handed out earlier
    // stay good as more are inserted.
    return **list.insert(at, std::move(row));
}

// A term without a payload or with too few values reads as -1, the same as an unset id, so callers
// have one case to test.
int32_t intel_value(const agreement_detailst &term, size_t i)
{
    return term.payload && i < term.payload->values.size() ? term.payload->values[i] : -1;
}

// The shared empty list lets a reference be returned even when the term holds none; only the first
// list of a payload is read.
const std::vector<int32_t> &intel_list(const agreement_detailst &term)
{
    static const std::vector<int32_t> none;
    return term.payload && !term.payload->lists.empty() ? term.payload->lists[0] : none;
}

// The parties of an agreement's terms by the part they play.
struct intel_party_groupsst {
    std::vector<int32_t> leaders, middlemen, followers;
};

void intel_add_party(std::vector<int32_t> &group, int32_t id)
{
    if (id != -1) group.push_back(id);
}

// Reads each term's parties by the place its kind gives them, over all the terms of the agreement.
// Nothing is merged: a party may appear twice in a group or stand in several, and the code that
// uses the groups has to cope.
intel_party_groupsst intel_group_parties(const agreementst &agreement)
{
    intel_party_groupsst g;
    for (const agreement_detailst *term : agreement.details) {
        if (!term) continue;
        const auto v = [&](size_t i) { return intel_value(*term, i); };
        switch (term->type) {
        case INTEL_TERM_CORRUPTION:
            intel_add_party(g.leaders, v(2));
            intel_add_party(g.middlemen, v(3));
            intel_add_party(g.followers, v(1));
            break;
        case INTEL_TERM_ARTIFACT_THEFT:
        case INTEL_TERM_ASSASSINATION:
        case INTEL_TERM_ABDUCTION:
        case INTEL_TERM_SABOTAGE:
            intel_add_party(g.leaders, v(1));
            intel_add_party(g.middlemen, v(2));
            intel_add_party(g.followers, v(0));
            break;
        case INTEL_TERM_PROMISE_OF_POSITION:
            intel_add_party(g.leaders, v(3));
            for (int32_t id : intel_list(*term)) intel_add_party(g.middlemen, id);
            for (size_t i : {2, 1, 0}) intel_add_party(g.followers, v(i));
            break;
        // No one leads a foiled conspiracy, so an agreement of such terms alone is listed as a
        // plot but gives no roles and no organization.
        case INTEL_TERM_FOILED_CONSPIRACY:
            for (int32_t id : intel_list(*term)) intel_add_party(g.followers, id);
            break;
        case INTEL_TERM_INFILTRATION:
        case INTEL_TERM_WAR_STARTING:
            intel_add_party(g.leaders, v(1));
            intel_add_party(g.followers, v(0));
            break;
        case INTEL_TERM_FRAMING:
            intel_add_party(g.leaders, v(1));
            // One who frames on its own account holds both places and counts as leader only, which
            // leaves the follower group without it.
            if (v(0) != v(1)) intel_add_party(g.followers, v(0));
            break;
        default:
            break;
        }
    }
    return g;
}

const agreement_partyst *intel_party(const agreementst &agreement, int32_t id)
{
    for (const agreement_partyst *p : agreement.parties)
        if (p && p->id == id) return p;
    return nullptr;
}

// The figures of the parties, in order.
std::vector<int32_t> intel_figures(const agreementst &agreement, const std::vector<int32_t> &parties)
{
    std::vector<int32_t> figures;
    for (int32_t id : parties)
        if (const agreement_partyst *p = intel_party(agreement, id))
            figures.insert(figures.end(), p->figure_ids.begin(), p->figure_ids.end());
    return figures;
}

void intel_append_figure(std::string &out, int32_t figure_id)
{
    const history_text_contextst fresh;
    append_figure_name(out, figure_id, fresh, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
}

// Goes from the entity to the assignment and on to the position it fills. A failure at any step
// returns an empty title with resolved false, by which the caller knows to leave out the office
// and the word of.
std::string intel_position_title(int32_t entity_id, int32_t assignment_id, bool &resolved)
{
    resolved = false;
    const historical_entityst *entity = find_in_id_vector_or_null(world.entities, entity_id);
    if (!entity) return {};
    const entity_position_assignmentst *seat =
        find_in_id_vector_or_null(entity->positions.assignments, assignment_id);
    const entity_positionst *position =
        seat ? find_in_id_vector_or_null(entity->positions.own, seat->position_id) : nullptr;
    if (!position) return {};
    resolved = true;
    std::string title = position->get_title(255, false, false);
    capitalize_string_words(title);
    return title;
}

std::string intel_plot_title(const agreementst &agreement)
{
    // Only the first term names the plot, even when the agreement has more.
    if (agreement.details.empty() || !agreement.details[0]) return "A plot";
    const agreement_detailst &term = *agreement.details[0];
    const auto v = [&](size_t i) { return intel_value(term, i); };
    const std::string agreed = ", agreed in " + std::to_string(term.start_year);
    std::string t;
    switch (term.type) {
    case INTEL_TERM_CORRUPTION:
        t = "Corrupt";
        // Both the entity and the assignment must be set. With both found the title reads like
        // Corrupt Treasurer of the entity, agreed in 205; if the office cannot be found, only the
        // entity is named, and with either id unset just Corrupt, agreed in 205.
        if (v(5) != -1 && v(4) != -1) {
            bool resolved = false;
            const std::string title = intel_position_title(v(4), v(5), resolved);
            if (resolved) t += " " + title + " of";
            t += " ";
            append_entity_name(t, v(4), 0);
        }
        return t + agreed;
    case INTEL_TERM_ARTIFACT_THEFT:
        t = "Steal";
        if (v(3) != -1) {
            t += " ";
            append_artifact_name(t, v(3), 0);
        }
        return t + agreed;
    case INTEL_TERM_PROMISE_OF_POSITION:
        t = "Provide Position";
        if (v(4) != -1) {
            t += " in ";
            append_entity_name(t, v(4), 0);
        }
        return t + agreed;
    case INTEL_TERM_ASSASSINATION:
    case INTEL_TERM_ABDUCTION:
        t = term.type == INTEL_TERM_ASSASSINATION ? "Assassinate" : "Abduct";
        if (v(3) != -1) {
            t += " ";
            intel_append_figure(t, v(3));
        }
        return t + agreed;
    case INTEL_TERM_SABOTAGE:
        t = "Sabotage";
        // An entity as target takes precedence; the figure is named only when there is none.
        if (v(4) != -1) {
            t += " ";
            append_entity_name(t, v(4), 0);
        } else if (v(3) != -1) {
            t += " ";
            intel_append_figure(t, v(3));
        }
        return t + agreed;
    case INTEL_TERM_FOILED_CONSPIRACY: {
        const int32_t code = intel_value(term, 0);
        // Value 0 selects the wording, and the year follows without the word agreed: code 2 in
        // year 205 gives Attempted Espionage in 205. A code other than 0, 2 and 3 gives A plot in
        // 205, where an unlisted kind has no year at all.
        t = code == 0 ? "Attempted Bribery" : code == 2 ? "Attempted Espionage" : code == 3 ? "Attempted Embezzlement"
                                                                                            : "A plot";
        return t + " in " + std::to_string(term.start_year);
    }
    case INTEL_TERM_INFILTRATION:
        t = "Infiltrate";
        if (v(2) != -1) {
            t += " ";
            append_entity_name(t, v(2), 0);
        }
        return t + agreed;
    case INTEL_TERM_FRAMING:
        t = "Frame";
        if (v(2) != -1) {
            t += " ";
            intel_append_figure(t, v(2));
        }
        return t + agreed;
    case INTEL_TERM_WAR_STARTING:
        t = "Start War";
        if (v(2) != -1 && v(3) != -1) {
            t += " between ";
            append_entity_name(t, v(2), 0);
            t += " and ";
            append_entity_name(t, v(3), 0);
        }
        return t + agreed;
    default:
        return "A plot";
    }
}

// The name an actor is shown under, and the name record behind it.
void intel_shown_name(const history_figurest &figure, const known_figurest &known, intel_actor_rowst &row)
{
    // The figure's own name is shown only once the true name is known; until then the first known
    // identity serves. Nameless means the one to be shown has no name to give, Unidentified that
    // no identity is known. In both cases shown_name stays null.
    if (known.knowledge & KNOWN_FIGURE_TRUE_NAME) {
        if (figure.name.has_name) {
            figure.name.get_translated_name(row.display_name, true, false);
            row.shown_name = &figure.name;
        } else {
            row.display_name = "Nameless";
        }
        return;
    }
    if (known.identity_ids.empty()) {
        row.display_name = "Unidentified";
        return;
    }
    const identityst *identity = find_identity(known.identity_ids[0]);
    if (identity && identity->name.has_name) {
        identity->name.get_translated_name(row.display_name, true, false);
        row.shown_identity = identity;
        row.shown_name = &identity->name;
    } else {
        row.display_name = "Nameless";
    }
}

std::string intel_initials(const intel_actor_rowst &row)
{
    std::string out;
    if (row.shown_name) {
        const namest &name = *row.shown_name;
        if (!name.firstname.empty()) out += name.firstname[0];
        std::string compound;
        for (int32_t slot : {NAME_WORD_SLOT_FRONT_COMPOUND, NAME_WORD_SLOT_REAR_COMPOUND})
            if (name.words[slot] != -1) compound += world.language.word_form_text(name.words[slot], name.word_forms[slot]);
        if (!compound.empty()) {
            // First name adil with compound stonehall gives a and s with a space between,
            // capitalised at the end; without a first name there is no space.
            if (!out.empty()) out += ' ';
            out += compound[0];
        }
    } else {
        out = row.display_name.substr(0, 3);
    }
    capitalize_string_words(out);
    return out;
}

std::string intel_fitted(const std::string &text, int32_t width)
{
    // A width of 0 or less means no limit. The cut counts bytes: Stonehall at width 5 becomes
    // Stone.
    return width > 0 && int32_t(text.size()) > width ? text.substr(0, size_t(width)) : text;
}

// The tag and colour of a child taken from an agreement's followers.
void intel_follower_tag(const agreementst &agreement, intel_org_nodest &node)
{
    const int32_t kind = agreement.details.empty() || !agreement.details[0] ? -1 : agreement.details[0]->type;
    struct tagst {
        const char *tag;
        int32_t colour;
        bool bright;
    };
    // Kept for kinds without a case below, such as infiltration, and for an agreement with no
    // first term.
    tagst t{"Membr", 6, true};
    switch (kind) {
    case INTEL_TERM_CORRUPTION:
    case INTEL_TERM_WAR_STARTING: t = {"Asset", 3, true}; break;
    case INTEL_TERM_ARTIFACT_THEFT: t = {"Thief", 7, true}; break;
    case INTEL_TERM_PROMISE_OF_POSITION:
    case INTEL_TERM_FOILED_CONSPIRACY: t = {"Crrpt", 3, false}; break;
    case INTEL_TERM_ASSASSINATION: t = {"Assas", 5, false}; break;
    case INTEL_TERM_ABDUCTION: t = {"Snatc", 1, true}; break;
    case INTEL_TERM_SABOTAGE: t = {"Sabtr", 7, true}; break;
    case INTEL_TERM_FRAMING: t = {"Framr", 7, true}; break;
    default: break;
    }
    node.tag = t.tag;
    node.colour = t.colour;
    node.bright = t.bright;
}

void intel_finish_node(intel_org_nodest &node)
{
    // The node's row must be set before this, and the row's name already settled, since the
    // initials are taken from it.
    node.initials = intel_initials(*node.row);
    node.death_mark = node.row->figure && node.row->figure->died_year != -1 ? "RIP" : "";
}

bool intel_contains(const std::vector<int32_t> &list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void intel_listsst::clear()
{
    organizations.clear();
    plots.clear();
    actors.clear();
}

intel_actor_rowst &intel_listsst::add_actor(std::unique_ptr<intel_actor_rowst> row)
{
    // The row is placed by its name at this moment, so the name must be final before the row is
    // added; a later change would not move it.
    return intel_insert_by_name(actors, std::move(row), [](const intel_actor_rowst &r) { return r.display_name; });
}

intel_plot_rowst &intel_listsst::add_plot(std::unique_ptr<intel_plot_rowst> row)
{
    return intel_insert_by_name(plots, std::move(row), [](const intel_plot_rowst &r) { return r.title; });
}

intel_organizationst &intel_listsst::add_organization(std::unique_ptr<intel_organizationst> organization)
{
    return intel_insert_by_name(organizations, std::move(organization), [](const intel_organizationst &o) { return o.name; });
}

void build_intrigue_intelligence_lists(entity_intelligencest &knowledge, intel_listsst &lists, bool adventure_log,
                                       int32_t label_width)
{
    lists.clear();
    std::vector<intel_actor_rowst *> row_of_figure;  // parallel to the known figures
    for (known_figurest *known : knowledge.known_figures) {
        // Roles are worked out afresh on each build; left in place, those of an earlier build
        // would mix with the new ones, since marking only adds.
        known->roles = 0;
        const history_figurest *figure = world.history.find_figure(known->id);
        if (!figure) {
            // The gap is kept so that both lists share the same index when the plots are marked.
            row_of_figure.push_back(nullptr);
            continue;
        }
        auto row = std::make_unique<intel_actor_rowst>();
        row->figure = figure;
        intel_shown_name(*figure, *known, *row);
        row->identity_ids = known->identity_ids;
        row_of_figure.push_back(&lists.add_actor(std::move(row)));
    }
    const auto known_index = [&](int32_t figure_id) -> int32_t {
        return id_vector_search(knowledge.known_figures, figure_id);
    };

    std::vector<const agreementst *> agreements;
    for (int32_t id : knowledge.known_agreement_ids) {
        const agreementst *agreement = find_in_id_vector_or_null(world.agreements, id);
        if (!agreement) continue;
        agreements.push_back(agreement);
        auto made = std::make_unique<intel_plot_rowst>();
        made->title = intel_plot_title(*agreement);
        made->agreement = agreement;
        intel_plot_rowst &plot = lists.add_plot(std::move(made));
        const intel_party_groupsst g = intel_group_parties(*agreement);
        // The last leader party with a known figure names the leader; else
        // the middlemen the same way.
        for (const std::vector<int32_t> *group : {&g.leaders, &g.middlemen}) {
            for (int32_t party_id : *group)
                if (const agreement_partyst *p = intel_party(*agreement, party_id))
                    for (int32_t f : p->figure_ids)
                        if (known_index(f) >= 0) {
                            plot.leader_hfid = f;
                            // Ends only the walk over this party's figures, so a later party may
                            // still replace the leader: with known figures in the first and third
                            // parties, the third party's first known one is kept.
                            break;
                        }
            if (plot.leader_hfid != -1) break;
        }
        // The plot is already listed; roles need someone below and someone above, so a plot
        // lacking either adds none.
        if (g.followers.empty() || (g.leaders.empty() && g.middlemen.empty())) continue;
        bool leader_known = false;
        for (int32_t f : intel_figures(*agreement, g.leaders))
            if (known_index(f) >= 0) leader_known = true;
        const auto mark = [&](const std::vector<int32_t> &parties, int32_t role) {
            for (int32_t f : intel_figures(*agreement, parties)) {
                const int32_t i = known_index(f);
                if (i < 0) continue;
                // Roles add up over the agreements, so one who leads here and is led elsewhere
                // ends with both.
                knowledge.known_figures[size_t(i)]->roles |= role;
                // The row is null for a figure the history does not hold. A figure in several
                // parties gets the plot once.
                if (intel_actor_rowst *row = row_of_figure[size_t(i)])
                    if (std::find(row->plots.begin(), row->plots.end(), &plot) == row->plots.end())
                        row->plots.push_back(&plot);
            }
        };
        mark(g.leaders, KNOWN_FIGURE_LEADS);
        // A middleman is led when a leader is known; with none known, it is the highest figure in
        // sight and can head an organization itself.
        mark(g.middlemen, leader_known ? KNOWN_FIGURE_LED : KNOWN_FIGURE_LEADS);
        mark(g.followers, KNOWN_FIGURE_LED);
    }

    int32_t index = 0;
    const std::vector<intel_actor_rowst *> actors = [&] {
        std::vector<intel_actor_rowst *> rows;
        for (const auto &row : lists.actors) rows.push_back(row.get());
        return rows;
    }();
    for (intel_actor_rowst *leader : actors) {
        const int32_t ki = known_index(leader->figure->global_id);
        if (ki < 0) continue;
        const int32_t roles = knowledge.known_figures[size_t(ki)]->roles;
        // Only those who lead somewhere and are led nowhere head an organization; one with both
        // roles can appear under someone else.
        if (!(roles & KNOWN_FIGURE_LEADS) || (roles & KNOWN_FIGURE_LED)) continue;
        // The mark is wiped for each organization: a figure stands at most once within one, yet
        // may appear in several.
        for (intel_actor_rowst *row : actors) row->flags &= ~INTEL_ACTOR_PLACED;
        leader->flags |= INTEL_ACTOR_PLACED;
        auto made = std::make_unique<intel_organizationst>();
        made->name = leader->display_name;
        made->leader_row = leader;
        intel_organizationst &org = lists.add_organization(std::move(made));
        if (!leader->organization) leader->organization = &org;
        leader->organizations.push_back(&org);
        leader->organization_label = intel_fitted(org.name, label_width);

        auto top = std::make_unique<intel_org_nodest>();
        top->row = leader;
        top->tag = "Boss";
        top->colour = 5;
        top->bright = true;
        top->level = 1;
        top->index = 0;
        intel_finish_node(*top);
        std::vector<intel_org_nodest *> level_nodes = {top.get()};
        org.nodes.push_back(std::move(top));
        // Goes down one level at a time until a level adds no one. Each actor is placed once at
        // most, so agreements that lead back to the same figures cannot keep it going.
        for (int32_t level = 1; !level_nodes.empty(); ++level) {
            std::vector<std::unique_ptr<intel_org_nodest>> added;
            for (intel_org_nodest *node : level_nodes) {
                const int32_t figure_id = node->row->figure->global_id;
                for (const agreementst *agreement : agreements) {
                    if (agreement->details.empty()) continue;
                    const intel_party_groupsst g = intel_group_parties(*agreement);
                    const bool leads = intel_contains(intel_figures(*agreement, g.leaders), figure_id);
                    const bool between = intel_contains(intel_figures(*agreement, g.middlemen), figure_id);
                    const std::vector<int32_t> *children = nullptr;
                    // Middlemen stand between leader and followers: with any in the agreement, the
                    // followers are reached from the middlemen on the next level. Someone who is
                    // both leader and middleman is treated as the leader.
                    if (leads) children = !g.middlemen.empty() ? &g.middlemen : &g.followers;
                    else if (between) children = &g.followers;
                    if (!children) continue;
                    const std::vector<int32_t> child_figures = intel_figures(*agreement, *children);
                    for (intel_actor_rowst *row : actors) {
                        if ((row->flags & INTEL_ACTOR_PLACED) || !intel_contains(child_figures, row->figure->global_id))
                            continue;
                        auto child = std::make_unique<intel_org_nodest>();
                        child->row = row;
                        child->parent = node;
                        child->level = level + 1;
                        child->index = index++;
                        if (children == &g.followers) {
                            intel_follower_tag(*agreement, *child);
                        } else {
                            child->tag = "Membr";
                            child->colour = 6;
                            child->bright = true;
                        }
                        intel_finish_node(*child);
                        // Marked at once, so another agreement or another node on this level
                        // cannot place the same actor again.
                        row->flags |= INTEL_ACTOR_PLACED;
                        if (!row->organization) row->organization = &org;
                        row->organizations.push_back(&org);
                        if (row->organization_label.empty()) row->organization_label = intel_fitted(org.name, label_width);
                        added.push_back(std::move(child));
                    }
                }
            }
            level_nodes.clear();
            // Added only after the whole level is walked, which puts every parent before its
            // children in the organization's nodes.
            for (auto &child : added) {
                level_nodes.push_back(child.get());
                org.nodes.push_back(std::move(child));
            }
        }
    }

    // Left until the end, since the row pointers used above would dangle if rows went sooner. The
    // rows dropped are in no organization, so no node refers to them.
    if (adventure_log)
        std::erase_if(lists.actors, [](const std::unique_ptr<intel_actor_rowst> &row) { return row->organizations.empty(); });
}
