// The thin layer between a unit and its historical figure: questions about
// the figure's links answered with neutral values for a unit without one,
// and link changes that first forget the unit's cached pair judgements.

#include <algorithm>

#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "defs/personality_vocab.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"


// Sets the unit's row and its column back to -1, so that judgements with the unit on either side
// of the pair are dropped. A unit without a slot has nothing to clear.
void unitst::clear_pair_cache_entries()
{
    if (pair_cache_slot < 0 || pair_cache_slot >= UNIT_PAIR_SLOTS) return;
    unit_pair_cachest &cache = world.unit_pair_cache;
    for (int32_t i = 0; i < UNIT_PAIR_SLOTS; ++i) {
        cache.cells[pair_cache_slot][i] = -1;
        cache.cells[i][pair_cache_slot] = -1;
    }
}

history_figurest *unitst::get_historical_figure() const
{
    if (hist_figure_id == -1) return nullptr;
    // The const_cast hands the lookup a writable index hint, so a const question may still change
    // that one member.
    return world.history.find_figure(hist_figure_id, const_cast<unitst *>(this)->hist_figure_index_hint);
}

int32_t unitst::figure_has_entity_link(int16_t kind, int32_t entity) const
{
    const history_figurest *figure = get_historical_figure();
    return figure ? figure->get_entity_link_strength((histfig_entity_link_type)kind, entity) : 0;
}

int32_t unitst::get_figure_hf_link_strength(int16_t kind, int32_t figure_id) const
{
    const history_figurest *figure = get_historical_figure();
    return figure ? figure->get_hf_link_strength((histfig_hf_link_type)kind, figure_id) : 0;
}

void unitst::add_figure_entity_link(int16_t kind, int32_t entity, int16_t strength)
{
    // Cleared ahead of the figure lookup, so the cached judgements go even when there turns out to
    // be no figure to link.
    clear_pair_cache_entries();
    if (history_figurest *figure = get_historical_figure())
        figure->add_entity_link((histfig_entity_link_type)kind, entity, strength);
}

void unitst::make_full_member(int32_t entity)
{
    // A strength of -20 ends at 80, one of 35 ends at 100, and a missing link is made at 100.
    clear_pair_cache_entries();
    history_figurest *figure = get_historical_figure();
    if (!figure) return;
    histfig_entity_linkst *link = figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity);
    if (!link) {
        figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, entity, 100);
        return;
    }
    // A link at or below nothing gains a full membership's worth; any other
    // becomes full.
    if (link->link_strength <= 0) link->link_strength = (int16_t)(link->link_strength + 100);
    else link->link_strength = 100;
}

void unitst::remove_figure_entity_links(int32_t entity)
{
    history_figurest *figure = get_historical_figure();
    if (!figure) return;
    // Runs from the back, so that erasing entry i leaves the indexes still to be visited as they
    // were.
    for (size_t i = figure->entity_links.size(); i-- > 0;) {
        if (figure->entity_links[i]->entity_id != entity) continue;
        delete figure->entity_links[i];
        figure->entity_links.erase(figure->entity_links.begin() + (std::ptrdiff_t)i);
    }
}

// With amount 10 and limit 50, a link at 30 goes to 40, one at 45 stops at 50, and one at 70 stays
// at 70. The limit bears on a link that exists; a new one starts at the amount itself.
void unitst::strengthen_figure_hf_link(int16_t kind, int32_t figure_id, int32_t amount, int32_t limit)
{
    clear_pair_cache_entries();
    history_figurest *figure = get_historical_figure();
    if (!figure) return;
    histfig_hf_linkst *link = figure->find_hf_link((histfig_hf_link_type)kind, figure_id);
    if (!link) {
        figure->add_hf_link((histfig_hf_link_type)kind, figure_id, (int16_t)std::clamp(amount, -32768, 32767));
        return;
    }
    int32_t s = link->link_strength;
    if (s + amount <= limit) s += amount;
    else if (s < limit) s = limit;
    link->link_strength = (int16_t)std::min(s, 100);
}

void unitst::remove_figure_hf_links(int16_t kind, int32_t figure_id)
{
    clear_pair_cache_entries();
    if (history_figurest *figure = get_historical_figure()) figure->remove_hf_links(kind, figure_id);
}

void unitst::note_deity_need(int32_t deity, int32_t strength)
{
    const int32_t severity = prayer_need_severity(strength);
    // The need is raised on the current soul, so a unit without one is passed over, as is a
    // strength whose severity comes out as 0.
    if (!current_soul || severity == 0) return;
    personalityst &p = current_soul->personality;
    p.raise_need(NEED_PRAY_TO_HF, deity, severity);
    // The needs have just changed, so the mark that the focus is up to date has to go.
    p.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
}

void unitst::add_figure_hf_link(int16_t kind, int32_t figure_id, int16_t strength)
{
    clear_pair_cache_entries();
    history_figurest *figure = get_historical_figure();
    if (!figure) return;
    // Comes after the figure test: a unit that cannot hold the link gets no need to pray from it
    // either.
    if (kind == HISTFIG_HF_LINK_DEITY) note_deity_need(figure_id, strength);
    figure->add_hf_link((histfig_hf_link_type)kind, figure_id, strength);
}

bool unitst::is_site_group_member() const
{
    if ((flags1 & UNIT_FLAGS1_INACTIVE) || !is_player_civ_member()) return false;
    if (profession == PROFESSION_CHILD || profession == PROFESSION_BABY || mood != -1 || undead_info) return false;
    if (!has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
    // The group id is tested first so that -1, meaning no group, is not looked up as an entity. A
    // strength of 0 counts as no membership, the same answer a unit without a figure gets.
    return plotinfo.group_id != -1 && figure_has_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) != 0;
}
