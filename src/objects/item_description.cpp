// The long description of an item on the item sheet: the opening sentence
// (what it is, how well made and by whom), the size it was made for, a meal's
// ingredients or its decorations, a dyed thread's or skin's colour, a coin's
// minting, what a powder dyes, its wear, what covers it and a tool's or
// instrument's own text.

#include <string>

#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/misc/descriptors.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/coin_batch.h"
#include "objects/item_description_parts.h"
#include "objects/item_kinds.h"
#include "objects/item_type_name.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

constexpr int32_t PLANT_FLAG_BUNDLE = 4;

// A material that does not decode counts as having no flags, so the callers need no null test of
// their own.
bool material_has(const itemst &item, int32_t flag)
{
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    return m && m->flags.is_set(flag);
}

bool thread_like(const itemst &item)
{
    return material_has(item, MATERIAL_FLAG_THREAD_PLANT) || material_has(item, MATERIAL_FLAG_SILK) ||
           material_has(item, MATERIAL_FLAG_YARN);
}

// Whether the opening sentence speaks of several things, and whether it
// takes an article.
void opening_form(const itemst &item, bool &plural, bool &article)
{
    // These defaults give "This is a", and the cases below change only what differs from that. A
    // type that is not listed keeps both.
    plural = false;
    article = true;
    switch (item.get_type()) {
    case ITEM_TYPE_BAR:
        article = false;
        // One bar reads "These are", except for material type 7, which reads "This is".
        plural = item.get_mat_type() != 7;
        break;
    case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_BLOCKS: case ITEM_TYPE_ROUGH: case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_SEEDS: case ITEM_TYPE_CATAPULTPARTS: case ITEM_TYPE_BALLISTAPARTS: case ITEM_TYPE_TRAPPARTS:
    case ITEM_TYPE_BOLT_THROWER_PARTS:
        article = false;
        plural = true;
        break;
    case ITEM_TYPE_BOULDER:
        article = false;
        // One boulder reads "This is" only when its material type is 0 and its index is set. Type
        // 0 with index -1 still reads "These are".
        plural = !(item.get_mat_type() == 0 && item.get_mat_index() != -1);
        break;
    case ITEM_TYPE_WOOD:
        article = false;
        plural = !(item.flags & ITEM_FLAG_IN_BUILDING);
        break;
    case ITEM_TYPE_THREAD:
        // Silk and webs keep the default "This is a". Other thread loses the article, and metal
        // thread also turns plural.
        if (!material_has(item, MATERIAL_FLAG_SILK) && !(item.flags & ITEM_FLAG_WEB)) {
            article = false;
            plural = material_has(item, MATERIAL_FLAG_IS_METAL);
        }
        break;
    case ITEM_TYPE_CLOTH: case ITEM_TYPE_MEAT: case ITEM_TYPE_POWDER_MISC: case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_LIQUID_MISC: case ITEM_TYPE_GLOB: article = false; break;
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
        // A critter with a name of its own takes no article, so the name can follow "This is"
        // directly.
        if (const auto *critter = dynamic_cast<const item_critterst *>(&item); critter && critter->name.has_name)
            article = false;
        break;
    case ITEM_TYPE_SKIN_TANNED: article = item.get_mat_index() == -1; break;
    default: break;
    }
}

// The words carry a leading space because they are appended straight after the opening, which ends
// without one. Quality 4 on a crafted object gives "This is an" and then " exceptional".
const char *quality_word(int16_t quality, bool food)
{
    static const char *FOOD[] = {"", " well-prepared", " finely-prepared", " superiorly prepared",
                                 " exceptional prepared", " masterfully prepared"};
    static const char *MADE[] = {"", " well-crafted", " finely-crafted", " superior quality", " exceptional",
                                 " masterful"};
    // Both tables have six entries, so this test must come before the lookup. Quality 0 passes it
    // and yields an empty word.
    if (quality < 0 || quality > 5) return "";
    return food ? FOOD[quality] : MADE[quality];
}

// These words end in a space or a hyphen because the cooking word follows at once: quality 1 gives
// "well-cooked " and quality 2 gives "finely cooked ".
const char *ingredient_adverb(int16_t quality)
{
    static const char *WORDS[] = {"", "well-", "finely ", "superiorly ", "exceptionally ", "masterfully "};
    return quality >= 0 && quality <= 5 ? WORDS[quality] : "";
}

// The result is -1 when there is no adventurer or the game is in neither mode. No known maker race
// equals that, so the size is then told for every such garment.
int16_t viewer_race()
{
    if (gamemode == GAMEMODE_ADVENTURE) return world.adventurer ? (int16_t)world.adventurer->race : (int16_t)-1;
    if (gamemode == GAMEMODE_KEEPSTEAD) return plotinfo.race_id;
    return -1;
}

// An id that finds no figure still writes a clause, so the sentence reads the same way with or
// without a known maker. Bit 2 of link_flags wraps the name in a page link.
void figure_clause(std::string &out, int32_t figure_id, int32_t link_flags)
{
    const history_figurest *figure = world.history.find_figure(figure_id);
    if (!figure) {
        out += " created by an unknown artisan";
        return;
    }
    out += " created by ";
    const bool link = (link_flags & 2) != 0;
    if (link) out += "[LPAGE:HF:" + std::to_string(figure_id) + "]";
    std::string name;
    figure->name.get_native_name(name);
    out += name;
    if (link) out += "[/LPAGE]";
}

}  // namespace

// Text is appended to out and nothing already there is cleared. The sentences end in their own
// spacing or markup, so a step that has nothing to say can be skipped without leaving a gap.
void make_item_description(const itemst &item, std::string &out, bool show_history, bool plain, int32_t unused,
                           int32_t link_flags)
{
    (void)unused;
    // A mood item has its quality word and maker withheld, here and in the helpers that receive
    // this value. One general sentence on its workmanship is written instead.
    const bool mood = (item.flags & ITEM_FLAG_MOOD_ARTIFACT) != 0;
    const int16_t type = item.get_type();
    const int32_t stack = item.get_stack_size();
    if (!plain) out += "[P]";

    // The opening sentence.
    const auto &plants = world.raws.plants.plants;
    const int32_t plant = item.get_mat_index();
    // The material index is used here as a plant index, so both bounds are tested before the raws
    // are read. A stack of 1 gives "This is a bundle of" and a stack of 3 gives "These are 3
    // bundles of".
    if (type == ITEM_TYPE_PLANT && plant >= 0 && size_t(plant) < plants.size() &&
        plants[size_t(plant)]->flags.is_set(PLANT_FLAG_BUNDLE)) {
        out += stack < 2 ? "This is a bundle of" : "These are " + std::to_string(stack) + " bundles of";
    } else {
        bool plural, article;
        opening_form(item, plural, article);
        // The plural and article forms matter only for a stack of exactly one. A stack of 5 reads
        // "This is a stack of 5", and a count of zero or less leaves the number out.
        if (stack == 1) {
            out += plural ? "These are" : "This is";
            if (article) {
                out += " a";
                // Quality 4 is the one level whose word begins with a vowel, in the food table as
                // well as the other one.
                if (item.get_quality() == 4 && !(item.flags & ITEM_FLAG_ARTIFACT)) out += 'n';
            }
        } else {
            out += "This is a stack of";
            if (stack > 1) out += " " + std::to_string(stack);
        }
    }
    if (!mood) out += quality_word(item.get_quality(), type == ITEM_TYPE_FOOD);
    std::string name;
    item.get_full_name(name, 0, -1);
    out += " " + name;
    // This is null for an item that is not a crafted one, so each later use of the maker or the
    // maker's race tests it first.
    const auto *crafted = dynamic_cast<const item_craftedst *>(&item);
    if (!mood && item.get_quality() == 5 && crafted) figure_clause(out, crafted->maker, link_flags);
    out += ".  ";
    if (mood) {
        std::string craftsman;
        // The test for a crafted item comes first so that maker_race is not read through a null
        // pointer. The word must be a bare noun because "ship" is joined to it, as in
        // "craftsmanship".
        if (!crafted || !world.raws.creatures.get_profession_name(craftsman, crafted->maker_race, -1, 25, false, false))
            craftsman = "craftsman";
        out += "All " + craftsman + "ship is of the highest quality.  ";
    }

    // The size it was made for.
    if (crafted && (type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM ||
                    type == ITEM_TYPE_GLOVES || type == ITEM_TYPE_PANTS)) {
        // The size is worth telling only when it differs from the viewer's. Race 3 looking at a
        // garment made by race 3 gets no sentence.
        if (crafted->maker_race != -1 && crafted->maker_race != viewer_race()) {
            std::string race;
            world.raws.creatures.get_creature_name(race, crafted->maker_race, 2, false);
            out += "It is sized for " + race + ".  ";
        }
    }

    // The image a statue or figurine bears.
    describe_item_own_image(const_cast<itemst &>(item), out, mood, show_history, plain, link_flags);

    // A meal's ingredients, last first.
    if (const auto *food = dynamic_cast<const item_foodst *>(&item); food && !food->ingredients.empty()) {
        out += "The ingredients are ";
        // The separator follows the index, which counts down. Three ingredients A, B and C come
        // out as "C, B and A", with the full stop written at index 0.
        for (size_t i = food->ingredients.size(); i-- > 0;) {
            const item_food_ingredientst &ing = *food->ingredients[i];
            out += ingredient_adverb(ing.quality);
            out += ing.ingredient_index != 0 ? "cooked " : "minced ";
            std::string noun;
            get_item_type_name(noun, ing.item_type, ing.item_subtype, ing.mat_type, ing.mat_index, -1);
            out += noun;
            out += i >= 2 ? ", " : i == 1 ? " and " : ".  ";
        }
    }

    // A made item's decorations and own parts; a dyed thread or skin.
    bool dyed = false;
    // Images put off until wanted are made as the description asks for them.
    itemst &bearer = const_cast<itemst &>(item);
    // A book has its pages told in place of its improvements, and a meal has had its ingredients
    // told above, so neither goes through the improvement sentences.
    if (type == ITEM_TYPE_BOOK) describe_book_pages(item, out, plain);
    else if (type != ITEM_TYPE_FOOD) describe_item_improvements(bearer, out, mood, show_history, plain, link_flags, dyed);
    // The dye of raw thread and tanned skin is kept on the item itself and not in an improvement,
    // so it needs this separate call.
    if (type == ITEM_TYPE_THREAD || type == ITEM_TYPE_SKIN_TANNED) describe_item_own_dye(item, out, plain, link_flags);

    // The coin's minting.
    if (const auto *coin = dynamic_cast<const item_coinst *>(&item);
        coin && coin->coin_batch >= 0 && size_t(coin->coin_batch) < world.coin_batches.size() &&
        world.coin_batches[size_t(coin->coin_batch)]) {
        std::string paragraph;
        describe_coin_batch(*world.coin_batches[size_t(coin->coin_batch)], coin->coin_batch, paragraph, show_history,
                            link_flags);
        const char *separator = plain ? "  " : "[R]";
        out += separator + paragraph + separator;
    }

    const char *paragraph_end = plain ? "  " : "[R]";
    // What a powder dyes.
    if (type == ITEM_TYPE_POWDER_MISC) {
        const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
        // A material that does not decode gives -1, which the range test below turns into no
        // sentence.
        const int32_t color = m ? m->powder_dye_color : -1;
        const auto &colors = world.raws.descriptors.colors;
        if (color >= 0 && size_t(color) < colors.size() && colors[size_t(color)])
            out += "When used as a dye, it produces " + colors[size_t(color)]->name + "." + paragraph_end;
    }

    // The call needs no type test here, because it writes nothing for an item that is not a slab.
    describe_slab_text(item, out, plain);

    // Wear.
    static const char *SOLID_WEAR[] = {"This object is showing some wear.  ", "This object is heavily worn.  ",
                                       "This object is mangled.  "};
    static const char *WOVEN_WEAR[] = {"This object is showing some wear.  ", "This object is threadbare.  ",
                                       "This object is in tatters.  "};
    // The levels 1 to 3 map to entries 0 to 2 of either table. Level 0 and any level above 3 give
    // no sentence.
    const uint16_t wear = item.get_wear();
    if (wear >= 1 && wear <= 3) {
        // Bodies, creatures, food and eggs keep the solid wording even when their material counts
        // as thread, so a corpse is not called threadbare.
        bool body_like = false;
        switch (type) {
        case ITEM_TYPE_CORPSE: case ITEM_TYPE_CORPSEPIECE: case ITEM_TYPE_REMAINS: case ITEM_TYPE_FISH:
        case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_VERMIN: case ITEM_TYPE_PET: case ITEM_TYPE_FOOD: case ITEM_TYPE_EGG:
            body_like = true;
            break;
        default: break;
        }
        out += (body_like || !thread_like(item) ? SOLID_WEAR : WOVEN_WEAR)[wear - 1];
    }

    // What covers it.
    if (const auto *actual = dynamic_cast<const item_actualst *>(&item);
        actual && type != ITEM_TYPE_GLOB && type != ITEM_TYPE_LIQUID_MISC && type != ITEM_TYPE_DRINK)
        for (const contaminantst *c : actual->contaminants) {
            // Each covering gets a sentence of its own. An amount of 99 is "spattered" and 100 is
            // "coated".
            std::string material;
            get_material_class_word(world, material, c->mat_type, c->mat_index, 0, false, c->mat_state);
            out += std::string("It is ") + (c->amount < 100 ? "spattered" : "coated") + " with " + material + ".  ";
        }

    // The definition's own text of a tool or an instrument.
    const std::string *definition_text = nullptr;
    // The definition pointer may be null, since a dynamic_cast of null yields null and the text is
    // then left unset.
    if (const auto *tool = dynamic_cast<const item_toolst *>(&item))
        if (const auto *def = dynamic_cast<const itemdef_toolst *>(tool->subtype_def))
            definition_text = &def->description;
    if (const auto *instrument = dynamic_cast<const item_instrumentst *>(&item))
        if (const auto *def = dynamic_cast<const itemdef_instrumentst *>(instrument->subtype_def))
            definition_text = &def->description;
    if (definition_text && !definition_text->empty()) {
        const char *mark = plain ? "  " : "[B]";
        out += mark + *definition_text + mark;
    }
}
