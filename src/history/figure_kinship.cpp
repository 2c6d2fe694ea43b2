// Kinship between figures, derived on demand from their mother, father,
// spouse and child links and those of their parents; nothing is cached.
#include <algorithm>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Each code says what the other figure is to this one. 5, 42 and 63 are the general answers for
// spouse, child and sibling, which get_kinship narrows further; 42 is also the code get_relatives
// gives a later child of neither gender.
constexpr int32_t KIN_MOTHER = 0, KIN_FATHER = 1, KIN_SPOUSE = 5, KIN_CHILD = 42, KIN_PATERNAL_GRANDMOTHER = 45,
                  KIN_PATERNAL_GRANDFATHER = 46, KIN_MATERNAL_GRANDMOTHER = 47, KIN_MATERNAL_GRANDFATHER = 48,
                  KIN_COUSIN = 58, KIN_AUNT = 59, KIN_UNCLE = 60, KIN_NIECE = 61, KIN_NEPHEW = 62, KIN_SIBLING = 63,
                  KIN_GRANDCHILD = 64, KIN_HALF_SIBLING = 71;
// Two parents with a mother and a father each; collect drops what extra parent links would add
// beyond that.
constexpr size_t MAX_GRANDPARENTS = 4;

// An id of -1 stands for no figure and is answered without a lookup, so callers can pass an unset
// id and test only the result for null.
const history_figurest *figure_of(int32_t id) { return id == -1 ? nullptr : world.history.find_figure(id); }

// The targets of the figure's mother and father links (the last of each kind).
void parents_of(const history_figurest &f, int32_t &mother, int32_t &father)
{
    mother = father = -1;
    for (const histfig_hf_linkst *link : f.histfig_links) {
        // A link whose target cannot be found is passed over, so it cannot replace an earlier one
        // of its kind that can.
        if (!link || !figure_of(link->target_hf)) continue;
        if (link->get_type() == HISTFIG_HF_LINK_MOTHER) mother = link->target_hf;
        else if (link->get_type() == HISTFIG_HF_LINK_FATHER) father = link->target_hf;
    }
}

bool has_child_link(const history_figurest *f, int32_t child)
{
    // An unknown parent counts as having no such child; get_kinship_code relies on this when it
    // asks about a father that may be null.
    if (!f) return false;
    for (const histfig_hf_linkst *link : f->histfig_links)
        if (link && link->get_type() == HISTFIG_HF_LINK_CHILD && link->target_hf == child) return true;
    return false;
}

void collect(std::vector<int32_t> &into, int32_t id)
{
    // Grandparents beyond the fourth are ignored without a sign to the caller, so a match through
    // a fifth is not seen.
    if (id != -1 && into.size() < MAX_GRANDPARENTS) into.push_back(id);
}

bool contains(const std::vector<int32_t> &ids, int32_t id)
{
    // The -1 test keeps two unset ids from counting as the same relative, since the in-law list
    // may hold -1 for a spouse's unknown parent.
    return id != -1 && std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Works from the nearest tie outwards, and the first match wins: the figure's own links, then its
// mother's, then its father's, and only then the other figure's links. The order is part of the
// result, as one figure can be kin in several ways: a spouse who is also a cousin yields 5, not
// 58. The answer is -1 for the figure itself, for no kinship found, and for an id that neither
// matches a link nor can be found.
int32_t history_figurest::get_kinship_code(int32_t other_id) const
{
    if (other_id == global_id) return -1;
    int32_t my_mother = -1, my_father = -1;
    for (const histfig_hf_linkst *link : histfig_links) {
        if (!link) continue;
        const int32_t target = link->target_hf;
        switch (link->get_type()) {
        case HISTFIG_HF_LINK_MOTHER:
            // Compared before the lookup, so a direct link gives its code even when the target
            // cannot be found. Otherwise the last mother link that resolves is kept for the later
            // steps.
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
    // The mother's links are read before the father's, so a grandparent on both sides gets the
    // maternal code. The loop gathers her parents for the aunt, uncle and cousin tests further
    // down.
    if (mother)
        for (const histfig_hf_linkst *link : mother->histfig_links) {
            if (!link || !figure_of(link->target_hf)) continue;
            const histfig_hf_link_type kind = link->get_type();
            if (kind == HISTFIG_HF_LINK_MOTHER || kind == HISTFIG_HF_LINK_FATHER) {
                if (link->target_hf == other_id)
                    return kind == HISTFIG_HF_LINK_MOTHER ? KIN_MATERNAL_GRANDMOTHER : KIN_MATERNAL_GRANDFATHER;
                collect(my_grandparents, link->target_hf);
            } else if (kind == HISTFIG_HF_LINK_CHILD && link->target_hf == other_id) {
                // The mother is shared already, so the father's child links decide between full
                // and half. With no known father the answer is half sibling.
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
                // A child the known mother also has was returned in the loop above, so here only
                // the father is shared, or the mother is unknown.
                return KIN_HALF_SIBLING;
            }
        }

    // The steps below need the other figure's own links, while those above need only its id.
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
                // Assigned, not appended: with several spouses only the parents of the last one
                // found are kept. Either may be -1.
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
                // This figure is a parent of the other's parent. The test sits inside the
                // gathering loop, so it comes before the aunt, niece and cousin tests.
                if (link->target_hf == global_id) return KIN_GRANDCHILD;
                collect(other_grandparents, link->target_hf);
            }
    // Any gender other than 0 takes the uncle or nephew code.
    const bool female = other->gender == 0;
    // An aunt or uncle is a child of one of this figure's grandparents, or is married to one. If
    // figure 10 is a grandparent here and the other's mother is 10, the other is an aunt or uncle;
    // the figure's own parents share that tie but were returned from the direct links.
    for (const int32_t g : my_grandparents)
        if ((other_mother != -1 && g == other_mother) || (other_father != -1 && g == other_father) ||
            contains(in_laws, g))
            return female ? KIN_AUNT : KIN_UNCLE;
    // The same test the other way round: one of this figure's parents is a grandparent of the
    // other. A parent still at -1 matches nothing.
    if (contains(other_grandparents, my_mother) || contains(other_grandparents, my_father))
        return female ? KIN_NIECE : KIN_NEPHEW;
    // Tested last because a shared grandparent is the widest tie looked for.
    for (const int32_t g : my_grandparents)
        if (contains(other_grandparents, g)) return KIN_COUSIN;
    return -1;
}

namespace {

constexpr int16_t KIN_PARENT = 2, KIN_HUSBAND = 3, KIN_WIFE = 4, KIN_GRANDMOTHER = 49, KIN_GRANDFATHER = 50,
                  KIN_GRANDPARENT = 51;

// The figure reached through the first link of that kind, or null.
const history_figurest *first_linked(const history_figurest &f, histfig_hf_link_type kind)
{
    // Stops at the first link of the kind even if its target cannot be found: the result is then
    // null, and later links of that kind are not tried.
    for (const histfig_hf_linkst *link : f.histfig_links)
        if (link && link->get_type() == kind) return figure_of(link->target_hf);
    return nullptr;
}

std::vector<const history_figurest *> children_of(const history_figurest &f)
{
    // Keeps the order of the child links. Eldest, youngest, older and younger are all read from
    // this order, so sorting the result would change the codes.
    std::vector<const history_figurest *> out;
    for (const histfig_hf_linkst *link : f.histfig_links)
        if (link && link->get_type() == HISTFIG_HF_LINK_CHILD)
            if (const history_figurest *child = figure_of(link->target_hf)) out.push_back(child);
    return out;
}

// 0 female, 1 male, 2 neither: the three ways every choice below splits.
int32_t gender_group(const history_figurest &f) { return f.gender == 0 ? 0 : f.gender == 1 ? 1 : 2; }

// Three parallel lists owned by the caller, where one index describes one relative. add and remove
// touch all three together so they stay the same length. The flag is true for parents,
// grandparents, the spouse and children with a code for their place, and false for the rest.
struct relatives_listst {
    std::vector<int32_t> &ids;
    std::vector<int16_t> &codes;
    std::vector<bool> &single;
    void add(const history_figurest &f, int16_t code, bool only)
    {
        ids.push_back(f.global_id);
        codes.push_back(code);
        single.push_back(only);
    }
    // Takes out each entry for the id at or after the given index, leaving those before it alone.
    void remove(int32_t id, size_t from)
    {
        // Walks backwards so that an erase moves only entries already visited. The index is
        // compared before it is lowered, so an empty range ends at once without wrapping below
        // zero.
        for (size_t i = ids.size(); i-- > from;)
            if (ids[i] == id) {
                ids.erase(ids.begin() + std::ptrdiff_t(i));
                codes.erase(codes.begin() + std::ptrdiff_t(i));
                single.erase(single.begin() + std::ptrdiff_t(i));
            }
    }
};

void add_parent(relatives_listst &list, const history_figurest &parent, bool maternal)
{
    const int32_t g = gender_group(parent);
    // The code follows the parent's gender, not the kind of link that led here, so a parent of
    // neither gender is listed as plain parent.
    list.add(parent, int16_t(g == 0 ? KIN_MOTHER : g == 1 ? KIN_FATHER : KIN_PARENT), true);
    for (const histfig_hf_link_type kind : {HISTFIG_HF_LINK_MOTHER, HISTFIG_HF_LINK_FATHER}) {
        const history_figurest *grand = first_linked(parent, kind);
        if (!grand) continue;
        const auto &creatures = world.raws.creatures;
        // The maternal and paternal codes are used only when the grandparent's race has all three
        // flags. A female grandparent on the mother's side then gets 47, otherwise 49; one of
        // neither gender gets 51 in both cases.
        const bool sided = creatures.creature_has_flag(grand->race, CREATURE_RAW_FLAG_MATES_TO_BREED) &&
                           creatures.creature_has_flag(grand->race, CREATURE_RAW_FLAG_HAS_MALE) &&
                           creatures.creature_has_flag(grand->race, CREATURE_RAW_FLAG_HAS_FEMALE);
        const int32_t gg = gender_group(*grand);
        int16_t code = KIN_GRANDPARENT;
        if (gg == 0) code = int16_t(sided ? (maternal ? KIN_MATERNAL_GRANDMOTHER : KIN_PATERNAL_GRANDMOTHER) : KIN_GRANDMOTHER);
        else if (gg == 1) code = int16_t(sided ? (maternal ? KIN_MATERNAL_GRANDFATHER : KIN_PATERNAL_GRANDFATHER) : KIN_GRANDFATHER);
        list.add(*grand, code, true);
    }
}

struct siblingst {
    const history_figurest *figure;
    bool older;
};

// The parent's other children by gender group, each marked older when it
// comes before the figure in the parent's child links.
void siblings_through(const history_figurest *parent, int32_t self, std::vector<siblingst> (&groups)[3])
{
    if (!parent) return;
    // Holds until the figure itself is met. For children 7, 8 and 9 with 8 as the figure, 7 is
    // older and 9 younger. If the parent has no child link to the figure, all its children count
    // as older.
    bool older = true;
    for (const history_figurest *child : children_of(*parent)) {
        if (child->global_id == self) {
            older = false;
            continue;
        }
        groups[gender_group(*child)].push_back({child, older});
    }
}

bool holds(const std::vector<siblingst> &group, const history_figurest *f)
{
    for (const siblingst &s : group)
        if (s.figure == f) return true;
    return false;
}

void add_children_as_nieces(relatives_listst &list, const history_figurest &sibling)
{
    for (const history_figurest *child : children_of(sibling))
        list.add(*child, int16_t(child->gender == 0 ? KIN_NIECE : KIN_NEPHEW), false);
}

// Brothers, sisters and others: full codes then half codes, older first.
constexpr int16_t FULL_OLDER[3] = {53, 52, 54}, FULL_YOUNGER[3] = {56, 55, 57};
// Indexed by gender_group, so place 0 is the sister's code and place 1 the brother's: a full older
// sister is 53, a full older brother 52.
constexpr int16_t HALF_OLDER[3] = {66, 65, 67}, HALF_YOUNGER[3] = {69, 68, 70};

// The grandmother's children other than the two parents: uncles, aunts and
// their first spouses, then all their children as cousins.
void add_aunts_and_uncles(relatives_listst &list, const history_figurest *grandmother, const history_figurest *mother,
                          const history_figurest *father)
{
    if (!grandmother) return;
    std::vector<const history_figurest *> all, groups[3];
    for (const history_figurest *child : children_of(*grandmother)) {
        // Skipping both parents also keeps the figure and its siblings from being listed as
        // cousins through them.
        if (child == mother || child == father) continue;
        all.push_back(child);
        groups[gender_group(*child)].push_back(child);
    }
    // Children of neither gender get no aunt or uncle entry, but they are in the full list, so
    // their children still become cousins.
    for (const int32_t g : {1, 0})
        for (const history_figurest *kin : groups[g]) {
            list.add(*kin, int16_t(g == 0 ? KIN_AUNT : KIN_UNCLE), false);
            if (const history_figurest *spouse = first_linked(*kin, HISTFIG_HF_LINK_SPOUSE))
                list.add(*spouse, int16_t(spouse->gender == 0 ? KIN_AUNT : KIN_UNCLE), false);
        }
    for (const history_figurest *kin : all)
        for (const history_figurest *cousin : children_of(*kin)) list.add(*cousin, KIN_COUSIN, false);
}

} // namespace

// Appends to the caller's lists: parents and grandparents, children, siblings each followed by
// their children, aunts, uncles and cousins, then the spouse. A figure related in two ways can
// appear twice with different codes, so a caller taking the first match, as get_kinship does,
// depends on this order.
void history_figurest::get_relatives(std::vector<int32_t> &ids, std::vector<int16_t> &codes,
                                     std::vector<bool> &single) const
{
    relatives_listst list{ids, codes, single};
    // Entries the lists already held are kept out of the removals at the end.
    const size_t start = ids.size();
    const history_figurest *mother = first_linked(*this, HISTFIG_HF_LINK_MOTHER);
    const history_figurest *father = first_linked(*this, HISTFIG_HF_LINK_FATHER);
    if (mother) add_parent(list, *mother, true);
    if (father) add_parent(list, *father, false);

    std::vector<const history_figurest *> kids[3];
    for (const history_figurest *child : children_of(*this)) kids[gender_group(*child)].push_back(child);
    // Sons, daughters, then the others.
    constexpr int16_t ONLY[3] = {30, 18, 44}, ELDEST[3] = {19, 6, 32}, YOUNGEST[3] = {31, 17, 43},
                      PLAIN[3] = {29, 16, 42};
    for (const int32_t g : {1, 0, 2}) {
        const auto &group = kids[g];
        for (size_t i = 0; i < group.size(); ++i) {
            // The first ten children of a group get codes by place, and the last of several always
            // gets the youngest code. Twelve sons run from 6 up to 15, then 16 for the eleventh
            // and 17 for the twelfth; two sons are 6 and 17. Raising the limit of 9 would run into
            // the plain code.
            if (group.size() == 1) list.add(*group[i], ONLY[g], true);
            else if (i == 0) list.add(*group[i], ELDEST[g], true);
            else if (i + 1 == group.size()) list.add(*group[i], YOUNGEST[g], true);
            else if (i <= 9) list.add(*group[i], int16_t(ELDEST[g] + i), true);
            else list.add(*group[i], PLAIN[g], false);
        }
    }

    // Both parents' lists are filled before either is used, since telling full from half needs the
    // other one.
    std::vector<siblingst> by_mother[3], by_father[3];
    siblings_through(mother, global_id, by_mother);
    siblings_through(father, global_id, by_father);
    if (mother)
        for (const int32_t g : {1, 0, 2})
            for (const siblingst &s : by_mother[g]) {
                const bool full = holds(by_father[g], s.figure);
                list.add(*s.figure, full ? (s.older ? FULL_OLDER[g] : FULL_YOUNGER[g])
                                         : (s.older ? HALF_OLDER[g] : HALF_YOUNGER[g]),
                         false);
                add_children_as_nieces(list, *s.figure);
            }
    if (father)
        for (const int32_t g : {1, 0, 2})
            for (const siblingst &s : by_father[g]) {
                // Already listed in the mother's pass, as a full sibling.
                if (mother && holds(by_mother[g], s.figure)) continue;
                list.add(*s.figure, s.older ? HALF_OLDER[g] : HALF_YOUNGER[g], false);
                add_children_as_nieces(list, *s.figure);
            }

    // Only the grandmothers' child links are followed, so a child linked to a grandfather alone is
    // not listed.
    add_aunts_and_uncles(list, mother ? first_linked(*mother, HISTFIG_HF_LINK_MOTHER) : nullptr, mother, father);
    add_aunts_and_uncles(list, father ? first_linked(*father, HISTFIG_HF_LINK_MOTHER) : nullptr, mother, father);

    if (const history_figurest *spouse = first_linked(*this, HISTFIG_HF_LINK_SPOUSE)) {
        // Drops any earlier entry, such as cousin, so the spouse is listed once and under the
        // marriage code.
        list.remove(spouse->global_id, start);
        const int32_t g = gender_group(*spouse);
        list.add(*spouse, int16_t(g == 0 ? KIN_WIFE : g == 1 ? KIN_HUSBAND : KIN_SPOUSE), true);
    }
    // Comes last so that it covers each route above that may have led back to the figure.
    list.remove(global_id, start);
}

// Narrows the answer of get_kinship_code: a spouse by gender, a child or full sibling by its entry
// in get_relatives. Other codes, half sibling 71 among them, are returned as they are.
int32_t history_figurest::get_kinship(int32_t other_id) const
{
    if (other_id == global_id) return -1;
    const int32_t code = get_kinship_code(other_id);
    if (code == KIN_SPOUSE) {
        const history_figurest *other = figure_of(other_id);
        if (other && other->gender == 0) return KIN_WIFE;
        if (other && other->gender == 1) return KIN_HUSBAND;
        return code;
    }
    if (code != KIN_CHILD && code != KIN_SIBLING) return code;
    std::vector<int32_t> ids;
    std::vector<int16_t> codes;
    std::vector<bool> single;
    get_relatives(ids, codes, single);
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == other_id) return codes[i];
    // Reached when the lists do not hold the figure, as with a child link whose target cannot be
    // found; the general code still stands.
    return code;
}
