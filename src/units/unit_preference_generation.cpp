// The likes of a new unit.
#include "units/unit_preference_generation.h"

#include <algorithm>
#include <initializer_list>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

// The chances of the draws, as thresholds on a draw below 2147483647.
constexpr uint32_t ONE_IN_2 = 1073741824, ONE_IN_3 = 715827883, ONE_IN_5 = 429496730, ONE_IN_7 = 306783379,
                   ONE_IN_10 = 214748365, ONE_IN_14 = 153391690, ONE_IN_15 = 143165577, ONE_IN_50 = 42949673;
// These values are stored as the preference's type and must agree with the cases in
// unit_preference::add_to_art_image, where 3 is the hated creature and 5 and 6 are plant and tree.
constexpr int16_t PREFERENCE_HATED_VERMIN = 3, PREFERENCE_PLANT = 5, PREFERENCE_TREE = 6;
// In the order of the lists in art_forms: poetic, musical, dance.
constexpr int16_t PREFERENCE_FORM_KINDS[3] = {9, 10, 11};
constexpr int16_t MAT_GLASS_GREEN = 3, MAT_AMBER = 1, MAT_CORAL = 2;

bool chance(uint32_t threshold) { return random_draw() < threshold; }
// The division maps a draw to 0 through 99, as 2147483646 / 21474837 is 99. At 100 percent no draw
// is spent; at 0 one is spent and refused.
bool accepted_at(int32_t percent) { return percent >= 100 || int32_t(random_draw() / 21474837u) < percent; }

// Working state for one run over one unit. civ may be null, and the methods that read it check
// first, except civ_shoots and art_forms, which rely on their callers.
struct generatorst {
    unitst &unit;
    unit_soulst &soul;
    const historical_entityst *civ;

    // The meaning of the four ids depends on the kind: items, foods and materials use item type,
    // subtype, material type and material index, while creatures, plants and forms use the first
    // alone. The new entry goes to the end of the list, which class_material counts on, and each
    // one costs a further draw for value32.
    void add(int16_t kind, int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1)
    {
        auto *p = new unit_preference();
        p->type = kind;
        p->ids[0] = a, p->ids[1] = b, p->ids[2] = c, p->ids[3] = d;
        p->flags = UNIT_PREFERENCE_NOTICED;
        p->value32 = int32_t(random_draw() / 2);
        soul.preferences.push_back(p);
    }
    void add_material(int16_t mat_type, int32_t mat_index) { add(UNIT_PREFERENCE_MATERIAL, -1, -1, mat_type, mat_index); }
    void add_item(int16_t type, int32_t subtype) { add(UNIT_PREFERENCE_ITEM, type, subtype); }

    static bool listed(const std::vector<int16_t> &list, int32_t subtype)
    {
        return std::find(list.begin(), list.end(), int16_t(subtype)) != list.end();
    }
    // The percent a subtype of the kind is taken at: never a definition kept
    // out of likes, else all of them without a civilisation, and for one
    // nearly only what it uses.
    int32_t subtype_percent(const std::vector<itemdefst *> &defs, int32_t subtype, const std::vector<int16_t> *used,
                            const std::vector<int16_t> *used_too = nullptr) const
    {
        // An empty definition list makes random_subtype return -1, which ends here as 0 percent,
        // so the caller's draw is refused.
        if (subtype < 0 || size_t(subtype) >= defs.size() || !defs[size_t(subtype)]) return 0;
        if (defs[size_t(subtype)]->base_flags.is_set(0)) return 0;
        // A null used list also gives 100; other_goods relies on this for the kinds it checks with
        // a method of the entity instead.
        if (!civ || !used) return 100;
        return listed(*used, subtype) || (used_too && listed(*used_too, subtype)) ? 100 : 1;
    }
    static int32_t random_subtype(const std::vector<itemdefst *> &defs)
    {
        return defs.empty() ? -1 : int32_t(random_below(uint32_t(defs.size())));
    }
    // Ammunition has no list of its own here, so it counts as used when a weapon or training
    // weapon of the civilisation fires its class. civ must not be null.
    bool civ_shoots(const std::string &ammo_class) const
    {
        const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
        for (const auto *list : {&civ->weapon_types, &civ->training_weapon_types})
            for (int16_t w : *list)
                if (w >= 0 && size_t(w) < weapons.size() && weapons[size_t(w)] &&
                    static_cast<const itemdef_weaponst *>(weapons[size_t(w)])->ammo_token == ammo_class)
                    return true;
        return false;
    }

    void inorganics()
    {
        const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
        // Stone, metal and gem each give one like without a chance roll. The candidates are
        // gathered first, so the pick is even among those that fit and an empty group is skipped.
        for (int32_t flag : {MATERIAL_FLAG_IS_STONE, MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_IS_GEM}) {
            std::vector<int32_t> fits;
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] && !all[i]->flags.is_set(INORGANIC_SPECIAL) && all[i]->material.flags.is_set(flag))
                    fits.push_back(int32_t(i));
            if (!fits.empty()) add_material(0, fits[random_below(uint32_t(fits.size()))]);
        }
    }
    // A material of use list k (the material class table's row k), leaving
    // out monstrous creatures' materials; false when the list gives none.
    static bool class_pick(int32_t k, int16_t &mat_type, int32_t &mat_index)
    {
        world.raws.material_registry.pick_random_use_list_entry(k, mat_type, mat_index);
        return mat_type != -1;
    }
    void class_material(int32_t k, int16_t value16 = 0)
    {
        int16_t mat_type;
        int32_t mat_index;
        if (!class_pick(k, mat_type, mat_index)) return;
        // Material type 0 is an inorganic, so the index is checked against that table. A special
        // one is dropped without a second pick, so a roll that succeeded can still add nothing.
        if (mat_type == 0) {
            const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
            if (mat_index < 0 || size_t(mat_index) >= all.size() || !all[size_t(mat_index)] ||
                all[size_t(mat_index)]->flags.is_set(INORGANIC_SPECIAL))
                return;
        }
        add_material(mat_type, mat_index);
        // add_material has just appended the entry, so back() is the one to mark. Any early return
        // above must come before this, or an older like would be changed.
        soul.preferences.back()->value16 = value16;
    }
    void class_materials()
    {
        if (chance(ONE_IN_5)) class_material(22);
        // The three glass types are consecutive: 3 plus a draw of 0 to 2 gives 3, 4 or 5, with no
        // material index.
        if (chance(ONE_IN_7)) add_material(int16_t(MAT_GLASS_GREEN + random_below(3)), -1);
        if (chance(ONE_IN_3)) class_material(17);
        // Each row has its own roll, so a unit may get several of these or none.
        for (int32_t k : {23, 24, 25})
            if (chance(ONE_IN_7)) class_material(k);
        // The second draw splits the first chance evenly, leaving each of the two at 1 in 30.
        if (chance(ONE_IN_15)) add_material(random_draw() < ONE_IN_2 ? MAT_AMBER : MAT_CORAL, -1);
        if (chance(ONE_IN_7)) class_material(20);
        for (int32_t k : {21, 18, 35})
            if (chance(ONE_IN_14)) class_material(k);
        if (chance(ONE_IN_7)) class_material(19);
        if (chance(ONE_IN_7)) class_material(random_draw() < ONE_IN_2 ? 38 : 37, 5);
    }
    // A food or drink: the item type with a material of use list k.
    void food(int16_t item_type, int32_t k)
    {
        int16_t mat_type;
        int32_t mat_index;
        if (class_pick(k, mat_type, mat_index)) add(UNIT_PREFERENCE_FOOD, item_type, -1, mat_type, mat_index);
    }
    // A plant growth is liked only as a growth of its plant made of exactly
    // that material; the growth's index is the subtype.
    void growth_food(int32_t k)
    {
        int16_t mat_type;
        int32_t mat_index;
        if (!class_pick(k, mat_type, mat_index)) return;
        const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
        // The index names a plant just for plant material types, so the type is tested before the
        // index is used on the plant table.
        if (!is_plant_material_type(mat_type) || mat_index < 0 || size_t(mat_index) >= plants.size() ||
            !plants[size_t(mat_index)])
            return;
        const std::vector<plant_growthst *> &growths = plants[size_t(mat_index)]->growths;
        for (size_t g = 0; g < growths.size(); ++g)
            if (growths[g] && growths[g]->item_type == ITEM_TYPE_PLANT_GROWTH && growths[g]->mat_type == mat_type &&
                growths[g]->mat_index == mat_index) {
                add(UNIT_PREFERENCE_FOOD, ITEM_TYPE_PLANT_GROWTH, int32_t(g), mat_type, mat_index);
                return;
            }
    }
    void foods()
    {
        // Each item type is paired with the use list its material comes from, and the two must be
        // changed together.
        if (chance(ONE_IN_2)) food(ITEM_TYPE_MEAT, 0);
        if (chance(ONE_IN_3)) food(ITEM_TYPE_FISH, 1);
        if (chance(ONE_IN_10)) food(ITEM_TYPE_CHEESE, 26);
        if (chance(ONE_IN_7)) food(ITEM_TYPE_PLANT, 28);
        // The drink alone has no chance roll; it is missing only when its list gives no material.
        food(ITEM_TYPE_DRINK, 27);
        if (chance(ONE_IN_7)) food(ITEM_TYPE_LIQUID_MISC, 29);
        if (chance(ONE_IN_5)) food(ITEM_TYPE_POWDER_MISC, 30);
        if (chance(ONE_IN_7)) food(ITEM_TYPE_SEEDS, 31);
        if (chance(ONE_IN_7)) growth_food(32);
    }
    void weapon_or_ammo()
    {
        const itemdef_handlerst &defs = world.raws.itemdefs;
        // A refused try starts over from the ammunition or weapon roll, so the final share of
        // ammunition also depends on how often each side is refused, not on the 1 in 5 alone.
        draw_until_accepted([&] {
            if (chance(ONE_IN_5)) {
                const int32_t sub = random_subtype(defs.ammo);
                if (sub < 0 || defs.ammo[size_t(sub)]->base_flags.is_set(0)) return false;
                const auto *ammo = static_cast<const itemdef_ammost *>(defs.ammo[size_t(sub)]);
                // Testing for a missing civilisation first keeps civ_shoots from being called
                // without one. Ammunition that the civilisation cannot shoot still passes 1 time
                // in 100.
                if (!accepted_at(!civ || civ_shoots(ammo->iclass) ? 100 : 1)) return false;
                add_item(ITEM_TYPE_AMMO, sub);
                return true;
            }
            const int32_t sub = random_subtype(defs.weapons);
            // Weapons used for training count as fully as those used for war.
            if (!accepted_at(subtype_percent(defs.weapons, sub, civ ? &civ->weapon_types : nullptr,
                                             civ ? &civ->training_weapon_types : nullptr)))
                return false;
            add_item(ITEM_TYPE_WEAPON, sub);
            return true;
        });
    }
    // Clothing and carrying gear: each kind with its definitions and the
    // civilisation's list of it; backpacks and quivers have no subtype.
    void clothing(std::initializer_list<int16_t> kinds)
    {
        const itemdef_handlerst &defs = world.raws.itemdefs;
        // Copied because an initializer_list cannot be indexed.
        const std::vector<int16_t> kind_list(kinds);
        draw_until_accepted([&] {
            // The kind is drawn again on each try, so a kind whose definitions are mostly unused
            // by the civilisation ends up chosen less often than its place in the list suggests.
            const int16_t type = kind_list[random_below(uint32_t(kind_list.size()))];
            if (type == ITEM_TYPE_BACKPACK || type == ITEM_TYPE_QUIVER) {
                add_item(type, -1);
                return true;
            }
            const std::vector<itemdefst *> *list = nullptr;
            const std::vector<int16_t> *used = nullptr;
            switch (type) {
                case ITEM_TYPE_ARMOR: list = &defs.armor, used = civ ? &civ->armor_types : nullptr; break;
                case ITEM_TYPE_PANTS: list = &defs.pants, used = civ ? &civ->pants_types : nullptr; break;
                case ITEM_TYPE_GLOVES: list = &defs.gloves, used = civ ? &civ->gloves_types : nullptr; break;
                case ITEM_TYPE_SHOES: list = &defs.shoes, used = civ ? &civ->shoes_types : nullptr; break;
                case ITEM_TYPE_HELM: list = &defs.helms, used = civ ? &civ->helm_types : nullptr; break;
                // With the lists passed today only shields get here. A new kind needs its own
                // case, or its subtype would be drawn from the shield definitions.
                default: list = &defs.shields, used = civ ? &civ->shield_types : nullptr; break;
            }
            const int32_t sub = random_subtype(*list);
            if (!accepted_at(subtype_percent(*list, sub, used))) return false;
            add_item(type, sub);
            return true;
        });
    }
    void furniture()
    {
        static constexpr int16_t KINDS[] = {
            ITEM_TYPE_DOOR,     ITEM_TYPE_FLOODGATE,  ITEM_TYPE_BED,        ITEM_TYPE_CHAIR,       ITEM_TYPE_WINDOW,
            ITEM_TYPE_CAGE,     ITEM_TYPE_BARREL,     ITEM_TYPE_TABLE,      ITEM_TYPE_COFFIN,      ITEM_TYPE_STATUE,
            ITEM_TYPE_BOX,      ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET,     ITEM_TYPE_BIN,
            ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE,   ITEM_TYPE_QUERN,      ITEM_TYPE_MILLSTONE,   ITEM_TYPE_TRACTION_BENCH,
            ITEM_TYPE_SLAB,     ITEM_TYPE_BAG};
        // 22 is the length of KINDS and must follow it. The draw after the add is discarded but
        // still moves the random sequence on.
        add_item(KINDS[random_below(22)], -1);
        (void)random_draw();
    }
    void craft()
    {
        static constexpr int16_t KINDS[] = {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN,
                                            ITEM_TYPE_RING,     ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_GEM};
        // Shifting a 31-bit draw right by 28 leaves 0 to 7, one value for each of the eight kinds:
        // 805306368 becomes 3, a crown. Adding or removing a kind breaks this mapping.
        add_item(KINDS[(random_draw() >> 28) & 7], -1);
        (void)random_draw();
    }
    void other_goods()
    {
        static constexpr int16_t KINDS[] = {
            ITEM_TYPE_CATAPULTPARTS, ITEM_TYPE_BALLISTAPARTS, ITEM_TYPE_SIEGEAMMO, ITEM_TYPE_TRAPCOMP, ITEM_TYPE_COIN,
            ITEM_TYPE_ANVIL,         ITEM_TYPE_TOTEM,         ITEM_TYPE_CHAIN,     ITEM_TYPE_FLASK,    ITEM_TYPE_GOBLET,
            ITEM_TYPE_BUCKET,        ITEM_TYPE_ANIMALTRAP,    ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY,     ITEM_TYPE_SPLINT,
            ITEM_TYPE_CRUTCH,        ITEM_TYPE_TOOL,          ITEM_TYPE_BOLT_THROWER_PARTS};
        const itemdef_handlerst &defs = world.raws.itemdefs;
        draw_until_accepted([&] {
            // 18 is the length of KINDS and must follow it.
            const int16_t type = KINDS[random_below(18)];
            const std::vector<itemdefst *> *list = nullptr;
            const std::vector<int16_t> *used = nullptr;
            // The civilisation's use of a kind is known either from a list (used) or by asking the
            // entity (uses); each case with subtypes sets one of them.
            bool (historical_entityst::*uses)(int16_t) const = nullptr;
            switch (type) {
                case ITEM_TYPE_SIEGEAMMO: list = &defs.siegeammo, used = civ ? &civ->siege_ammo_types : nullptr; break;
                case ITEM_TYPE_TRAPCOMP: list = &defs.trapcomps, uses = &historical_entityst::uses_trapcomp_type; break;
                case ITEM_TYPE_INSTRUMENT:
                    list = &defs.instruments, uses = &historical_entityst::uses_instrument_type;
                    break;
                case ITEM_TYPE_TOY: list = &defs.toys, uses = &historical_entityst::uses_toy_type; break;
                case ITEM_TYPE_TOOL: list = &defs.tools, uses = &historical_entityst::uses_tool_type; break;
                default: break;
            }
            if (!list) {
                // Kinds without definitions are taken at once, apart from the totem. It is refused
                // four times in five and the kind drawn anew, which makes it a fifth as likely as
                // its neighbours.
                if (!accepted_at(type == ITEM_TYPE_TOTEM ? 20 : 100)) return false;
                add_item(type, -1);
                return true;
            }
            const int32_t sub = random_subtype(*list);
            int32_t percent = subtype_percent(*list, sub, used);
            // subtype_percent had no list to go by here, so 100 just means the definition may be
            // liked. Asking the entity only then leaves a 0 in place and spares it an invalid
            // subtype.
            if (uses && civ && percent == 100) percent = (civ->*uses)(int16_t(sub)) ? 100 : 1;
            if (!accepted_at(percent)) return false;
            add_item(type, sub);
            return true;
        });
    }
    // The creatures the civilisation's people keep: every race of its
    // seven animal lists, once each, in list order.
    std::vector<int32_t> civ_creatures() const
    {
        std::vector<int32_t> out;
        // An empty result switches off the civilisation's creature draw and makes the matching
        // filter in liked_creature pass everything.
        if (!civ) return out;
        for (const entity_creature_listst &list : civ->resources.animals)
            for (int32_t race : list.race)
                if (race >= 0 && std::find(out.begin(), out.end(), race) == out.end()) out.push_back(race);
        return out;
    }
    bool likes_creature(int32_t race) const
    {
        // The type is compared too, since hated vermin sit in the same list with a race in ids[0].
        for (const unit_preference *p : soul.preferences)
            if (p && p->type == UNIT_PREFERENCE_CREATURE && p->ids[0] == race) return true;
        return false;
    }
    void civ_creature(const std::vector<int32_t> &kept)
    {
        if (!kept.empty()) add(UNIT_PREFERENCE_CREATURE, kept[random_below(uint32_t(kept.size()))]);
    }
    void liked_creature(const std::vector<int32_t> &kept)
    {
        const creature_handlerst &creatures = world.raws.creatures;
        if (creatures.creatures.empty()) return;
        // Draws that land on a usable creature count towards the limit of 1000; when it is reached
        // the unit goes without this like.
        for (int32_t tries = 0; tries < 1000;) {
            int32_t race = int32_t(random_below(uint32_t(creatures.creatures.size())));
            const creature_rawst *c = creatures.creatures[size_t(race)];
            // An entry that is missing or has no castes is replaced by the unit's own race, which
            // then goes through the same filters.
            if (!c || c->caste.empty()) {
                race = unit.race;
                c = creatures.get_creature(race);
                if (!c) return;
            } else {
                ++tries;
            }
            if (c->flags.is_set(CREATURE_RAW_FLAG_EQUIPMENT)) continue;
            // Beasts, titans and unique demons are left out, unless the unit is itself of that
            // race.
            if (race != unit.race &&
                (c->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST) ||
                 c->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_TITAN) ||
                 c->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON)))
                continue;
            // A creature its own people keep was had by the draw before.
            if (std::find(kept.begin(), kept.end(), race) != kept.end()) continue;
            add(UNIT_PREFERENCE_CREATURE, race);
            return;
        }
    }
    void hated_vermin()
    {
        const creature_handlerst &creatures = world.raws.creatures;
        // Gathered before drawing so that a world without such vermin returns at once instead of
        // retrying over nothing.
        std::vector<int32_t> hateable;
        for (size_t i = 0; i < creatures.creatures.size(); ++i)
            if (creatures.creatures[i] && creatures.creatures[i]->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_VERMIN_HATEABLE))
                hateable.push_back(int32_t(i));
        if (hateable.empty()) return;
        draw_until_accepted([&] {
            const int32_t race = hateable[random_below(uint32_t(hateable.size()))];
            // A creature cannot be both liked and hated, which works only because the creature
            // likes are added before this runs.
            if (likes_creature(race)) return false;
            add(PREFERENCE_HATED_VERMIN, race);
            return true;
        });
    }
    void plant(int16_t kind, const std::vector<int32_t> &indexes)
    {
        if (!indexes.empty()) add(kind, indexes[random_below(uint32_t(indexes.size()))]);
    }
    // Reads civ without a check, so it may be called only when there is a civilisation.
    void art_forms()
    {
        const std::vector<int32_t> *lists[3] = {&civ->poetic_form_ids, &civ->musical_form_ids, &civ->dance_form_ids};
        for (int32_t k = 0; k < 3; ++k) {
            // The roll comes before the test for an empty list, so a draw is spent on each form
            // kind either way.
            if (!chance(ONE_IN_2) || lists[k]->empty()) continue;
            const int32_t form = (*lists[k])[random_below(uint32_t(lists[k]->size()))];
            add(PREFERENCE_FORM_KINDS[k], form);
            // The knowledge lists are numbered from 1: poetic 1, musical 2, dance 3. In mood 8 the
            // like is still added but no progress is made, matching unit_raise_form_knowledge.
            if (unit.mood != 8) soul.add_knowledge_progress(k + 1, form, 500);
            // History knows what its figure likes to hear, read or dance.
            if (history_figurest *figure = unit.get_historical_figure()) {
                histfig_knowledgest &known = figure->ensure_knowledge();
                std::vector<int32_t> *lists[3] = {&known.known_poetic_forms, &known.known_musical_forms,
                                                  &known.known_dance_forms};
                std::vector<int32_t> &into = *lists[k];
                // The figure's list is kept sorted and without duplicates, which lower_bound
                // depends on. With {3, 8}, form 5 goes in between, while form 8 is already there
                // and changes nothing.
                const auto at = std::lower_bound(into.begin(), into.end(), form);
                if (at == into.end() || *at != form) into.insert(at, form);
            }
        }
    }
};

}  // namespace

// Adds likes for a unit that can learn, has a soul and no undead_info, and only in the keepstead
// game mode. Nothing already in the soul's list is removed, so a second call would add a second
// set. The order of the steps matters where a later draw looks at earlier likes.
void unit_generate_preferences(unitst &unit, bool without_civilisation_too)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || unit.undead_info || !unit.can_learn() || !unit.current_soul) return;
    const historical_entityst *civ = get_entity_by_id(world.entities, unit.civ_id);
    // The flag decides whether a unit whose civilisation is not found gets likes at all; if it
    // does, the used-item limits fall away.
    if (!civ && !without_civilisation_too) return;
    generatorst g{unit, *unit.current_soul, civ};
    g.inorganics();
    g.class_materials();
    const descriptor_listsst &descriptors = world.raws.descriptors;
    // The chance is rolled first, so an empty list still uses up a draw.
    if (chance(ONE_IN_2) && !descriptors.colors.empty())
        g.add(UNIT_PREFERENCE_COLOR, int32_t(random_below(uint32_t(descriptors.colors.size()))));
    if (chance(ONE_IN_5) && !descriptors.shapes.empty())
        g.add(UNIT_PREFERENCE_SHAPE, int32_t(random_below(uint32_t(descriptors.shapes.size()))));
    if (chance(ONE_IN_3)) g.weapon_or_ammo();
    if (chance(ONE_IN_3))
        g.clothing({ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS, ITEM_TYPE_GLOVES, ITEM_TYPE_SHOES, ITEM_TYPE_HELM,
                    ITEM_TYPE_SHIELD});
    // Independent of the clothing draw above, so one unit may get a like from both. This one swaps
    // shields for backpacks and quivers.
    if (chance(ONE_IN_7))
        g.clothing({ITEM_TYPE_ARMOR, ITEM_TYPE_PANTS, ITEM_TYPE_GLOVES, ITEM_TYPE_SHOES, ITEM_TYPE_HELM,
                    ITEM_TYPE_BACKPACK, ITEM_TYPE_QUIVER});
    if (chance(ONE_IN_3)) g.furniture();
    if (chance(ONE_IN_3)) g.craft();
    if (chance(ONE_IN_3)) g.other_goods();
    g.foods();
    // Built once for both creature draws: the first picks from it, the second avoids it, so the
    // two cannot name the same race.
    const std::vector<int32_t> kept = g.civ_creatures();
    if (chance(ONE_IN_2) && !kept.empty()) g.civ_creature(kept);
    if (chance(ONE_IN_2)) g.liked_creature(kept);
    // Has no chance roll, and must stay after both creature draws because it turns down races they
    // added.
    g.hated_vermin();
    if (chance(ONE_IN_50)) g.plant(PREFERENCE_TREE, world.raws.plants.tree_indexes);
    if (chance(ONE_IN_10)) g.plant(PREFERENCE_PLANT, world.raws.plants.shrub_indexes);
    if (civ) g.art_forms();
}

void unit_raise_form_knowledge(unitst &unit, int32_t list, int32_t form_id, int32_t level)
{
    // A level of zero or less is ignored, so this never lowers knowledge; mood 8 blocks it as it
    // does in art_forms.
    if (level <= 0 || !unit.current_soul || unit.mood == 8) return;
    unit.current_soul->raise_knowledge_level(list, form_id, level);
}
