/*
 * Carries a strange mood's job from the gathered materials to the finished artifact.
 * `complete_mood_job` is called repeatedly: it takes in what the maker hauls, starts and counts
 * down the work timer, and at zero calls `create_mood_artifact`, ends the mood and uses up the
 * materials. The creation derives a material and a category from the job, lists the item kinds
 * that category and the mood's skill allow, and draws one with regard to the maker's preferences.
 * The new item is then bound to an artifact record, announced together with the maker's claim on
 * it, and put in the workshop or on the ground.
 */
#include "objects/mood_artifact.h"

#include <string>

#include "core/random.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "history/artifact_claims.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "core/id_vector.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/production_tally.h"
#include "units/personality.h"
#include "units/strange_mood_start.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Half of the range of `artifact_draw`, so a draw below it serves as a coin toss.
constexpr uint32_t ARTIFACT_HALF = 1073741824u;
constexpr int16_t ANNOUNCEMENT_ARTIFACT_BEGUN = 92, ANNOUNCEMENT_ARTIFACT_MADE = 86;
constexpr int16_t GOAL_MOOD_WORK_SPOT = 69;
constexpr int32_t MOOD_WORK_TIME = 500;
constexpr int16_t PREFERENCE_ITEM_KIND = 4;

// Gives 0 to 2147483646. Divided by 21474837, as in `choose_kind`, this becomes a percentage from
// 0 to 99.
uint32_t artifact_draw() { return mt_genrand() % 2147483647u; }

using C = mood_artifact_candidatest;

void add(std::vector<C> &out, std::initializer_list<int16_t> types, int32_t weight = 100)
{
    // The subtype -1 leaves the subtype open; a preference of the maker may fill it in later.
    for (int16_t t : types) out.push_back({t, -1, weight});
}

// The property flags of a wearable definition of the five armour kinds.
const armor_properties *wearable_props(const itemdefst *def)
{
    if (auto *d = dynamic_cast<const itemdef_armorst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_pantsst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_handwearst *>(def)) return &d->props;
    if (auto *d = dynamic_cast<const itemdef_helmst *>(def)) return &d->props;
    return nullptr;
}

bool metal_armor_levels(const itemdefst *def)
{
    // Each class has its own flags member, hence one cast per class. A definition of another class
    // has no such flag and answers false.
    const flagarrayst *flags = nullptr;
    if (auto *d = dynamic_cast<const itemdef_armorst *>(def)) flags = &d->flags;
    else if (auto *d = dynamic_cast<const itemdef_pantsst *>(def)) flags = &d->flags;
    else if (auto *d = dynamic_cast<const itemdef_handwearst *>(def)) flags = &d->flags;
    else if (auto *d = dynamic_cast<const itemdef_helmst *>(def)) flags = &d->flags;
    return flags && flags->is_set(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS);
}

// Every armour, pants, gloves, shoes and helm definition that passes, in
// that order, each by its index.
template <typename Fn>
void add_wearables(std::vector<mood_artifact_candidatest> &out, Fn passes)
{
    const itemdef_handlerst &defs = world.raws.itemdefs;
    const std::pair<int16_t, const std::vector<itemdefst *> *> kinds[] = {
        {ITEM_TYPE_ARMOR, &defs.armor}, {ITEM_TYPE_PANTS, &defs.pants}, {ITEM_TYPE_GLOVES, &defs.gloves},
        {ITEM_TYPE_SHOES, &defs.shoes}, {ITEM_TYPE_HELM, &defs.helms}};
    for (const auto &[type, list] : kinds)
        for (size_t i = 0; i < list->size(); ++i) {
            const itemdefst *def = (*list)[i];
            const armor_properties *props = wearable_props(def);
            // The position in the list becomes the subtype, so unlike the kinds from `add` these
            // candidates name one exact definition. Definitions without wearable properties are
            // skipped before the test runs.
            if (props && passes(*def, *props)) out.push_back({type, int16_t(i), 100});
        }
}

void add_wearables_with(std::vector<mood_artifact_candidatest> &out, int32_t property)
{
    add_wearables(out, [property](const itemdefst &, const armor_properties &p) { return p.flags.is_set(property); });
}

bool has_flag(int16_t type, int32_t index, int32_t flag)
{
    const materialst *m = decode_material(world, type, index);
    // A material that cannot be decoded has none of the flags, so callers need no null test of
    // their own.
    return m && m->flags.is_set(flag);
}

// The craft a body material calls for, whatever the mood's own.
int16_t skill_for_body_material(int16_t type, int32_t index)
{
    // The order decides for materials that fit several tests: glass comes before the type 0 split,
    // and bone and its like before leather. A material that matches nothing ends as stonecraft
    // when its type is 0 and as woodcraft otherwise.
    if (has_flag(type, index, MATERIAL_FLAG_IS_GLASS)) return SKILL_GLASSMAKER;
    if (type == 0) return has_flag(type, index, MATERIAL_FLAG_IS_METAL) ? SKILL_METALCRAFT : SKILL_STONECRAFT;
    for (int32_t f : {MATERIAL_FLAG_BONE, MATERIAL_FLAG_SHELL, MATERIAL_FLAG_TOOTH, MATERIAL_FLAG_HORN,
                      MATERIAL_FLAG_PEARL})
        if (has_flag(type, index, f)) return SKILL_BONECARVE;
    if (has_flag(type, index, MATERIAL_FLAG_LEATHER)) return SKILL_LEATHERWORK;
    if (has_flag(type, index, MATERIAL_FLAG_SILK) || has_flag(type, index, MATERIAL_FLAG_YARN))
        return SKILL_CLOTHESMAKING;
    return SKILL_WOODCRAFT;
}

bool tans(int16_t type, int32_t index) { return material_has_reaction_product(world, "TAN_MAT", type, index); }

bool is_body_item(int16_t type) { return type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE; }

int16_t choose_kind(unitst &u, std::vector<C> &candidates, int16_t &subtype)
{
    // Collects one entry for each pair of candidate and matching preference, so a kind liked
    // through two preferences has twice the chance in the draw.
    std::vector<C> preferred;
    if (u.current_soul)
        for (const C &c : candidates)
            for (unit_preference *p : u.current_soul->preferences) {
                if (p->type != PREFERENCE_ITEM_KIND) continue;
                const int16_t t = int16_t(p->ids[0]), s = int16_t(p->ids[1]);
                // A -1 on either side matches anything. A weapon candidate with subtype -1 and a
                // preference for weapon subtype 3 match, and the entry pushed below is weapon 3.
                if ((t != -1 && c.item_type != -1 && t != c.item_type) || (s != -1 && c.subtype != -1 && s != c.subtype))
                    continue;
                // The preference is marked for every match, also when the draw below settles on
                // another kind.
                p->flags |= 1;
                preferred.push_back({c.item_type, c.subtype != -1 ? c.subtype : s, c.weight});
            }
    // The figurine keeps the draw below from running on an empty list, for instance when the
    // mood's skill has no branch for the category.
    if (candidates.empty()) candidates.push_back({ITEM_TYPE_FIGURINE, -1, 100});
    if (!preferred.empty()) {
        // Weights are ignored here: a liked kind of weight 10 is as likely as one of weight 100.
        const C &c = preferred[random_below(uint32_t(preferred.size()))];
        subtype = c.subtype;
        return c.item_type;
    }
    // Draws evenly and keeps the pick with its weight as a percentage, else draws again. With a
    // weapon at 100 and a trap component at 10, the weapon wins about 10 times in 11. The loop
    // ends because a weight of 100 is accepted at once and the lists built here hold at least one
    // such entry.
    for (;;) {
        const C &c = candidates[random_below(uint32_t(candidates.size()))];
        if (c.weight >= 100 || int32_t(artifact_draw() / 21474837u) < c.weight) {
            subtype = c.subtype;
            return c.item_type;
        }
    }
}

// The pronoun of the maker, capitalised, as the claim sentence starts.
const char *capitalised_pronoun(const unitst &u) { return u.sex == 1 ? "He" : u.sex == 0 ? "She" : "It"; }

// A greedy maker keeps what it made, a dutiful one hands it to the
// keepstead's government; equal urges are settled by a coin.
bool offers_artifact(int32_t greed, int32_t dutifulness)
{
    // Greed up to 60 offers the work whatever the dutifulness. Above that the stronger urge
    // decides: greed 70 against dutifulness 80 offers, 70 against 50 keeps, and 70 against 70
    // tosses the coin.
    if (greed <= 60 || greed < dutifulness) return true;
    return greed == dutifulness && artifact_draw() < ARTIFACT_HALF;
}

// The maker's word on who owns the artifact, appended to the announcement.
void settle_claim(unitst &u, artifact_recordst &record, std::string &text)
{
    // Without a soul or a figure nobody can claim the work, so the text stays as it was and
    // neither the record nor the government changes.
    if (!u.current_soul) return;
    history_figurest *figure = u.hist_figure_id == -1 ? nullptr : world.history.find_figure(u.hist_figure_id);
    if (!figure) return;
    const personalityst &p = u.current_soul->personality;
    if (offers_artifact(p.get_facet(FACET_GREED), p.get_facet(FACET_DUTIFULNESS))) {
        // An offer puts a claim on the player's group and leaves the record's holder untouched;
        // only a maker who keeps the work becomes its holder.
        historical_entityst *government = find_entity_by_id(world.entities, plotinfo.group_id);
        if (government) {
            auto *claim = new entity_artifact_claimst;
            claim->artifact_id = record.id;
            claim->kind = 2;
            government->artifact_claims.push_back(claim);
        }
        text += "  ";
        text += capitalised_pronoun(u);
        text += " offers it to ";
        append_entity_name(text, plotinfo.group_id, 0);
        text += ".";
        return;
    }
    // Kept for itself or its family: its figure holds the artifact, which
    // sends the maker to fetch it from the workshop.
    record.holder_hfid = figure->global_id;
    constexpr int32_t VALUE_FAMILY = 2;
    // The race is checked against the list before it is used as an index. Null makes the family
    // test below fail, and the work becomes a personal treasure.
    const creature_rawst *race = u.race >= 0 && size_t(u.race) < world.raws.creatures.creatures.size()
                                     ? world.raws.creatures.creatures[size_t(u.race)]
                                     : nullptr;
    // An heirloom needs all of these: a known family source, a family value of at least 26, a race
    // that mates to breed and a maker able to learn.
    const bool family = figure->family_source_hfid != -1 && p.get_value_strength(VALUE_FAMILY) >= 26 && race &&
                        race->flags.is_set(CREATURE_RAW_FLAG_MATES_TO_BREED) && u.can_learn();
    claim_artifact(*figure, &record, family ? ARTIFACT_CLAIM_HEIRLOOM : ARTIFACT_CLAIM_TREASURE, true);
    text += "  ";
    text += capitalised_pronoun(u);
    if (!family) {
        text += " claims it as a personal treasure.";
        return;
    }
    // When the family begins with the maker there is no ancestor to name.
    if (figure->family_source_hfid == figure->global_id) {
        text += " claims it as a family heirloom.";
        return;
    }
    text += " claims it as an heirloom in the name of the family ancestor ";
    history_text_contextst context;
    append_figure_name(text, figure->family_source_hfid, context, 0, FIGURE_FORM_RACE_BEFORE);
    text += ".";
}

void announce_made(unitst &u, itemst &item, artifact_recordst &record)
{
    std::string text, name, full;
    u.get_name_with_training(text, false);
    record.name.get_native_name(name);
    item.get_full_name(full, 1, 0);
    text += " has created " + name + ", a " + full + "!";
    // This does more than add a sentence: it also decides who claims or holds the artifact. It
    // runs before the announcement so that creation and claim appear as one message, and it needs
    // the record to have its name and id already.
    settle_claim(u, record, text);
    announce_about_unit(u, ANNOUNCEMENT_ARTIFACT_MADE, text, 6, true, 5000);
}

}  // namespace

// Appends to `out` without clearing it. The skill matters only for bars, boulders and wood, and
// the material only for bodies; the other categories have fixed lists. A category or skill without
// a branch adds nothing, which `choose_kind` answers with a figurine.
void list_mood_artifact_candidates(std::vector<C> &out, int16_t category, int16_t skill, int16_t mat_type,
                                   int32_t mat_index)
{
    using namespace std;
    switch (category) {
    case ITEM_TYPE_BAR:
        if (skill == SKILL_FORGE_WEAPON) {
            add(out, {ITEM_TYPE_WEAPON});
            // The weight of 10 makes this kind rare beside those of 100: when drawn it is kept one
            // time in ten.
            add(out, {ITEM_TYPE_TRAPCOMP}, 10);
        } else if (skill == SKILL_FORGE_ARMOR) {
            add_wearables(out, [](const itemdefst &def, const armor_properties &p) {
                const auto *w = dynamic_cast<const itemdef_wearablest *>(&def);
                // Being makeable of metal is not enough. The piece also needs an armour level
                // above 0 or the flag for metal armour levels, which keeps plain clothing out of
                // an armourer's list.
                return p.flags.is_set(ARMOR_PROPERTY_FLAG_MAT_METAL) &&
                       ((w && w->armorlevel > 0) || metal_armor_levels(&def));
            });
            add(out, {ITEM_TYPE_SHIELD});
        } else if (skill == SKILL_FORGE_FURNITURE) {
            add(out, {ITEM_TYPE_DOOR, ITEM_TYPE_BED, ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE, ITEM_TYPE_BOX,
                      ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_ANVIL, ITEM_TYPE_COFFIN,
                      ITEM_TYPE_FLOODGATE, ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE, ITEM_TYPE_CAGE, ITEM_TYPE_BARREL,
                      ITEM_TYPE_BUCKET, ITEM_TYPE_ANIMALTRAP});
            add(out, {ITEM_TYPE_PIPE_SECTION}, 10);
            add(out, {ITEM_TYPE_SPLINT, ITEM_TYPE_CRUTCH});
        } else if (skill == SKILL_METALCRAFT) {
            add(out, {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
                      ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_CHAIN, ITEM_TYPE_FLASK, ITEM_TYPE_GOBLET,
                      ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY});
        }
        break;
    case ITEM_TYPE_ROUGH:
        add(out, {ITEM_TYPE_DOOR, ITEM_TYPE_BED, ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE, ITEM_TYPE_BOX,
                  ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_COFFIN, ITEM_TYPE_FLOODGATE,
                  ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE, ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER,
                  ITEM_TYPE_CROWN, ITEM_TYPE_RING, ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_CHAIN,
                  ITEM_TYPE_FLASK, ITEM_TYPE_GOBLET, ITEM_TYPE_CAGE, ITEM_TYPE_BARREL, ITEM_TYPE_BUCKET,
                  ITEM_TYPE_ANIMALTRAP, ITEM_TYPE_WINDOW, ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY});
        break;
    case ITEM_TYPE_BOULDER:
        if (skill == SKILL_MINING || skill == SKILL_MASONRY)
            add(out, {ITEM_TYPE_DOOR, ITEM_TYPE_BED, ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE,
                      ITEM_TYPE_QUERN, ITEM_TYPE_MILLSTONE, ITEM_TYPE_BOX, ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK,
                      ITEM_TYPE_CABINET, ITEM_TYPE_COFFIN, ITEM_TYPE_FLOODGATE, ITEM_TYPE_HATCH_COVER,
                      ITEM_TYPE_GRATE});
        else if (skill == SKILL_ENGRAVE_STONE || skill == SKILL_STONECRAFT || skill == SKILL_CUT_STONE ||
                 skill == SKILL_CARVE_STONE)
            add(out, {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
                      ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_GOBLET, ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY});
        else if (skill == SKILL_MECHANICS)
            add(out, {ITEM_TYPE_TRAPPARTS});
        break;
    case ITEM_TYPE_WOOD:
        if (skill == SKILL_WOODCUTTING || skill == SKILL_CARPENTRY)
            add(out, {ITEM_TYPE_DOOR, ITEM_TYPE_BED, ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE, ITEM_TYPE_BOX,
                      ITEM_TYPE_BIN, ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_COFFIN,
                      ITEM_TYPE_FLOODGATE, ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE, ITEM_TYPE_CAGE, ITEM_TYPE_BARREL,
                      ITEM_TYPE_BUCKET, ITEM_TYPE_ANIMALTRAP, ITEM_TYPE_SPLINT, ITEM_TYPE_CRUTCH});
        else if (skill == SKILL_BOWYER) {
            const std::vector<itemdefst *> &weapons = world.raws.itemdefs.weapons;
            for (size_t i = 0; i < weapons.size(); ++i) {
                auto *w = dynamic_cast<const itemdef_weaponst *>(weapons[i]);
                // Only weapons that name an ammunition qualify, so a bowyer does not end up with a
                // melee weapon. Each is listed by its index, which fixes the subtype.
                if (w && !w->ammo_token.empty()) out.push_back({ITEM_TYPE_WEAPON, int16_t(i), 100});
            }
        } else if (skill == SKILL_WOODCRAFT || skill == SKILL_PAPERMAKING || skill == SKILL_BOOKBINDING)
            add(out, {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN, ITEM_TYPE_RING,
                      ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_GOBLET, ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY});
        break;
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE:
        // The first test that holds decides. A material that can be tanned is treated as leather
        // even if it also has the bone flag, and whatever is neither gets the scaled list.
        if (tans(mat_type, mat_index)) {
            add_wearables_with(out, ARMOR_PROPERTY_FLAG_MAT_LEATHER);
            add(out, {ITEM_TYPE_SHIELD, ITEM_TYPE_BAG, ITEM_TYPE_BACKPACK, ITEM_TYPE_QUIVER, ITEM_TYPE_INSTRUMENT});
        } else if (has_flag(mat_type, mat_index, MATERIAL_FLAG_BONE)) {
            add_wearables_with(out, ARMOR_PROPERTY_FLAG_MAT_BARRED);
            add(out, {ITEM_TYPE_SHIELD, ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY, ITEM_TYPE_DOOR, ITEM_TYPE_BED,
                      ITEM_TYPE_CHAIR, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE, ITEM_TYPE_BOX, ITEM_TYPE_BIN,
                      ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_COFFIN,
                      ITEM_TYPE_FLOODGATE, ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE, ITEM_TYPE_CHAIN, ITEM_TYPE_CAGE,
                      ITEM_TYPE_ANIMALTRAP, ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN,
                      ITEM_TYPE_RING, ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_WEAPON});
            add(out, {ITEM_TYPE_TRAPCOMP}, 10);
        } else {
            add_wearables_with(out, ARMOR_PROPERTY_FLAG_MAT_SCALED);
            add(out, {ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_CROWN, ITEM_TYPE_RING, ITEM_TYPE_EARRING,
                      ITEM_TYPE_BRACELET, ITEM_TYPE_CHAIN, ITEM_TYPE_CAGE, ITEM_TYPE_ANIMALTRAP,
                      ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY});
        }
        break;
    case ITEM_TYPE_REMAINS:
        add(out, {ITEM_TYPE_AMULET, ITEM_TYPE_BRACELET, ITEM_TYPE_EARRING});
        break;
    case ITEM_TYPE_SKIN_TANNED:
        add_wearables_with(out, ARMOR_PROPERTY_FLAG_MAT_LEATHER);
        add(out, {ITEM_TYPE_SHIELD, ITEM_TYPE_BAG, ITEM_TYPE_BACKPACK, ITEM_TYPE_QUIVER, ITEM_TYPE_INSTRUMENT});
        break;
    case ITEM_TYPE_THREAD:
    case ITEM_TYPE_CLOTH:
        add_wearables_with(out, ARMOR_PROPERTY_FLAG_MAT_SOFT);
        add(out, {ITEM_TYPE_BAG, ITEM_TYPE_CHAIN});
        break;
    default:
        break;
    }
}

itemst *create_mood_artifact(unitst &u)
{
    jobst *job = u.current_job;
    // Null means that there was no job or that the item could not be created; in both cases no
    // record is made and nothing is announced.
    if (!job) return nullptr;
    const job_item_requirementst *first = job->job_items.empty() ? nullptr : job->job_items.front();
    int16_t kind = -1, subtype = -1;
    // A job with a single requirement, for rough gems, has an even chance of a cut gem, which
    // skips the choice of kind below. The size test must come first, as it guarantees that `first`
    // is not null. The coin is tossed before the type is looked at, so any job with one
    // requirement uses up a random number.
    if (job->job_items.size() == 1 && artifact_draw() < ARTIFACT_HALF && first->item_type == ITEM_TYPE_ROUGH)
        kind = ITEM_TYPE_GEM;

    itemst *source = nullptr;
    int16_t mat_type = 0;
    int32_t mat_index = 0;
    // The material comes from the first attached item that meets the first requirement, where a
    // required material of -1 accepts any. When none fits, type 0 and index 0 remain.
    if (first)
        for (job_item_linkst *link : job->items) {
            itemst *item = link ? link->item : nullptr;
            if (!item || item->get_type() != first->item_type) continue;
            if (first->mat_type != -1 && item->get_mat_type() != first->mat_type) continue;
            source = item;
            mat_type = item->get_actual_mat_type();
            mat_index = item->get_actual_mat_index();
            break;
        }
    if (kind == -1) {
        // A job without requirements, or whose first one leaves the type open, is treated as work
        // on a corpse.
        const int16_t category = first && first->item_type != -1 ? first->item_type : int16_t(ITEM_TYPE_CORPSE);
        itemst *body = job->items.empty() || !job->items.front() ? nullptr : job->items.front()->item;
        // For body parts the first attached item sets the material, replacing what the loop above
        // found.
        if (is_body_item(category) && body && is_body_item(body->get_type())) {
            mat_type = body->get_actual_mat_type();
            mat_index = body->get_actual_mat_index();
            if (mat_type == -1) mat_type = 0, mat_index = 0;
            // This replaces the mood's own skill. The change outlasts this method:
            // `complete_mood_job` gives its experience to `mood_skill` afterwards, so the craft
            // that the body called for is the one that improves.
            u.mood_skill = skill_for_body_material(mat_type, mat_index);
        }
        std::vector<C> candidates;
        list_mood_artifact_candidates(candidates, category, u.mood_skill, mat_type, mat_index);
        kind = choose_kind(u, candidates, subtype);
    }
    (void)source;

    itemst *item = item_handlerst_create_item(kind, subtype, mat_type, mat_index, u.civ_id, false);
    if (!item) return nullptr;
    auto *record = new artifact_recordst(false);
    // The name has to be on the record before `announce_made`, which reads it for the message.
    record->name = u.artifact_name;
    bind_artifact_record(*record, *item);
    // Only crafted items have maker fields; for another kind the cast gives null and the maker is
    // not written on the item.
    if (auto *made = dynamic_cast<item_craftedst *>(item)) {
        made->maker_race = int16_t(u.race);
        made->maker = u.hist_figure_id;
    }
    item->set_quality(5);
    item->flags |= ITEM_FLAG_MOOD_ARTIFACT;
    item->add_to_world_lists(true);
    // An artifact that shows an image gets it as it is made, of the maker's
    // civilisation and the keepstead's site.
    const historical_entityst *civ = u.civ_id == -1 ? nullptr : find_entity_by_id(world.entities, u.civ_id);
    const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
    item->create_art_image(&u, civ, site, true, true, nullptr);
    // The work is tallied twice, once by kind alone with -1 for the material and once with its
    // material.
    record_created_item(item->get_type(), item->get_subtype(), -1, -1, false);
    record_created_item(item->get_type(), item->get_subtype(), item->get_mat_type(), item->get_mat_index(), true);
    announce_made(u, *item, *record);

    buildingst *workshop = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    // Without a finished workshop the artifact is laid where the maker stands, so it has a place
    // either way.
    if (workshop && workshop->is_actual()) workshop->add_contained_item(item);
    else item->move_to_ground(u.pos.x, u.pos.y, u.pos.z);
    // The maker's pride in its work.
    if (u.current_soul && !(u.flags3 & UNIT_FLAGS3_GHOST) && !(u.flags1 & UNIT_FLAGS1_INACTIVE)) {
        thought_circumstancest made;
        made.kind = 10;
        made.subject = record->id;
        made.strength = 100;
        u.add_emotion(made);
    }
    ++plotinfo.mood_artifact_count;
    return item;
}

// Every path returns false; the end of the job is told only through `finished`, which is set once
// the artifact is made and the materials are gone. A job without a workshop, or whose maker has
// not claimed one, is left untouched.
bool complete_mood_job(unitst &u, jobst &job, bool &finished)
{
    buildingst *workshop = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
    if (!workshop || !u.mood_claimed) return false;
    if (itemst *hauled = u.get_hauled_item()) {
        if (job.has_item(hauled)) {
            // Runs backwards because removing an entry shifts the ones after it.
            for (size_t i = u.inventory.size(); i-- > 0;)
                if (u.inventory[i]->item == hauled) u.remove_inventory_item(int32_t(i));
            workshop->add_contained_item(hauled);
            // Each delivery restarts the mood's timeout, as does each call that reaches the work
            // below, so a maker who makes progress does not run out of time.
            u.mood_timeout = 50000;
        } else {
            // Something carried that is not part of this job is dropped and never counts as
            // material.
            u.drop_inventory_item(hauled);
        }
    }
    if (job.flags & JOB_FLAG_WALKING_MOOD) {
        job.flags &= ~JOB_FLAG_WALKING_MOOD;
        // A path to the work spot is kept; any other is dropped, since the maker is no longer out
        // to fetch.
        if (u.path_goal_kind != GOAL_MOOD_WORK_SPOT) u.clear_path();
    }
    const bool on_goal = u.pos.x == u.path_goal.x && u.pos.y == u.path_goal.y && u.pos.z == u.path_goal.z;
    // Work needs a maker who is at its goal, is bound for the work spot or has already begun, and
    // at least one attached item. The flag set just below satisfies the third case, so later calls
    // pass whatever the path goal has become.
    if (!(on_goal || u.path_goal_kind == GOAL_MOOD_WORK_SPOT || (job.flags & JOB_FLAG_WALKING_TO_SITE)) ||
        job.items.empty())
        return false;
    job.flags &= ~JOB_FLAG_WALKING_MOOD;
    job.flags |= JOB_FLAG_WALKING_TO_SITE;
    u.mood_timeout = 50000;
    // A negative timer means that work has not begun. A suitable workshop gives 500 and another
    // 1500. This call only sets the timer and announces; with 500 the next 500 calls count down to
    // 0, and the one after them makes the artifact.
    if (job.completion_timer < 0) {
        job.completion_timer = MOOD_WORK_TIME * (workshop->suits_mood_job(job.job_type) ? 1 : 3);
        std::string text;
        u.name.get_native_name(text);
        announce_about_unit(u, ANNOUNCEMENT_ARTIFACT_BEGUN, text + " has begun a mysterious construction!", 7, true,
                            2000);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        if (u.mood_skill != -1) u.exercise_skill_attributes(u.mood_skill, 1);
        return false;
    }
    // Must come before the items are detached, because the kind and the material are read from
    // them.
    create_mood_artifact(u);
    // The mood is tested before `end_strange_mood` runs. A possessed maker learns nothing from the
    // work.
    if (u.mood != MOOD_POSSESSED && u.mood_skill != -1) u.add_skill_experience(u.mood_skill, 20000);
    end_strange_mood(u);
    // The items are copied out first, so that detaching does not disturb the walk over the job's
    // own list. All are detached before the first leaves play, and the job then holds no link to
    // an item that is gone.
    std::vector<itemst *> used;
    for (job_item_linkst *link : job.items)
        if (link && link->item) used.push_back(link->item);
    for (itemst *item : used) job.detach_item(item);
    for (itemst *item : used) item->remove_from_play(false, u.pos.x, u.pos.y, u.pos.z, false);
    finished = true;
    return false;
}
