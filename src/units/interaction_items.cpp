// What a create-item power makes: the deity's spheres weigh the divine
// materials, the best metals and cloths are the candidates (with ordinary
// hard metals and metal thread behind them), and the item kind decides which
// of the two it may be made of.

#include "units/interaction_items.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/converters/sphere_converters.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material_vocab.h"
#include "defs/name_vocab.h"
#include "defs/spheres.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/language.h"
#include "history/sphere_names.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

constexpr int16_t SPHERE_WITHOUT_DEITY = 15;
constexpr int32_t WORLD_FLAG_ANY_DIVINE_GIFT = 5;

// A material as type and index. The candidates gathered here use type 0, with the index pointing
// into the world's list of inorganics.
struct materialst_ref {
    int16_t type = 0;
    int32_t index = -1;
};

// The best-scoring materials, counting from 0: a negative score never
// enters, a better one replaces the list, an equal one joins it.
struct best_listst {
    std::vector<materialst_ref> entries;
    int32_t best = 0;
    void offer(int32_t score, int32_t index)
    {
        if (score < 0) return;
        if (score > best) {
            entries.clear();
            best = score;
        }
        entries.push_back({0, index});
    }
};

// Adds up, for each sphere, how well it suits the given ones. Amounts accumulate: a sphere that is
// given and also a friend of another given one gets 5000 + 100 = 5100. The enemy penalty is large
// enough to swamp such sums, leaving 5000 - 1000000 = -995000. With no spheres given, all weights
// stay 0.
std::vector<int32_t> sphere_weights(const std::vector<int16_t> &spheres)
{
    std::vector<int32_t> weight(SPHERE_COUNT, 0);
    std::vector<int16_t> related;
    auto add = [&](void (*list)(int16_t, std::vector<int16_t> &), int16_t sphere, int32_t amount) {
        // The same vector serves every lookup, so it is emptied first; leftovers would be weighted
        // again with the wrong amount.
        related.clear();
        list(sphere, related);
        for (int16_t s : related)
            if (s >= 0 && s < SPHERE_COUNT) weight[size_t(s)] += amount;
    };
    for (int16_t sphere : spheres) {
        if (sphere < 0 || sphere >= SPHERE_COUNT) continue;
        add(get_sphere_enemies, sphere, -1000000);
        weight[size_t(sphere)] += 5000;
        add(get_sphere_parents, sphere, 500);
        add(get_sphere_children, sphere, 500);
        add(get_sphere_friends, sphere, 100);
    }
    return weight;
}

bool material_has(const inorganic_rawst &inorganic, int32_t flag) { return inorganic.material.flags.is_set(flag); }

// A random inorganic whose material has both flags (and, when asked, the
// inorganic flag SPECIAL); -1 when none has.
int32_t random_inorganic_with(const std::vector<inorganic_rawst *> &all, bool special, int32_t flag_a, int32_t flag_b)
{
    // Matches are gathered first and one is drawn afterwards, which gives each the same chance and
    // lets an empty result be caught before the draw.
    std::vector<int32_t> found;
    for (size_t i = 0; i < all.size(); ++i) {
        const inorganic_rawst *in = all[i];
        if (!in || (special && !in->flags.is_set(INORGANIC_SPECIAL))) continue;
        if (material_has(*in, flag_a) && material_has(*in, flag_b)) found.push_back(int32_t(i));
    }
    return found.empty() ? -1 : found[random_below(uint32_t(found.size()))];
}

// Steps in only when no divine material made the list. It tries special inorganics first, then
// any, and adds a single entry, so later draws from this list all give that material. The list can
// still end up empty.
void fall_back(best_listst &list, const std::vector<inorganic_rawst *> &all, int32_t flag_b)
{
    if (!list.entries.empty()) return;
    int32_t index = random_inorganic_with(all, true, MATERIAL_FLAG_ITEMS_HARD, flag_b);
    if (index == -1) index = random_inorganic_with(all, false, MATERIAL_FLAG_ITEMS_HARD, flag_b);
    if (index != -1) list.entries.push_back({0, index});
}

// The list must not be empty; callers check that before drawing.
materialst_ref random_entry(const best_listst &list)
{
    return list.entries[random_below(uint32_t(list.entries.size()))];
}

bool is_armor_kind(int16_t type)
{
    return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
           type == ITEM_TYPE_PANTS;
}

// Each armor class carries its own props, so the casts are tried in turn. A null definition fails
// them all and gives null, which the caller takes as a subtype without a definition.
const armor_properties *armor_props(const itemdefst *def)
{
    if (auto *d = dynamic_cast<const itemdef_armorst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_pantsst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_handwearst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_helmst *>(def)) return &d->props;
    return nullptr;
}

// Sorts the tool's material flags into the two lists on offer: hard kinds such as wood, glass or
// bone open the metal list, soft ones the cloth list. Flags are only ever added, never cleared, so
// the caller must start from false and may call this for several pieces.
void tool_allows(const itemdef_toolst &tool, bool &metal, bool &cloth)
{
    for (int32_t f : {ITEMDEF_TOOL_FLAG_HARD_MAT, ITEMDEF_TOOL_FLAG_METAL_MAT, ITEMDEF_TOOL_FLAG_METAL_WEAPON_MAT,
                      ITEMDEF_TOOL_FLAG_WOOD_MAT, ITEMDEF_TOOL_FLAG_GLASS_MAT, ITEMDEF_TOOL_FLAG_CERAMIC_MAT,
                      ITEMDEF_TOOL_FLAG_STONE_MAT, ITEMDEF_TOOL_FLAG_SHELL_MAT, ITEMDEF_TOOL_FLAG_BONE_MAT})
        metal |= tool.flags.is_set(f);
    for (int32_t f : {ITEMDEF_TOOL_FLAG_SOFT_MAT, ITEMDEF_TOOL_FLAG_LEATHER_MAT, ITEMDEF_TOOL_FLAG_SILK_MAT,
                      ITEMDEF_TOOL_FLAG_THREAD_PLANT_MAT, ITEMDEF_TOOL_FLAG_SHEET_MAT})
        cloth |= tool.flags.is_set(f);
}

// Null when the type has no definition list or the subtype lies outside it, -1 included; callers
// must handle that.
const itemdefst *definition_of(const worldst &world, int16_t type, int16_t subtype)
{
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
    return list && subtype >= 0 && size_t(subtype) < list->size() ? (*list)[size_t(subtype)] : nullptr;
}

// Which of the two candidate lists the item may be made of.
void allowed_lists(const worldst &world, int16_t type, int16_t subtype, bool &metal, bool &cloth)
{
    metal = cloth = false;
    switch (type) {
    case ITEM_TYPE_CHAIN: case ITEM_TYPE_FLASK: case ITEM_TYPE_AMULET: case ITEM_TYPE_EARRING:
    case ITEM_TYPE_BRACELET: case ITEM_TYPE_BOOK:
        metal = cloth = true;
        return;
    case ITEM_TYPE_BAG: case ITEM_TYPE_THREAD: case ITEM_TYPE_CLOTH: case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER:
    case ITEM_TYPE_SHEET:
        cloth = true;
        return;
    default: break;
    }
    // These kinds leave both answers false, so an effect that names no material makes nothing of
    // them. The range tests rely on the order of the item type values.
    if (type == ITEM_TYPE_CORPSE || (type >= ITEM_TYPE_CORPSEPIECE && type <= ITEM_TYPE_PLANT_GROWTH) ||
        type == ITEM_TYPE_TOTEM || (type >= ITEM_TYPE_DRINK && type <= ITEM_TYPE_LIQUID_MISC) ||
        type == ITEM_TYPE_GLOB || type == ITEM_TYPE_EGG || type > ITEM_TYPE_BOLT_THROWER_PARTS)
        return;
    const itemdefst *def = definition_of(world, type, subtype);
    if (is_armor_kind(type)) {
        const armor_properties *props = armor_props(def);
        if (!props) {
            metal = cloth = true;  // a subtype that names nothing
            return;
        }
        metal = props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_HARD) || props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_METAL) ||
                props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_BARRED) ||
                props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_SCALED);
        cloth = props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_SOFT) ||
                props->flags.is_set(ARMOR_PROPERTY_FLAG_MAT_LEATHER);
        return;
    }
    if (type == ITEM_TYPE_TOOL) {
        if (auto *tool = dynamic_cast<const itemdef_toolst *>(def)) tool_allows(*tool, metal, cloth);
        else metal = true;
        return;
    }
    if (type == ITEM_TYPE_INSTRUMENT) {
        auto *instrument = dynamic_cast<const itemdef_instrumentst *>(def);
        if (!instrument) {
            metal = true;
            return;
        }
        // An instrument built of pieces goes by the tool definition of its dominant piece, and its
        // own material flags are not looked at. If no piece carries that token, both answers stay
        // false.
        if (!instrument->piece_def.empty()) {
            for (const auto &piece : instrument->piece_def) {
                if (!piece || piece->token != instrument->dominant_material_piece_token) continue;
                const itemdefst *tool_def = definition_of(world, ITEM_TYPE_TOOL, int16_t(piece->tool_index));
                if (auto *tool = dynamic_cast<const itemdef_toolst *>(tool_def)) tool_allows(*tool, metal, cloth);
            }
            return;
        }
        for (int32_t f : {ITEMDEF_INSTRUMENT_FLAG_METAL_MAT, ITEMDEF_INSTRUMENT_FLAG_STONE_MAT,
                          ITEMDEF_INSTRUMENT_FLAG_WOOD_MAT, ITEMDEF_INSTRUMENT_FLAG_GLASS_MAT,
                          ITEMDEF_INSTRUMENT_FLAG_CERAMIC_MAT, ITEMDEF_INSTRUMENT_FLAG_SHELL_MAT,
                          ITEMDEF_INSTRUMENT_FLAG_BONE_MAT})
            metal |= instrument->flags.is_set(f);
        return;
    }
    // Kinds not handled above, weapons and shields among them, are made from the metal list only.
    metal = true;
}

// The kinds for which a missing subtype is filled in with a random definition; for others -1 is
// passed on as it is.
bool needs_subtype(int16_t type)
{
    switch (type) {
    case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM:
    case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS: case ITEM_TYPE_AMMO: case ITEM_TYPE_SIEGEAMMO: case ITEM_TYPE_TRAPCOMP:
    case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_TOY: case ITEM_TYPE_TOOL: return true;
    default: return false;
    }
}

// Both ends are included: 2 to 4 draws 0 to 2 and adds 2. A maximum below the minimum is lifted to
// it, so the span is never less than 1 and the result is then the minimum.
int16_t random_quality(const interaction_effect_create_itemst &effect)
{
    const int32_t lo = effect.quality_min, hi = std::max(effect.quality_min, effect.quality_max);
    return int16_t(lo + int32_t(random_below(uint32_t(hi - lo + 1))));
}

// Null when the factory makes nothing, so callers must check. The item joins the world's lists
// here but gets its place on the ground only at the end of create_items_for_interaction.
itemst *make_item(int16_t type, int16_t subtype, materialst_ref mat)
{
    itemst *item = item_handlerst_create_item(type, subtype, mat.type, mat.index, -1, false);
    if (item) item->add_to_world_lists(true);
    return item;
}

// A stack of many things is no single treasure to name.
bool item_can_be_artifact(const itemst &item) { return !item_type_is_stackable(item.get_type(), item.get_mat_type()); }

}  // namespace

void create_items_for_interaction(worldst &world, const interaction_effect_create_itemst &effect, int16_t x,
                                  int16_t y, int16_t z)
{
    // The draw runs from 0 to 99, so a chance of 30 passes for 0 to 29, 100 always passes and 0
    // never does.
    if (int32_t(random_below(100)) >= effect.chance) return;
    // The deity behind the power, when it has spheres.
    std::vector<int16_t> spheres;
    const std::vector<interactionst *> &interactions = world.raws.interactions.definitions;
    if (effect.interaction_id >= 0 && size_t(effect.interaction_id) < interactions.size())
        if (const history_figurest *deity = world.history.find_figure(interactions[size_t(effect.interaction_id)]->source_hfid))
            spheres = deity->spheres;
    // Without a deity or spheres every weight is 0, so all divine materials score 0 and none is
    // turned away.
    const std::vector<int32_t> weight = sphere_weights(spheres);
    const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
    best_listst metals, cloths;
    for (size_t i = 0; i < all.size(); ++i) {
        const inorganic_rawst *in = all[i];
        if (!in || !in->flags.is_set(INORGANIC_DIVINE)) continue;
        int32_t score = 0;
        // A material's score is the sum over its spheres: one given sphere and one friend make
        // 5000 + 100 = 5100, while an enemy beside a given one pulls the sum below 0 and keeps the
        // material out.
        for (int16_t s : in->material.sphere)
            if (s >= 0 && s < SPHERE_COUNT) score += weight[size_t(s)];
        if (material_has(*in, MATERIAL_FLAG_IS_METAL)) metals.offer(score, int32_t(i));
        if (material_has(*in, MATERIAL_FLAG_SILK) || material_has(*in, MATERIAL_FLAG_YARN)) cloths.offer(score, int32_t(i));
    }
    // Has to wait until the loop is done, since it acts only on a list that stayed empty.
    fall_back(metals, all, MATERIAL_FLAG_IS_METAL);
    fall_back(cloths, all, MATERIAL_FLAG_THREAD_METAL);

    std::vector<itemst *> made;
    // Here the kind is left open, either by the effect or by the world flag, which overrides the
    // effect's own item type. The material is settled first and a fitting kind is then drawn for
    // each item.
    if (world.world_values.world_flags.is_set(WORLD_FLAG_ANY_DIVINE_GIFT) || effect.item_type == -1) {
        materialst_ref mat{effect.mat_type, effect.mat_index};
        if (effect.mat_type == -1) {
            // Cloth is used only when there is no metal at all. One material serves all the items
            // of this call.
            if (!metals.entries.empty()) mat = random_entry(metals);
            else if (!cloths.entries.empty()) mat = random_entry(cloths);
            else return;
        }
        // One to three items; the effect's quantity plays no part in this branch.
        const int32_t n = 1 + int32_t(random_below(3));
        for (int32_t k = 0; k < n; ++k) {
            int16_t type = -1, subtype = -1;
            choose_random_item_kind_for_material(world, type, subtype, mat.type, mat.index, false);
            // A type still at -1 means no kind was chosen for this material, and the round yields
            // nothing.
            itemst *item = type == -1 ? nullptr : make_item(type, subtype, mat);
            if (!item) continue;
            item->create_art_image(nullptr, nullptr, nullptr, false, true, nullptr);
            item->set_quality(random_quality(effect));
            item->flags |= ITEM_FLAG_SITE_FURNISHING;
            made.push_back(item);
        }
    } else {
        const int16_t type = effect.item_type;
        int16_t subtype = effect.item_subtype;
        if (subtype == -1 && needs_subtype(type)) {
            const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
            // Also keeps random_below from being called with 0.
            if (!list || list->empty()) return;
            subtype = int16_t(random_below(uint32_t(list->size())));
        }
        // Food is not among the kinds given a random subtype, so without one from the effect
        // nothing is made.
        if (subtype == -1 && type == ITEM_TYPE_FOOD) return;
        materialst_ref mat{effect.mat_type, effect.mat_index};
        // A material named by the effect is used as it stands, without asking whether the kind
        // allows it.
        if (effect.mat_type == -1) {
            bool metal = false, cloth = false;
            allowed_lists(world, type, subtype, metal, cloth);
            const best_listst *tried = nullptr;
            // When the kind allows both lists and there are metals, an even draw decides between
            // them. Cloth is taken outright when the kind refuses metal or no metal was found.
            if (!metals.entries.empty() && metal) {
                tried = cloth && random_below(2) == 1 ? &cloths : &metals;
            } else if (!cloths.entries.empty() && cloth) {
                tried = &cloths;
            }
            if (!tried || tried->entries.empty()) return;
            mat = random_entry(*tried);
        }
        // A stackable kind becomes one item holding the whole quantity; other kinds get one item
        // per count, each with its own quality.
        if (item_type_is_stackable(type, mat.type)) {
            if (itemst *item = make_item(type, subtype, mat)) {
                item->set_quality(random_quality(effect));
                item->set_stack_size(effect.quantity);
                made.push_back(item);
            }
        } else {
            for (int32_t k = 0; k < effect.quantity; ++k) {
                itemst *item = make_item(type, subtype, mat);
                if (!item) continue;
                item->set_quality(random_quality(effect));
                item->flags |= ITEM_FLAG_SITE_FURNISHING;
                made.push_back(item);
                // For shoes and gloves the quantity counts pairs: 2 makes 4 items. The second
                // shares subtype and material but draws its own quality.
                if (type != ITEM_TYPE_SHOES && type != ITEM_TYPE_GLOVES) continue;
                itemst *pair = make_item(type, subtype, mat);
                // The first item is already in the list, so it is kept even when its partner
                // cannot be made.
                if (!pair) continue;
                pair->set_quality(random_quality(effect));
                pair->flags |= ITEM_FLAG_SITE_FURNISHING;
                // The two gloves get different handedness values so that they form a pair. The
                // casts rely on the factory returning glove items for this type.
                if (type == ITEM_TYPE_GLOVES) {
                    static_cast<item_glovesst *>(item)->handedness = 1;
                    static_cast<item_glovesst *>(pair)->handedness = 2;
                }
                made.push_back(pair);
            }
        }
    }
    if (effect.create_flags & INTERACTION_CREATE_ITEM_ARTIFACT) {
        // Naming needs at least one sphere, so a fixed one stands in when the deity gave none.
        const std::vector<int16_t> naming = spheres.empty() ? std::vector<int16_t>{SPHERE_WITHOUT_DEITY} : spheres;
        for (itemst *item : made) {
            if (!item_can_be_artifact(*item)) continue;
            auto *record = new artifact_recordst(false);
            build_name_words_from_spheres(world.language, record->name, NAME_TYPE_ITEM, -1, naming);
            // Replaces the quality drawn earlier, so the effect's range does not matter for
            // artifacts.
            item->set_quality(5);
            bind_artifact_record(*record, *item);
            item->flags |= ITEM_FLAG_ARTIFACT | ITEM_FLAG_MOOD_ARTIFACT;
        }
    }
    // Done last for everything made, so each item reaches the ground with its quality, stack size
    // and artifact record already set.
    for (itemst *item : made) item->place_on_ground(false, x, y, z, false);
}
