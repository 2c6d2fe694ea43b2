// The three choosers of the work order conditions page: the item kind, the
// material and the properties of a stock condition, with their entries
// built when a chooser opens, sorted by name, and the clicks that apply an
// entry to the condition.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <numeric>
#include <string>

#include "core/enabler.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "defs/creature_raw.h"
#include "keepstead/info_window_lists.h"
#include "keepstead/info_window_state.h"
#include "keepstead/sheet_elements.h"
#include "keepstead/work_order.h"
#include "objects/item_type_name.h"
#include "objects/job_item.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/scrollbar.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t CUSTOM_REACTION_JOB = 209;

std::string lower(std::string text)
{
    for (char &c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

// The state a material has at room temperature: gas, liquid or solid.
int16_t room_state(const materialst &m)
{
    if (m.temp_boiling_point != TEMPERATURE_NONE && m.temp_boiling_point <= 10015) return 2;
    if (m.temp_melting_point != TEMPERATURE_NONE && m.temp_melting_point <= 10015) return 1;
    return 0;
}

// The order of a sort by name: the entries' positions, "any" kept first.
std::vector<size_t> order_by_name(const std::vector<std::string> &names)
{
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    return order;
}

// Which flag bits the property chooser offers, word by word.
const int32_t PROPERTY_BITS_1[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 20, 14, 15, 16, 17, 19, 21, 22, 23, 24, 31, 25, 26, 27, 28, 29};
const int32_t PROPERTY_BITS_2[] = {0, 1, 19, 4, 2, 10, 9, 3, 5, 7, 8, 6, 11, 14, 15, 31, 16, 17, 30, 18, 20, 21, 22, 24, 26, 27, 28, 29};
const int32_t PROPERTY_BITS_3[] = {0, 11, 2, 7, 3, 6, 8, 9, 12};

// The description of a criteria holding only the entry's selector.
std::string describe_trait(const work_order_condition_traitst &t)
{
    item_match_criteriast c;
    switch (t.word) {
    case 1: c.flags1 = t.mask; break;
    case 2: c.flags2 = t.mask, c.use_flags2 = true; break;
    case 3: c.flags3 = t.mask, c.use_flags3 = true; break;
    default: break;
    }
    c.reaction_class = t.reaction_class;
    c.use_reaction_class = !t.reaction_class.empty();
    c.has_material_reaction_product = t.reaction_product;
    c.use_reaction_product = !t.reaction_product.empty();
    c.metal_ore = t.metal_ore;
    c.use_metal_ore = t.metal_ore != -1;
    if (t.reaction_id != -1) {
        c.reaction_id = t.reaction_id;
        c.contains = {t.reagent};
        c.use_contains = true;
    }
    c.has_tool_use = t.tool_use;
    c.color = t.dye_color;
    std::string text;
    describe_job_item(c, text, 1);
    return text;
}

bool trait_set(const work_order_condition_traitst &t, const work_order_item_conditionst &c)
{
    const uint32_t words[5] = {c.flags1, c.flags2, c.flags3, c.flags4, c.flags5};
    if (t.mask && t.word >= 1 && t.word <= 5) return (words[t.word - 1] & t.mask) != 0;
    if (!t.reaction_class.empty()) return t.reaction_class == c.reaction_class;
    if (!t.reaction_product.empty()) return t.reaction_product == c.reaction_product;
    if (t.metal_ore != -1) return t.metal_ore == c.metal_ore;
    if (t.reaction_id != -1) return t.reaction_id == c.reaction_id && !c.contains.empty() && c.contains[0] == t.reagent;
    if (t.tool_use != -1) return t.tool_use == c.tool_use;
    if (t.dye_color != -1) return t.dye_color == c.dye_color;
    return false;
}

void toggle_trait(const work_order_condition_traitst &t, work_order_item_conditionst &c)
{
    uint32_t *words[5] = {&c.flags1, &c.flags2, &c.flags3, &c.flags4, &c.flags5};
    const bool on = trait_set(t, c);
    if (t.mask && t.word >= 1 && t.word <= 5) *words[t.word - 1] ^= t.mask;
    else if (!t.reaction_class.empty()) c.reaction_class = on ? std::string() : t.reaction_class;
    else if (!t.reaction_product.empty()) c.reaction_product = on ? std::string() : t.reaction_product;
    else if (t.metal_ore != -1) c.metal_ore = on ? -1 : t.metal_ore;
    else if (t.reaction_id != -1) {
        c.reaction_id = on ? -1 : t.reaction_id;
        c.contains.clear();
        if (!on) c.contains.push_back(t.reagent);
    } else if (t.tool_use != -1) c.tool_use = on ? int16_t(-1) : t.tool_use;
    else if (t.dye_color != -1) c.dye_color = on ? -1 : t.dye_color;
}

std::string entry_text(const work_order_conditions_pagest &page, size_t i)
{
    switch (page.chooser) {
    case 0: {
        if (page.type_list[i] == -1) return "Items";
        std::string name;
        get_item_type_name(name, page.type_list[i], page.subtype_list[i], -1, -1, 2);
        return sheet_capitalized(name);
    }
    case 1:
        if (page.mat_type_list[i] == -1) return "No material";
        return sheet_capitalized(material_state_words(page.mat_type_list[i], page.mat_index_list[i], page.mat_state_list[i], false));
    default: return page.traits[i]->text;
    }
}

bool entry_visible(const work_order_conditions_pagest &page, size_t i)
{
    switch (page.chooser) {
    case 0: return page.type_visible[i];
    case 1: return page.mat_visible[i];
    default: return page.traits[i]->visible;
    }
}

// The entries passing the filter, in list order.
std::vector<size_t> visible_entries(const work_order_conditions_pagest &page)
{
    std::vector<size_t> out;
    for (size_t i = 0; i < page.chooser_names.size(); ++i)
        if (entry_visible(page, i)) out.push_back(i);
    return out;
}

struct chooser_layoutst {
    int32_t top = 0, rows = 0, right = 0, first = 0;
    std::vector<size_t> shown;
};
chooser_layoutst chooser_layout(const work_order_conditions_pagest &page, int32_t x1, int32_t x2)
{
    chooser_layoutst l;
    l.top = info_window_narrow(x1, x2) ? 16 : 14;
    l.rows = std::max(0, (gps.rows - 4 - l.top - 1) / 3);
    l.shown = visible_entries(page);
    l.right = int32_t(l.shown.size()) > l.rows ? x2 - 32 : x2 - 30;
    l.first = std::max(0, page.chooser_scroll);
    return l;
}

} // namespace

void work_order_conditions_pagest::apply_chooser_filter()
{
    const std::string wanted = lower(filter);
    for (size_t i = 0; i < chooser_names.size(); ++i) {
        const bool shown = wanted.empty() || chooser_names[i].find(wanted) != std::string::npos;
        switch (chooser) {
        case 0:
            if (i < type_visible.size()) type_visible[i] = shown;
            break;
        case 1:
            if (i < mat_visible.size()) mat_visible[i] = shown;
            break;
        default:
            if (i < traits.size() && traits[i]) traits[i]->visible = shown;
            break;
        }
    }
    chooser_scroll = 0;
}

void work_order_conditions_pagest::build_chooser()
{
    chooser_scroll = 0;
    chooser_dragging = false;
    filter.clear();
    chooser_names.clear();
    type_list.clear(), subtype_list.clear(), type_visible.clear();
    mat_type_list.clear(), mat_index_list.clear(), mat_state_list.clear(), mat_visible.clear();
    traits.clear();
    if (chooser == 0) {
        std::vector<int16_t> types, subtypes;
        std::vector<std::string> names;
        for (int16_t type = 0; type < ITEM_TYPE_COUNT; ++type) {
            const auto add = [&](int16_t subtype) {
                std::string name;
                get_item_type_name(name, type, subtype, -1, -1, 2);
                types.push_back(type), subtypes.push_back(subtype), names.push_back(lower(name));
            };
            add(-1);
            const itemdef_type kind = itemdef_type_of_item_type(type);
            if (kind == ITEMDEF_TYPE_NONE) continue;
            if (const std::vector<itemdefst *> *defs = world.raws.itemdefs.kind_list(kind))
                for (size_t s = 0; s < defs->size(); ++s) add(int16_t(s));
        }
        const std::vector<size_t> order = order_by_name(names);
        type_list = {-1}, subtype_list = {-1}, chooser_names = {"items"};
        for (size_t i : order) {
            type_list.push_back(types[i]), subtype_list.push_back(subtypes[i]), chooser_names.push_back(names[i]);
        }
        type_visible.assign(type_list.size(), true);
    } else if (chooser == 1) {
        std::vector<int16_t> types, states;
        std::vector<int32_t> indexes;
        std::vector<std::string> names;
        const auto add = [&](int16_t type, int32_t index) {
            const materialst *m = decode_material(world, type, index);
            if (!m) return;
            const int16_t state = room_state(*m);
            types.push_back(type), indexes.push_back(index), states.push_back(state);
            names.push_back(lower(material_state_words(type, index, state, false)));
        };
        for (int16_t type = 1; type <= 14; ++type) add(type, -1);
        for (size_t i = 0; i < world.raws.inorganics.inorganics.size(); ++i) add(0, int32_t(i));
        const auto &plants = world.raws.plants.plants;
        for (size_t p = 0; p < plants.size(); ++p)
            if (plants[p])
                for (size_t m = 0; m < plants[p]->materials.size(); ++m) add(int16_t(419 + m), int32_t(p));
        const auto &creatures = world.raws.creatures.creatures;
        for (size_t c = 0; c < creatures.size(); ++c)
            if (creatures[c])
                for (size_t m = 0; m < creatures[c]->material.size(); ++m) add(int16_t(19 + m), int32_t(c));
        const std::vector<size_t> order = order_by_name(names);
        mat_type_list = {-1}, mat_index_list = {-1}, mat_state_list = {-1}, chooser_names = {"no material"};
        for (size_t i : order) {
            mat_type_list.push_back(types[i]), mat_index_list.push_back(indexes[i]), mat_state_list.push_back(states[i]);
            chooser_names.push_back(names[i]);
        }
        mat_visible.assign(mat_type_list.size(), true);
    } else if (chooser == 2) {
        std::vector<std::unique_ptr<work_order_condition_traitst>> found;
        const auto bits = [&](const int32_t *list, size_t count, int32_t word) {
            for (size_t i = 0; i < count; ++i) {
                auto t = std::make_unique<work_order_condition_traitst>();
                t->mask = 1u << list[i];
                t->word = word;
                found.push_back(std::move(t));
            }
        };
        bits(PROPERTY_BITS_1, std::size(PROPERTY_BITS_1), 1);
        bits(PROPERTY_BITS_2, std::size(PROPERTY_BITS_2), 2);
        bits(PROPERTY_BITS_3, std::size(PROPERTY_BITS_3), 3);
        const auto have_class = [&](const std::string &text, bool product) {
            for (const auto &t : found)
                if ((product ? t->reaction_product : t->reaction_class) == text) return true;
            return false;
        };
        const work_orderst *shown = order();
        const auto &reactions = world.raws.reactions.reactions;
        for (size_t r = 0; r < reactions.size(); ++r) {
            if (!reactions[r]) continue;
            const bool own = shown && shown->job_type == CUSTOM_REACTION_JOB && reactions[r]->code == shown->reaction_name;
            for (const reaction_reagentst *reagent : reactions[r]->reagents) {
                if (!reagent || reagent->get_type() != 0) continue;
                const auto &item = static_cast<const reaction_reagent_itemst &>(*reagent);
                if (!item.reaction_class.empty() && !have_class(item.reaction_class, false)) {
                    auto t = std::make_unique<work_order_condition_traitst>();
                    t->reaction_class = item.reaction_class;
                    found.push_back(std::move(t));
                }
                if (!item.reaction_product_class.empty() && !have_class(item.reaction_product_class, true)) {
                    auto t = std::make_unique<work_order_condition_traitst>();
                    t->reaction_product = item.reaction_product_class;
                    found.push_back(std::move(t));
                }
                if (own)
                    for (int32_t contained : item.contained_reagents) {
                        auto t = std::make_unique<work_order_condition_traitst>();
                        t->reaction_id = int32_t(r);
                        t->reagent = contained;
                        found.push_back(std::move(t));
                    }
            }
        }
        for (const inorganic_rawst *inorganic : world.raws.inorganics.inorganics) {
            if (!inorganic) continue;
            for (int16_t metal : inorganic->smelt_inorganic.index) {
                const bool seen = std::any_of(found.begin(), found.end(), [&](const auto &t) { return t->metal_ore == metal; });
                if (seen) continue;
                auto t = std::make_unique<work_order_condition_traitst>();
                t->metal_ore = metal;
                found.push_back(std::move(t));
            }
        }
        for (int16_t use = 0; use <= 25; ++use) {
            auto t = std::make_unique<work_order_condition_traitst>();
            t->tool_use = use;
            found.push_back(std::move(t));
        }
        for (size_t c = 0; c < world.raws.descriptors.colors.size(); ++c) {
            auto t = std::make_unique<work_order_condition_traitst>();
            t->dye_color = int32_t(c);
            found.push_back(std::move(t));
        }
        std::vector<std::string> names;
        for (auto &t : found) {
            t->text = sheet_capitalized(describe_trait(*t));
            names.push_back(lower(t->text));
        }
        for (size_t i : order_by_name(names)) {
            traits.push_back(std::move(found[i]));
            chooser_names.push_back(names[i]);
        }
    }
}

void work_order_conditions_pagest::open_chooser(int32_t kind, int32_t condition)
{
    chooser = kind;
    chooser_condition = condition;
    build_chooser();
}

void work_order_conditions_pagest::render_chooser(uint32_t tick, int32_t x1, int32_t x2)
{
    const work_orderst *shown = order();
    if (!shown || chooser_condition < 0 || size_t(chooser_condition) >= shown->item_conditions.size()) return;
    const work_order_item_conditionst &condition = *shown->item_conditions[size_t(chooser_condition)];
    const bool narrow = info_window_narrow(x1, x2);
    const int32_t u = narrow ? 10 : 8, o = x1 + 6;
    std::string what;
    info_print(o, u + 1, "Amount of ", 3, true);
    {
        job_item_requirementst req;
        req.item_type = condition.item_type, req.item_subtype = condition.item_subtype;
        req.mat_type = condition.mat_type, req.mat_index = condition.mat_index;
        describe_job_item(requirement_criteria(req), what, 1);
        if (what.size() > 71) what.resize(71);
        info_print(o + 10, u + 1, what, 6, true);
    }
    // The filter box, its last four columns the magnifier's pieces.
    const int32_t box_top = narrow ? 13 : 11, box_right = x2 - 30;
    if (const int32_t *t = interface_graphic(TS_BUTTON_FILTER)) {
        gps.set_color(7, 0, true);
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t x = o; x <= box_right; ++x) {
                const int32_t c = x == o ? 0 : x > box_right - 4 ? 2 + (x - (box_right - 3)) : 1;
                gps.set_cursor(box_top + r, x);
                gps.set_graphic_tile(t[c * 3 + r], false);
            }
    }
    info_print(o + 2, box_top + 1, filter + (tick % 1000 < 500 ? "_" : ""), 7, true);
    const chooser_layoutst l = chooser_layout(*this, x1, x2);
    int32_t y = l.top;
    for (size_t k = size_t(l.first); k < l.shown.size() && y + 2 <= gps.rows - 6; ++k, y += 3) {
        const size_t i = l.shown[k];
        draw_sheet_plain_box(o, l.right, y);
        if (chooser == 2) {
            const bool on = trait_set(*traits[i], condition);
            info_print(o, y + 1, traits[i]->text, on ? 2 : 4, true);
            draw_sheet_main_icon(int32_t(on ? interface_icon::WORK_ORDERS_ADJECTIVE_SELECTED
                                            : interface_icon::WORK_ORDERS_ADJECTIVE_NOT_SELECTED),
                                 y, l.right - 6);
        } else {
            info_print(o, y + 1, entry_text(*this, i), 7, true);
        }
    }
    if (int32_t(l.shown.size()) > l.rows) {
        int32_t mouse_col = -1, mouse_row = -1;
        gps.get_mouse_pos(mouse_col, mouse_row);
        scrollbarst bar;
        bar.configure(chooser_scroll, 0, int32_t(l.shown.size()) - 1, l.rows, l.top + 1, l.top + 3 * l.rows - 2);
        bar.compute_slider();
        scrollbarst::render(bar, mouse_col, mouse_row, l.right + 1, chooser_dragging, 0);
    }
}

bool work_order_conditions_pagest::feed_chooser(int32_t mouse_col, int32_t mouse_row, int32_t x1, int32_t x2)
{
    work_orderst *shown = order();
    if (!shown || chooser_condition < 0 || size_t(chooser_condition) >= shown->item_conditions.size()) {
        chooser = -1;
        return false;
    }
    if (mouse_col < 0 || !enabler.mouse_left_click) return false;
    work_order_item_conditionst &condition = *shown->item_conditions[size_t(chooser_condition)];
    const chooser_layoutst l = chooser_layout(*this, x1, x2);
    if (int32_t(l.shown.size()) > l.rows && (mouse_col == l.right + 1 || mouse_col == l.right + 2)) {
        enabler.mouse_left_click = false;
        scrollbarst bar;
        bar.configure(chooser_scroll, 0, int32_t(l.shown.size()) - 1, l.rows, l.top + 1, l.top + 3 * l.rows - 2);
        bar.compute_slider();
        scrollbarst::click_at(bar, mouse_row, chooser_scroll, chooser_dragging);
        return false;
    }
    if (mouse_col < x1 + 6 || mouse_col > l.right) return false;
    int32_t y = l.top;
    for (size_t k = size_t(l.first); k < l.shown.size() && y + 2 <= gps.rows - 6; ++k, y += 3) {
        if (mouse_row < y || mouse_row > y + 2) continue;
        enabler.mouse_left_click = false;
        const size_t i = l.shown[k];
        if (chooser == 0) {
            condition.item_type = type_list[i];
            condition.item_subtype = subtype_list[i];
            chooser = -1;
        } else if (chooser == 1) {
            condition.mat_type = mat_type_list[i];
            condition.mat_index = mat_index_list[i];
            chooser = -1;
        } else {
            toggle_trait(*traits[i], condition);
        }
        refresh_satisfied();
        return true;
    }
    return false;
}
