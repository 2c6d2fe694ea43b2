#include "history/figure_records.h"

#include <algorithm>

void relationship_slotsst::construct()
{
    entry_count = 0;
    spouse = partner_1 = partner_2 = nullptr;
}

void relationship_slotsst::remove_partner(const history_figurest *figure)
{
    if (partner_2 == figure) {
        partner_2 = nullptr;
    } else if (partner_1 == figure) {
        partner_1 = partner_2;
        partner_2 = nullptr;
    }
}

void delete_figure_body_state(figure_body_statest *record) { delete record; }

void dated_entryst::construct() { id_1 = id_2 = id_3 = year = season_tick = -1; }

link_entryst &get_or_add_link(std::vector<link_entryst *> &list, int32_t entity_id)
{
    auto at = std::lower_bound(list.begin(), list.end(), entity_id,
                               [](const link_entryst *e, int32_t id) { return e->id < id; });
    if (at != list.end() && (*at)->id == entity_id) return **at;
    auto *entry = new link_entryst();
    entry->id = entity_id;
    return **list.insert(at, entry);
}

namespace {

template <class Merge>
void record_keyed_value(std::vector<int32_t> &keys, std::vector<int32_t> &values, int32_t key, int32_t value,
                        Merge merge)
{
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    const size_t index = (size_t)(at - keys.begin());
    if (at != keys.end() && *at == key) {
        if (index < values.size()) values[index] = merge(values[index], value);
        return;
    }
    keys.insert(at, key);
    if (index >= values.size()) values.push_back(value);
    else values.insert(values.begin() + (std::ptrdiff_t)index, value);
}

}  // namespace

void add_or_raise_keyed_value(std::vector<int32_t> &keys, std::vector<int32_t> &values, int32_t key, int32_t value)
{
    record_keyed_value(keys, values, key, value, [](int32_t a, int32_t b) { return std::max(a, b); });
}

void add_to_keyed_value(std::vector<int32_t> &keys, std::vector<int32_t> &values, int32_t key, int32_t value)
{
    record_keyed_value(keys, values, key, value, [](int32_t a, int32_t b) { return a + b; });
}
