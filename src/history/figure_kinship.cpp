// Kinship between figures, derived on demand from their mother, father,
// spouse and child links and those of their parents; nothing is cached.
#include <algorithm>
#include <vector>

#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

constexpr int32_t KIN_MOTHER = 0, KIN_FATHER = 1, KIN_SPOUSE = 5, KIN_CHILD = 42, KIN_PATERNAL_GRANDMOTHER = 45,
                  KIN_PATERNAL_GRANDFATHER = 46, KIN_MATERNAL_GRANDMOTHER = 47, KIN_MATERNAL_GRANDFATHER = 48,
                  KIN_COUSIN = 58, KIN_AUNT = 59, KIN_UNCLE = 60, KIN_NIECE = 61, KIN_NEPHEW = 62, KIN_SIBLING = 63,
                  KIN_GRANDCHILD = 64, KIN_HALF_SIBLING = 71;
constexpr size_t MAX_GRANDPARENTS = 4;

const history_figurest *figure_of(int32_t id) { return id == -1 ? nullptr : world.history.find_figure(id); }

// The targets of the figure's mother and father links (the last of each kind).
void parents_of(const history_figurest &f, int32_t &mother, int32_t &father)
{
    mother = father = -1;
    for (const histfig_hf_linkst *link : f.histfig_links) {
        if (!link || !figure_of(link->target_hf)) continue;
        if (link->get_type() == HISTFIG_HF_LINK_MOTHER) mother = link->target_hf;
        else if (link->get_type() == HISTFIG_HF_LINK_FATHER) father = link->target_hf;
    }
}

bool has_child_link(const history_figurest *f, int32_t child)
{
    if (!f) return false;
    for (const histfig_hf_linkst *link : f->histfig_links)
        if (link && link->get_type() == HISTFIG_HF_LINK_CHILD && link->target_hf == child) return true;
    return false;
}

void collect(std::vector<int32_t> &into, int32_t id)
{
    if (id != -1 && into.size() < MAX_GRANDPARENTS) into.push_back(id);
}

bool contains(const std::vector<int32_t> &ids, int32_t id)
{
    return id != -1 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

int32_t history_figurest::get_kinship_code(int32_t other_id) const
{
    if (other_id == global_id) return -1;
    int32_t my_mother = -1, my_father = -1;
    for (const histfig_hf_linkst *link : histfig_links) {
        if (!link) continue;
        const int32_t target = link->target_hf;
        switch (link->get_type()) {
        case HISTFIG_HF_LINK_MOTHER:
            if (target == other_id) return KIN_MOTHER;
            if (figure_of(target)) my_mother = target;
            break;
        case HISTFIG_HF_LINK_FATHER:
            if (target == other_id) return KIN_FATHER;
            if (figure_of(target)) my_father = target;
            break;
        case HISTFIG_HF_LINK_SPOUSE:
            if (target == other_id) return KIN_SPOUSE;
            break;
        case HISTFIG_HF_LINK_CHILD:
            if (target == other_id) return KIN_CHILD;
            break;
        default: break;
        }
    }
    const history_figurest *mother = figure_of(my_mother), *father = figure_of(my_father);
    std::vector<int32_t> my_grandparents;
    if (mother)
        for (const histfig_hf_linkst *link : mother->histfig_links) {
            if (!link || !figure_of(link->target_hf)) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind == HISTFIG_HF_LINK_MOTHER || kind == HISTFIG_HF_LINK_FATHER) {
                if (link->target_hf == other_id)
                    return kind == HISTFIG_HF_LINK_MOTHER ? KIN_MATERNAL_GRANDMOTHER : KIN_MATERNAL_GRANDFATHER;
                collect(my_grandparents, link->target_hf);
            } else if (kind == HISTFIG_HF_LINK_CHILD && link->target_hf == other_id) {
                return has_child_link(father, other_id) ? KIN_SIBLING : KIN_HALF_SIBLING;
            }
        }
    if (father)
        for (const histfig_hf_linkst *link : father->histfig_links) {
            if (!link || !figure_of(link->target_hf)) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind == HISTFIG_HF_LINK_MOTHER || kind == HISTFIG_HF_LINK_FATHER) {
                if (link->target_hf == other_id)
                    return kind == HISTFIG_HF_LINK_MOTHER ? KIN_PATERNAL_GRANDMOTHER : KIN_PATERNAL_GRANDFATHER;
                collect(my_grandparents, link->target_hf);
            } else if (kind == HISTFIG_HF_LINK_CHILD && link->target_hf == other_id) {
                return KIN_HALF_SIBLING;
            }
        }

    const history_figurest *other = figure_of(other_id);
    if (!other) return -1;
    int32_t other_mother = -1, other_father = -1;
    std::vector<int32_t> in_laws;
    for (const histfig_hf_linkst *link : other->histfig_links) {
        if (!link) continue;
        const histfig_hf_link_type kind = link->get_type();
        if (kind == HISTFIG_HF_LINK_MOTHER) other_mother = link->target_hf;
        else if (kind == HISTFIG_HF_LINK_FATHER) other_father = link->target_hf;
        else if (kind == HISTFIG_HF_LINK_SPOUSE)
            if (const history_figurest *spouse = figure_of(link->target_hf)) {
                int32_t m = -1, f = -1;
                parents_of(*spouse, m, f);
                in_laws = {m, f};
            }
    }
    std::vector<int32_t> other_grandparents;
    for (const int32_t parent : {other_mother, other_father})
        if (const history_figurest *p = figure_of(parent))
            for (const histfig_hf_linkst *link : p->histfig_links) {
                if (!link) continue;
                const histfig_hf_link_type kind = link->get_type();
                if (kind != HISTFIG_HF_LINK_MOTHER && kind != HISTFIG_HF_LINK_FATHER) continue;
                if (link->target_hf == global_id) return KIN_GRANDCHILD;
                collect(other_grandparents, link->target_hf);
            }
    const bool female = other->gender == 0;
    for (const int32_t g : my_grandparents)
        if ((other_mother != -1 && g == other_mother) || (other_father != -1 && g == other_father) ||
            contains(in_laws, g))
            return female ? KIN_AUNT : KIN_UNCLE;
    if (contains(other_grandparents, my_mother) || contains(other_grandparents, my_father))
        return female ? KIN_NIECE : KIN_NEPHEW;
    for (const int32_t g : my_grandparents)
        if (contains(other_grandparents, g)) return KIN_COUSIN;
    return -1;
}
