// Item names: the display name of each kind (the type noun with the item's
// own data, or what a kind names specially: sharpened rocks, book titles,
// totems, meals, named pets, cages and the keepstead's storage containers),
// the article, the generic noun, and the full name every screen shows with
// its quality, decoration, wear and designation marks.

#include <algorithm>

#include "core/game_mode.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/histfig.h"
#include "history/name.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_storage.h"
#include "objects/item_type_name.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Builds an item's name in layers. get_full_name first settles names that stand alone, such as a
// named artifact's, then adds the article and, in name mode 0, wraps the display name in marks.
// append_item_display_name picks the wording by item type and falls back on base_name. Some
// containers are named after what lies inside, so naming one can run get_full_name on its
// contents. The helpers append to the caller's string, and those that return false have appended
// nothing, so the caller can still add the base name.
const artifact_recordst *artifact_of(const itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_IS_ARTIFACT) return find_artifact_record(ref->get_id());
    return nullptr;
}

// Items that are not crafted have no maker's race and give -1.
int16_t made_for_race(const itemst &item)
{
    const auto *crafted = dynamic_cast<const item_craftedst *>(&item);
    return crafted ? crafted->maker_race : (int16_t)-1;
}

void base_name(const itemst &item, std::string &out, uint8_t name_mode)
{
    // Mode 1 names a single item whatever the stack holds, mode 2 passes -1 for the plural that
    // plain_plural wants, and any other mode uses the real stack size.
    const int32_t count = name_mode == 1 ? 1 : name_mode == 2 ? -1 : item.get_stack_size();
    get_item_type_name(out, item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index(), count,
                       item.flags, true, artifact_of(item), made_for_race(item), item.id, false, 0, item.flags2);
}

std::string material_noun(int16_t mat_type, int32_t mat_index)
{
    std::string words;
    get_material_class_word(world, words, mat_type, mat_index, 0, false, 0);
    return words;
}

void rock_name(const item_rockst &rock, std::string &out)
{
    const materialst *m = decode_material(world, rock.mat_type, rock.mat_index);
    // An edge of zero or less means the rock was not sharpened; set_edge also leaves 0 on a rock
    // it was not forced to sharpen.
    if (rock.edge <= 0) {
        const auto &inorganics = world.raws.inorganics.inorganics;
        // The index is checked against the table before use, and only material type 0 is looked up
        // there. A remnant is called by its material noun alone, without "small" or "rock".
        const bool remnant = rock.mat_type == 0 && rock.mat_index >= 0 && size_t(rock.mat_index) < inorganics.size() &&
                             inorganics[size_t(rock.mat_index)] &&
                             inorganics[size_t(rock.mat_index)]->flags.is_set(INORGANIC_MYTHICAL_REMNANT);
        const size_t start = out.size();
        if (!remnant) out += "small ";
        if (rock.mat_type != -1) {
            out += material_noun(rock.mat_type, rock.mat_index);
            if (!remnant) out += ' ';
        }
        if (!remnant) out += "rock";
        // Reached only for a remnant whose noun came out empty, since any other rock has already
        // added "small "; it keeps the name from being blank.
        if (out.size() == start) out += "small rock";
        return;
    }
    // Tested before the missing-material case, so an icicle gets its name even when its material
    // does not decode.
    if (rock.mat_type == 6) {
        out += "icicle";
        return;
    }
    if (!m) {
        out += "sharp unknown material";
        return;
    }
    const int64_t e = m->max_edge, s = rock.edge;
    // The steps mirror the fractions set_edge writes, tested from the highest down: with a limit
    // of 10000, an edge of 8000 gives "*sharp* " and one of 5000 gives no mark. The same
    // characters stand for qualities 1 to 5 in quality_mark.
    const char *mark = s >= e ? "\x0f" : s >= e * 9 / 10 ? "\xf0" : s >= e * 8 / 10 ? "*" : s >= e * 7 / 10 ? "+"
                       : s >= e * 6 / 10                 ? "-"
                                                         : "";
    out += mark;
    out += "sharp";
    out += mark;
    out += ' ';
    out += rock.mat_type != -1 ? material_noun(rock.mat_type, rock.mat_index) : "rock";
}

void totem_name(const item_totemst &totem, std::string &out)
{
    if (totem.totem_race != -1) {
        const caste_rawst *caste = world.raws.creatures.get_caste(totem.totem_race, totem.totem_caste);
        // A caste that is missing, unnamed or called "nothing" gives way to the creature's general
        // name.
        if (caste && !caste->caste_name.empty() && caste->caste_name != "nothing") out += caste->caste_name;
        else {
            std::string name;
            world.raws.creatures.get_creature_name(name, totem.totem_race, 1, false);
            out += name;
        }
        out += ' ';
        // The body part is added only when its index lies within this caste's parts, so a caste
        // "dog" with a part "skull" reads "dog skull totem", and a bad index leaves "dog totem".
        if (caste && totem.totem_part >= 0 && size_t(totem.totem_part) < caste->body_info.body_parts.size()) {
            const auto &names = caste->body_info.body_parts[size_t(totem.totem_part)]->name_singular;
            if (!names.empty()) out += names[0] + " ";
        }
    }
    out += "totem";
    if (totem.stack_size != 1) out += 's';
}

void food_name(const item_foodst &food, std::string &out, uint8_t name_mode)
{
    if (food.flags & ITEM_FLAG_ROTTEN) out += "rotten ";
    // Only the first ingredient enters the name, and it is named as a single item whatever the
    // meal's own stack size.
    if (!food.ingredients.empty()) {
        const item_food_ingredientst &first = *food.ingredients[0];
        get_item_type_name(out, first.item_type, first.item_subtype, first.mat_type, first.mat_index, 1, 0, true,
                           nullptr, -1, -1, true, 0, 0);
        out += ' ';
    }
    const auto *def = dynamic_cast<const itemdef_foodst *>(food.food_def);
    out += def ? def->name : "Prepared Food";
    // The count is shown in mode 0 alone, so a stack of 4 ends in " [4]" there but not when the
    // meal's name is used inside a container's name.
    if (food.stack_size > 1 && name_mode == 0) {
        out += " [";
        append_int(food.stack_size, out);
        out += ']';
    }
}

// The word of a storage class in a barrel's or a bin's name; empty for a
// class without one.
const char *storage_word(const item_storage_keyst &key, bool food)
{
    if (food) {
        switch (key.table) {
        case STORAGE_KEY_FOOD: return "Prepared Food";
        case STORAGE_KEY_SEEDS_ANY:
        case STORAGE_TABLE_SEED: return "Seed";
        case STORAGE_KEY_PLANTS_ANY:
        case STORAGE_TABLE_PLANT: return "Plant";
        case STORAGE_KEY_CHEESES_ANY:
        case STORAGE_TABLE_CHEESE: return "Cheese";
        case STORAGE_KEY_FISH_ANY: return "Fish";
        case STORAGE_KEY_MEAT_ANY:
        case STORAGE_TABLE_CREATURE: return "Meat";
        case STORAGE_KEY_POWDERS_ANY:
        case STORAGE_TABLE_PLANT_POWDER: return "Mill";
        case STORAGE_KEY_FAT: return "Fat";
        case STORAGE_KEY_TALLOW: return "Rendered Fat";
        case STORAGE_KEY_GLOB_PASTE: return "Paste";
        case STORAGE_KEY_GLOB_PRESSED: return "Pressed Material";
        // Null, unlike the empty string below, tells container_name to name the goods themselves
        // instead of their class.
        default: return nullptr;
        }
    }
    switch (key.table) {
    case STORAGE_KEY_ARMOR: return "Armor";
    case STORAGE_KEY_WEAPONS: return "Weapon";
    case STORAGE_KEY_AMMO: return "Ammo";
    case STORAGE_KEY_COINS: return "Coin";
    case STORAGE_KEY_BARS_BLOCKS: return "Bar/Block";
    case STORAGE_KEY_GEMS: return "Gem";
    case STORAGE_KEY_FINISHED_GOODS: return "Finished Goods";
    case STORAGE_KEY_LEATHER: return "Leather";
    case STORAGE_KEY_CLOTH: return "Cloth";
    case STORAGE_KEY_SHEETS: return "Sheet";
    // An empty string rather than null, because container_name appends the bin's word without
    // checking it.
    default: return "";
    }
}

const itemst *first_content(const itemst &item)
{
    // References that no longer lead to an item are passed over, so the result is the first
    // content that can be found, or null.
    for (general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *content = ref->get_item()) return content;
    return nullptr;
}

std::string plain_plural(const itemst &item)
{
    std::string name;
    // Mode 2 keeps book titles, artifact names and quality marks out, and article mode -1 adds no
    // article.
    item.get_full_name(name, 2, -1);
    return name;
}

// The extra text goes inside the brackets after the material, so the word "oak" with ", large"
// gives " (oak, large)".
std::string material_brackets(const itemst &item, const std::string &extra)
{
    std::string words;
    get_material_class_word(world, words, item.get_mat_type(), item.get_mat_index(), 0, true, 0);
    return " (" + words + extra + ")";
}

// A container of the keepstead named after what it holds; false to use the
// base name.
bool container_name(const itemst &item, std::string &out)
{
    const int16_t type = item.get_type();
    const itemst *first = first_content(item);
    if (type == ITEM_TYPE_BAG) {
        if (!first) return false;
        // A bag is named after its first content only if it counts as a food item or that content
        // is a powder of material type 0; other bags keep the base name.
        if (item.is_food_item(true) ||
            (first->get_type() == ITEM_TYPE_POWDER_MISC && first->get_mat_type() == 0)) {
            out += plain_plural(*first) + " Bag" + material_brackets(item, "");
            return true;
        }
        return false;
    }
    const item_storage_keyst key = get_contents_storage_key(item);
    if (type == ITEM_TYPE_BIN) {
        // Without a storage key there is no class to name the bin by, and nothing has been written
        // yet, so the base name can follow.
        if (key.is_null()) return false;
        out += storage_word(key, false);
        out += " Bin" + material_brackets(item, "");
        return true;
    }
    std::string noun = " Barrel", extra;
    if (type == ITEM_TYPE_TOOL) {
        // Tools share the barrel's naming only when they store food; the tool's own name then
        // replaces "Barrel", and its adjective joins the material in the brackets.
        if (!item.is_food_storage()) return false;
        const auto *tool = dynamic_cast<const item_toolst *>(&item);
        const auto *def = tool ? dynamic_cast<const itemdef_toolst *>(tool->subtype_def) : nullptr;
        noun = " " + (def ? def->name : std::string("tool"));
        if (def && !def->adj.empty()) extra = ", " + def->adj;
    }
    if (!key.is_null()) {
        if (const char *word = storage_word(key, true)) out += word;
        else if (first) {
            // A class without a word is named after the goods. If the first content is itself a
            // container, what lies in it is named instead, one level down only.
            const itemst *inner = first_content(*first);
            out += plain_plural(inner ? *inner : *first);
        }
        out += noun + material_brackets(item, extra);
        return true;
    }
    // With no key for the contents as a whole, a single flagged content can still give the name;
    // failing that, the base name is used.
    if (const itemst *content = item.find_flagged_content()) {
        out += plain_plural(*content) + noun + material_brackets(item, extra);
        return true;
    }
    return false;
}

// A cage named after the creatures in it; false for the base name.
bool cage_name(const itemst &cage, std::string &out)
{
    if (cage.general_refs.empty()) return false;
    int16_t race = -1, caste = -1;
    int32_t mark = -1;
    bool any = false, shared = false, caste_known = true, mark_known = true, water = false;
    // The first creature sets race, caste and mark, and each later one is compared with it.
    // Another race makes the cage shared, while another caste or mark of the same race only drops
    // detail from the name.
    auto contribute = [&](int16_t r, int16_t c, int32_t m) {
        if (!any) {
            any = true;
            race = r;
            caste = c;
            mark = m;
            return;
        }
        if (r != race) shared = true;
        else {
            if (c != caste) caste_known = false;
            if (m != mark) mark_known = false;
        }
    };
    for (general_refst *ref : cage.general_refs) {
        // Once two races have met, the word is settled and no later creature can change it.
        if (shared) break;
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            const itemst *content = ref->get_item();
            if (!content) continue;
            const int16_t t = content->get_type();
            // Small creatures kept as items carry no mark of their own and count as 0, so they
            // agree with unmarked units of the same race and caste.
            if (t == ITEM_TYPE_VERMIN || t == ITEM_TYPE_PET) contribute(content->get_race(), content->get_caste(), 0);
            if (t == ITEM_TYPE_DRINK || t == ITEM_TYPE_LIQUID_MISC) water = true;
        } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
            if (const unitst *unit = ref->get_unit())
                contribute((int16_t)unit->race, unit->caste, (unit->flags3 >> 28) & 1);
        }
    }
    std::string word;
    if (shared) word = "shared";
    else if (any) {
        // With mixed castes the general creature name is used, because one caste's name would be
        // wrong for the others.
        const caste_rawst *c = caste_known ? world.raws.creatures.get_caste(race, caste) : nullptr;
        if (c && !c->caste_name.empty() && c->caste_name != "nothing") word = c->caste_name;
        else world.raws.creatures.get_creature_name(word, race, 1, false);
        // The sex sign needs every creature to agree on caste and mark; a set mark puts an x on
        // each side of the sign inside the brackets.
        if (caste_known && mark_known) {
            const uint8_t sex = world.raws.creatures.get_caste_sex(race, caste);
            if (sex == 0 || sex == 1) {
                const char *x = mark ? "x" : "";
                word += std::string(" (") + x + (sex == 0 ? "\x0c" : "\x0b") + x + ")";
            }
        }
    }
    // No creature was found, so the cage takes its base name, even when it holds a liquid.
    if (word.empty()) return false;
    const bool glass = [&] {
        const materialst *m = decode_material(world, cage.get_mat_type(), cage.get_mat_index());
        return m && m->flags.is_set(MATERIAL_FLAG_IS_GLASS);
    }();
    // Only a glass cage changes its noun: "aquarium" if a drink or other liquid was seen among the
    // contents, else "terrarium".
    out += word + " " + (glass ? (water ? "aquarium" : "terrarium") : "cage") + material_brackets(cage, "");
    return true;
}

void quality_mark(std::string &out, int16_t quality)
{
    // Quality 0 and values outside 1 to 5 add nothing, so callers can pass any quality without a
    // check.
    switch (quality) {
    case 1: out += '-'; break;
    case 2: out += '+'; break;
    case 3: out += '*'; break;
    case 4: out += '\xf0'; break;
    case 5: out += '\x0f'; break;
    default: break;
    }
}

void wear_marks(std::string &out, uint16_t wear)
{
    // Any wear of 3 or more shows the same "XX".
    if (wear >= 3) out += "XX";
    else if (wear == 2) out += 'X';
    else if (wear == 1) out += 'x';
}

// A memorial names whom it commemorates: the figure's own name, else what
// kind of creature it was.
void memorial_subject(const item_slabst &slab, std::string &out)
{
    // Only engraving type 0 with a target gets the " to ..." ending; if the figure cannot be
    // found, the slab keeps its base name.
    if (slab.engraving_type != 0 || slab.slab_target == -1) return;
    const history_figurest *figure = world.history.find_figure(slab.slab_target);
    if (!figure) return;
    out += " to ";
    if (figure->name.has_name) {
        std::string name;
        figure->name.get_native_name(name);
        out += name;
        return;
    }
    std::string kind;
    get_creature_name(figure->race, kind, false, figure->caste);
    out += "a " + kind;
}

}  // namespace

void append_item_display_name(const itemst &item, std::string &out, uint8_t name_mode)
{
    switch (item.get_type()) {
    case ITEM_TYPE_ROCK:
        if (const auto *rock = dynamic_cast<const item_rockst *>(&item)) return rock_name(*rock, out);
        break;
    case ITEM_TYPE_BOOK:
        // Only mode 0 shows the title, with the base name in brackets after it; an untitled book
        // falls through to the base name alone.
        if (const auto *book = dynamic_cast<const item_bookst *>(&item); book && !book->title.empty() && name_mode == 0) {
            out += book->title + " (";
            base_name(item, out, 0);
            out += ')';
            return;
        }
        break;
    case ITEM_TYPE_TOTEM:
        if (const auto *totem = dynamic_cast<const item_totemst *>(&item)) return totem_name(*totem, out);
        break;
    case ITEM_TYPE_FOOD:
        if (const auto *food = dynamic_cast<const item_foodst *>(&item)) return food_name(*food, out, name_mode);
        break;
    case ITEM_TYPE_SLAB:
        if (const auto *slab = dynamic_cast<const item_slabst *>(&item)) {
            base_name(item, out, name_mode);
            memorial_subject(*slab, out);
            return;
        }
        break;
    case ITEM_TYPE_VERMIN:
    case ITEM_TYPE_PET:
        if (const auto *critter = dynamic_cast<const item_critterst *>(&item); critter && critter->name.has_name) {
            std::string name;
            critter->name.get_native_name(name);
            // There is no return here: the creature's own name goes in front, and the base name at
            // the end completes it as "name, kind".
            out += name + ", ";
        }
        break;
    case ITEM_TYPE_CAGE:
        if (cage_name(item, out)) return;
        break;
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_BIN:
    case ITEM_TYPE_TOOL:
    case ITEM_TYPE_BAG:
        // Naming by contents applies to this game mode alone; in other modes these containers take
        // the base name.
        if (gamemode == GAMEMODE_KEEPSTEAD) {
            if (!container_name(item, out)) base_name(item, out, name_mode);
            return;
        }
        break;
    default: break;
    }
    base_name(item, out, name_mode);
}

void itemst::add_article(std::string &out, int32_t article_mode) const
{
    // Mode 1 adds "the" whatever the stack, while mode 0 adds "a" only for a single item that is
    // no artifact. Any other mode, such as the -1 from plain_plural, adds nothing.
    if (article_mode == 1) out += "the ";
    else if (article_mode == 0 && !(flags & ITEM_FLAG_ARTIFACT) && get_stack_size() == 1) out += "a ";
}

// Replaces the caller's text, where add_article appends to it.
void itemst::get_generic_noun(std::string &out) const { out = "item"; }

int16_t item_constructedst::get_improvement_quality() const
{
    int16_t best = 0;
    // Starting from 0 means that an undecorated item gives 0 and that a negative quality cannot
    // come out.
    for (const itemimprovementst *imp : improvements) best = std::max(best, imp->quality);
    return best;
}

bool item_constructedst::has_improvement_flag6() const
{
    for (const itemimprovementst *imp : improvements) {
        const int32_t kind = imp->get_type();
        // Thread, cloth and colouring do not count as decoration, so they never bring the
        // decoration brackets into the full name; their quality can still raise the item's own
        // mark there.
        if (kind == IMPROVEMENT_THREAD || kind == IMPROVEMENT_CLOTH || kind == IMPROVEMENT_COLORATION) continue;
        // An instrument piece counts only with a quality above 0; any kind not skipped here
        // settles the answer at once.
        if (kind == IMPROVEMENT_INSTRUMENT_PIECE && imp->quality <= 0) continue;
        return true;
    }
    return false;
}

void itemst::get_full_name(std::string &out, uint8_t name_mode, int32_t article_mode) const
{
    out.clear();
    if (const artifact_recordst *artifact = artifact_of(*this)) {
        // A named artifact shows its name alone, without article or marks. An unnamed one goes on
        // below and skips the "(copy)" title, which is meant for books that are no artifact.
        if (artifact->name.has_name && name_mode == 0) {
            artifact->name.get_native_name(out);
            return;
        }
    } else if (name_mode == 0) {
        if (const auto *book = dynamic_cast<const item_bookst *>(this); book && !book->title.empty()) {
            out = book->title + " (copy)";
            return;
        }
    }
    int16_t quality = get_quality();
    const int16_t improvement = get_improvement_quality();
    const bool decorated = has_improvement_flag6();
    // Without decoration brackets the improvement's quality would have no place of its own, so the
    // better of the two is shown: an item of quality 1 with thread work of quality 4 is marked as
    // 4.
    if (!decorated) quality = std::max(quality, improvement);
    add_article(out, article_mode);
    // Other modes want plain words for use inside other text, so they stop before any marks are
    // added.
    if (name_mode != 0) {
        get_display_name(out, name_mode);
        return;
    }
    const bool adventure = gamemode == GAMEMODE_ADVENTURE, keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    const bool zoned = adventure && has_general_ref_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
    const bool show_imp = d_init.display_flag(D_INIT_DISPLAY_SHOW_IMP_QUALITY);
    const auto *actual = dynamic_cast<const item_actualst *>(this);
    const bool special = actual && actual->special_records;
    // From here each mark is opened in order and closed in reverse after the name, so the pairs
    // nest. A forbidden item with wear 1 and quality 2 reads "x{+name+}x" in the keepstead; a new
    // mark must be added on both sides.
    if (zoned) out += '$';
    if (flags & ITEM_FLAG_BURNING) out += '\x13';
    wear_marks(out, get_wear());
    if (keepstead && (flags & ITEM_FLAG_SITE_FURNISHING)) out += '(';
    if (keepstead && (flags & ITEM_FLAG_FORBID)) out += '{';
    // The brackets show that there is decoration even when the display setting hides its quality;
    // that mark stands outside them, while the item's own quality stands inside, next to the name.
    if (decorated) {
        if (show_imp) quality_mark(out, improvement);
        out += '\xae';
    }
    if (special) out += '\x11';
    quality_mark(out, quality);
    get_display_name(out, 0);
    quality_mark(out, quality);
    if (special) out += '\x10';
    if (decorated) {
        out += '\xaf';
        if (show_imp) quality_mark(out, improvement);
    }
    if (keepstead && (flags & ITEM_FLAG_FORBID)) out += '}';
    if (keepstead && (flags & ITEM_FLAG_SITE_FURNISHING)) out += ')';
    // The closing wear mark is the same text as the opening one, which works because "x", "X" and
    // "XX" read the same both ways.
    wear_marks(out, get_wear());
    if (flags & ITEM_FLAG_BURNING) out += '\x13';
    if (zoned) out += '$';
}
