// The completion of workshop and furnace jobs that follow the product table:
// the worker brings in what it hauls, works the job's time, and each source
// item of the job's material becomes its products, graded by the worker's
// skill, counted and put into the building; the source items are used up.
// Jobs with a maker of their own (butchery, melting, cheese, crafts ...) hand
// their items to it instead (objects/products/product_makers.h). Cut gems,
// smelted and spun metal, charcoal, ash, flasks and cups come in a pass
// after the table; milling and extracting from plants fill a container;
// seeds are planted in their farm plot and fertilizer spread on it; a
// memorial is engraved on a blank slab; encrusting, studding and decorating
// cover an item with the job's first item; the three delivery jobs only bring
// their item in.

#include <algorithm>

#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_perform.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/building_kinds.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/products/craft_items.h"
#include "objects/products/plant_byproducts.h"
#include "world/material_reference.h"
#include "objects/building.h"
#include "objects/craft_quality.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_completion.h"
#include "objects/job_lookups.h"
#include "objects/job_skill.h"
#include "objects/production_tally.h"
#include "objects/products/product_makers.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t REASON_ITEM_LOST = 52;
constexpr int16_t REASON_INAPPROPRIATE_BUILDING = 33;
constexpr int16_t BUILDING_TYPE_STOCKPILE_KIND = 29;
constexpr uint32_t JOB_FLAG_REPATH_BIT = 1u << 5;

struct productst {
    int16_t job_type;
    int16_t item_type;
    int16_t count;  // per source item; 0: four from a boulder or log, else one
    bool graded;    // the quality is rolled and the maker recorded
};

// Job types beside the table and the makers that this completion finishes.
constexpr int16_t JOB_COLLECT_WEBS = 14, JOB_TO_DEPOT = 15, JOB_TO_SHOP = 16, JOB_MINT_COINS = 83,
                  JOB_CUT_GEMS = 84, JOB_CUT_GLASS = 85, JOB_SMELT_ORE = 89, JOB_EXTRACT_STRANDS = 91,
                  JOB_PLANT_SEEDS = 92, JOB_PREPARE_RAW_FISH = 105, JOB_FERTILIZE_FIELD = 188,
                  JOB_MAKE_TRACTION_BENCH = 205, JOB_ENGRAVE_MEMORIAL_SLAB = 211,
                  JOB_MILL_PLANTS = 106, JOB_EXTRACT_VIAL = 112, JOB_EXTRACT_BARREL = 113,
                  JOB_MAKE_WATERSKINS = 121, JOB_MAKE_CUPS = 122, JOB_MAKE_AMMO = 129, JOB_EXTRACT_STILL = 149,
                  JOB_MAKE_CHARCOAL = 184, JOB_MAKE_ASH = 185, JOB_MAKE_POTASH = 189, JOB_SPIN_THREAD = 213,
                  JOB_ENCRUST_GEMS = 86, JOB_ENCRUST_GLASS = 87, JOB_STUD = 103, JOB_MAKE_TOTEM = 128,
                  JOB_DECORATE = 130, JOB_ENCRUST_STONES = 145;
constexpr int16_t MAT_GLASS_CRYSTAL = 5, MAT_COAL = 7, MAT_POTASH = 8, MAT_ASH = 9;

bool is_improvement_job(int16_t t)
{
    return t == JOB_ENCRUST_GEMS || t == JOB_ENCRUST_GLASS || t == JOB_STUD || t == JOB_DECORATE ||
           t == JOB_ENCRUST_STONES;
}
bool is_body_item(const itemst &item)
{
    return item.get_type() == ITEM_TYPE_CORPSE || item.get_type() == ITEM_TYPE_CORPSEPIECE;
}
bool is_delivery(int16_t t) { return t == JOB_COLLECT_WEBS || t == JOB_TO_DEPOT || t == JOB_TO_SHOP; }
bool is_plant_extraction(int16_t t)
{
    return t == JOB_MILL_PLANTS || t == JOB_EXTRACT_VIAL || t == JOB_EXTRACT_BARREL || t == JOB_EXTRACT_STILL;
}
// The types whose products come after the table pass.
bool has_table_after_pass(int16_t t)
{
    return t == JOB_SMELT_ORE || t == JOB_EXTRACT_STRANDS || t == JOB_SPIN_THREAD || t == JOB_MAKE_CHARCOAL ||
           t == JOB_MAKE_ASH || t == JOB_MAKE_WATERSKINS || t == JOB_MAKE_CUPS;
}

constexpr productst PRODUCTS[] = {
    {67, 6, 1, true},   {68, 7, 1, true},   {69, 8, 1, true},    {70, 9, 1, true},   {71, 21, 1, true},
    {72, 20, 1, true},  {73, 30, 1, true},  {74, 31, 1, true},   {75, 32, 1, true},  {76, 33, 1, true},
    {77, 34, 1, true},  {78, 35, 1, true},  {79, 22, 1, true},   {80, 2, 0, false},  {81, 3, 1, false},
    {96, 24, 1, true},  {97, 45, 1, true},  {98, 63, 1, true},   {99, 64, 1, true},  {100, 25, 1, true},
    {101, 28, 1, true}, {102, 60, 1, true}, {115, 58, 1, true},  {116, 29, 2, true}, {117, 26, 2, true},
    {118, 27, 1, true}, {119, 16, 1, true}, {120, 10, 1, true},  {123, 14, 1, true}, {124, 19, 1, true},
    {125, 17, 1, true}, {126, 18, 1, true}, {127, 15, 1, true},  {131, 61, 1, true}, {132, 62, 1, true},
    {133, 66, 1, false}, {134, 65, 1, true}, {139, 67, 1, true}, {140, 68, 1, true}, {193, 77, 1, true},
    {198, 78, 1, true}, {199, 79, 1, true}, {201, 80, 1, true},  {202, 81, 1, true}, {203, 82, 1, true},
    {204, 83, 1, true}, {210, 87, 1, true}, {216, 86, 1, true},  {230, 36, 1, true}, {231, 37, 1, true},
    {232, 38, 1, true}, {233, 40, 1, true}, {234, 41, 1, true},  {235, 42, 1, true}, {236, 43, 1, true},
    {245, 92, 1, true}, {83, 74, 1, false}, {84, 1, 1, false},   {85, 1, 1, false},  {111, 1, 1, false},
    {237, 44, 1, true}, {129, 39, 1, true}, {189, 0, 1, false},   {105, 49, 1, false}, {205, 84, 1, true},
    {128, 59, 1, true},
};

const productst *product_of(int16_t job_type)
{
    for (const productst &p : PRODUCTS)
        if (p.job_type == job_type) return &p;
    return nullptr;
}

// What the worker hauls goes into the building when the job needs it, else
// onto the ground where it stands.
void bring_in_hauled(unitst &u, jobst &job, buildingst &b)
{
    itemst *item = u.get_hauled_item();
    if (!item) return;
    if (!job.has_item(item)) {
        u.drop_inventory_item(item);
        return;
    }
    for (size_t i = u.inventory.size(); i-- > 0;)
        if (u.inventory[i]->item == item) u.remove_inventory_item((int32_t)i);
    b.add_contained_item(item);
}

// The body material classes a requirement's second flag word asks for, as
// the body component's removal counts them; every class when it names none.
uint32_t requirement_body_classes(const job_item_requirementst *requirement)
{
    struct rowst {
        uint32_t requirement_bit, body_class;
    };
    static constexpr rowst ROWS[] = {
        {0x1000000, CORPSE_CLASS_SOAP},  {0x8000, CORPSE_CLASS_SILK},     {0x80000000, CORPSE_CLASS_YARN},
        {0x10000, CORPSE_CLASS_LEATHER}, {0x20000, CORPSE_CLASS_BONE},    {0x40000000, CORPSE_CLASS_STRAND},
        {0x40000, CORPSE_CLASS_SHELL},   {0x4000000, CORPSE_CLASS_TOOTH}, {0x100000, CORPSE_CLASS_HORN},
        {0x200000, CORPSE_CLASS_PEARL},  {0x4000, CORPSE_CLASS_PLANT},
    };
    uint32_t classes = 0, all = 0;
    for (const rowst &row : ROWS) {
        all |= row.body_class;
        if (requirement && (requirement->flags2 & row.requirement_bit)) classes |= row.body_class;
    }
    return classes ? classes : all;
}

job_item_requirementst *link_requirement(const jobst &job, const job_item_linkst &link)
{
    if (link.job_item_idx < 0 || size_t(link.job_item_idx) >= job.job_items.size()) return nullptr;
    return job.job_items[size_t(link.job_item_idx)];
}

// Takes up to `wanted` of a corpse's or corpse piece's material for the job
// and lowers the requirement by what was taken; true when the remains are
// used up.
bool use_up_body_material(itemst &item, jobst &job, buildingst &b, const job_item_linkst &link, int32_t wanted)
{
    auto *body = dynamic_cast<item_body_componentst *>(&item);
    if (!body || wanted <= 0) return false;
    job_item_requirementst *requirement = link_requirement(job, link);
    int32_t used = 0;
    const bool used_up =
        body->extract_material(&job, &b, wanted, false, used, requirement_body_classes(requirement));
    if (requirement) requirement->quantity = std::max(0, requirement->quantity - used);
    return used_up;
}

void destroy_job_items(jobst &job, unitst &u, const std::vector<itemst *> &items)
{
    for (itemst *item : items) job.detach_item(item);
    for (itemst *item : items) item->remove_from_play(true, u.pos.x, u.pos.y, u.pos.z, false);
}

// Encrusting, studding and decorating: one roll grades the work; every item
// that takes the covering gets it, remains give up their material, and any
// other item (the gems, the studs) gives up one of its stack.
void improve_job_items(unitst &u, jobst &job, buildingst &b, int16_t skill)
{
    const int32_t roll = u.compute_skill_roll(25, 11, 5, 10, 30, nullptr, nullptr, 2, skill, -1);
    const int16_t quality = quality_from_roll_value(roll);
    const int32_t rating = skill >= 0 ? u.get_effective_skill(skill) : 0;
    std::vector<itemst *> gone;
    for (size_t i = job.items.size(); i-- > 0;) {
        const job_item_linkst *link = job.items[i];
        itemst *item = link ? link->item : nullptr;
        if (!item) continue;
        if (item->can_decorate_with(&job, -1, -1)) {
            item->add_decoration(IMPROVEMENT_COVERED, &job, &u, -1, -1, -1, quality, rating);
            // A covered item is the keepstead's own work now.
            item->flags &= ~ITEM_FLAG_SITE_FURNISHING;
        } else if (is_body_item(*item)) {
            const job_item_requirementst *requirement = link_requirement(job, *link);
            if (use_up_body_material(*item, job, b, *link, requirement ? requirement->quantity : 1))
                gone.push_back(item);
        } else if (item->get_stack_size() < 2) {
            gone.push_back(item);
        } else {
            item->set_stack_size(item->get_stack_size() - 1);
        }
    }
    destroy_job_items(job, u, gone);
}

// Glass from sand: the sand in the job's last bag becomes raw glass of the
// job's kind, one piece each, that the job then works; the bag is let go.
void melt_glass_sand(unitst &u, jobst &job, buildingst &b)
{
    itemst *bag = nullptr;
    for (size_t i = job.items.size(); i-- > 0 && !bag;)
        if (job.items[i]->item && job.items[i]->item->get_type() == ITEM_TYPE_BAG) bag = job.items[i]->item;
    if (!bag) return;
    job.detach_item(bag);
    std::vector<itemst *> sand;
    for (general_refst *ref : bag->general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *content = ref->get_item(); content && content->is_sand()) sand.push_back(content);
    for (itemst *grains : sand) {
        if (itemst *rough = item_handlerst_create_item(ITEM_TYPE_ROUGH, -1, job.mat_type, -1, u.civ_id, false)) {
            rough->add_to_world_lists(true);
            b.add_contained_item(rough);
            job.add_item(rough, 1, -1, -1);
        }
        item_list_remove_and_destroy(grains, true);
    }
}

// Crystal glass is made from one rough gem that can become it.
void prepare_crystal_glass(jobst &job)
{
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *gem = job.items[i]->item;
        if (!gem || gem->get_type() != ITEM_TYPE_ROUGH || !gem->is_glassable_material()) continue;
        gem->set_mat_type(MAT_GLASS_CRYSTAL);
        gem->set_mat_index(-1);
        return;
    }
}

// What a totem shows: the creature of the first remains among the job's
// items (the last listed first), and the highest totem-worthy part a whole
// body still has.
struct totem_subjectst {
    int16_t race = -1, caste = -1, part = -1;
};

totem_subjectst find_totem_subject(const jobst &job)
{
    totem_subjectst subject;
    bool found = false;
    for (size_t i = job.items.size(); i-- > 0;) {
        const auto *body = dynamic_cast<const item_body_componentst *>(job.items[i]->item);
        if (!body || !is_body_item(*body)) continue;
        if (!found) subject.race = body->get_race(), subject.caste = body->get_caste(), found = true;
        if (body->custom_body) continue;
        const caste_body_infost *info = world.raws.creatures.get_caste_body_info(body->race, body->caste);
        if (!info || info->body_parts.size() < 2) continue;
        for (size_t p = info->body_parts.size(); p-- > 0;) {
            const bool gone = p < body->part_status.size() && (body->part_status[p] & 2);
            if (!gone && info->body_parts[p]->flags.is_set(BODY_PART_FLAG_TOTEMABLE)) {
                subject.part = int16_t(p);
                break;
            }
        }
    }
    return subject;
}

// The catch a cleaned fish came from gives what a small creature yields,
// once for each fish of the stack.
void make_catch_butcher_items(buildingst &b, const itemst &catch_item)
{
    for (int32_t n = 0; n < catch_item.get_stack_size(); ++n) {
        std::vector<itemst *> made;
        world.raws.creatures.make_vermin_butcher_items(catch_item.get_race(), catch_item.get_caste(), made);
        for (itemst *item : made) {
            item->add_to_world_lists(true);
            b.add_contained_item(item);
        }
    }
}

// One made item counted twice and put into the building.
void make_counted_product(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index, unitst &u,
                          buildingst &b)
{
    itemst *item = item_handlerst_create_item(type, subtype, mat_type, mat_index, u.civ_id, false);
    if (!item) return;
    item->add_to_world_lists(true);
    record_created_item(type, -1, -1, -1, false);
    record_created_item(type, subtype, mat_type, mat_index, true);
    b.add_contained_item(item);
}

constexpr int32_t TRACTION_ROPE = 2, TRACTION_CHAIN = 3;

// A traction bench carries the chains it was made with: a rope of plant
// fibre, leather, silk or yarn, else a chain.
void fit_traction_chains(itemst &bench, const jobst &job)
{
    auto *made = dynamic_cast<item_constructedst *>(&bench);
    if (!made) return;
    for (const job_item_linkst *link : job.items) {
        const itemst *chain = link ? link->item : nullptr;
        if (!chain || chain->get_type() != ITEM_TYPE_CHAIN) continue;
        auto *fitting = static_cast<itemimprovement_itemspecificst *>(new_improvement(IMPROVEMENT_ITEMSPECIFIC));
        fitting->mat_type = chain->get_mat_type();
        fitting->mat_index = chain->get_mat_index();
        if (const auto *crafted = dynamic_cast<const item_craftedst *>(chain)) {
            fitting->quality = crafted->quality;
            fitting->skill_rating = crafted->skill_rating;
            fitting->maker = crafted->maker;
        }
        const materialst *m = decode_material(world, fitting->mat_type, fitting->mat_index);
        const bool soft = m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_LEATHER) ||
                                m->flags.is_set(MATERIAL_FLAG_SILK) || m->flags.is_set(MATERIAL_FLAG_YARN));
        fitting->specific_kind = soft ? TRACTION_ROPE : TRACTION_CHAIN;
        made->improvements.push_back(fitting);
    }
}

// The products of one source item, put into the building.
void make_products(unitst &u, jobst &job, buildingst &b, const productst &p, itemst &source, int16_t skill,
                   const totem_subjectst &totem)
{
    const int16_t source_type = source.get_type();
    const int16_t count = p.count != 0 ? p.count
                                      : (source_type == ITEM_TYPE_BOULDER || source_type == ITEM_TYPE_WOOD ? 4 : 1);
    // Remains give what they are made of, not their creature.
    const bool body = is_body_item(source);
    int16_t mat_type = body ? source.get_actual_mat_type() : source.get_mat_type();
    int32_t mat_index = body ? source.get_actual_mat_index() : source.get_mat_index();
    if (job.job_type == JOB_MAKE_POTASH) mat_type = MAT_POTASH, mat_index = -1;
    const int16_t subtype = job.job_type == JOB_MAKE_POTASH ? int16_t(-1) : job.item_subtype;
    int32_t stack = 1;
    if (job.job_type == JOB_MINT_COINS) stack = 500;
    // Cleaned fish keep the catch's count.
    if (job.job_type == JOB_PREPARE_RAW_FISH) stack = source.get_stack_size();
    if (job.job_type == JOB_MAKE_AMMO) stack = source.get_stack_size() * ((job.item_category & 0x20) ? 5 : 25);
    for (int16_t n = 0; n < count; ++n) {
        itemst *product = item_handlerst_create_item(p.item_type, subtype, mat_type, mat_index, u.civ_id, false);
        if (!product) continue;
        if (stack > 1) product->set_stack_size(stack);
        // A pair is made one for each hand.
        if (auto *glove = dynamic_cast<item_glovesst *>(product)) glove->handedness = uint8_t(n == 0 ? 1 : 2);
        if (auto *made_totem = dynamic_cast<item_totemst *>(product)) {
            made_totem->totem_race = totem.race;
            made_totem->totem_caste = totem.caste;
            made_totem->totem_part = totem.part;
        }
        product->add_to_world_lists(true);
        if (p.graded) {
            const int16_t quality = grade_made_item(*product, u, skill);
            store_product_quality(job, quality);
        }
        record_created_item(p.item_type, -1, -1, -1, false);
        record_created_item(p.item_type, subtype, mat_type, mat_index, true);
        b.add_contained_item(product);
        if (p.graded) product->announce_masterpiece(&u);
        if (job.job_type == JOB_MAKE_TRACTION_BENCH) fit_traction_chains(*product, job);
    }
    if (job.job_type == JOB_PREPARE_RAW_FISH) make_catch_butcher_items(b, source);
}

bool is_coal_bar_source(const itemst &item)
{
    return item.get_type() == ITEM_TYPE_BAR && item.get_mat_type() == MAT_COAL;
}

// Bars of the ore's metals: four passes, each metal given once a pass when
// its chance beats a draw below 100; strands take one pass of the thread
// metals.
void make_ore_products(unitst &u, jobst &job, buildingst &b, bool strands)
{
    const auto &ores = world.raws.inorganics.inorganics;
    if (job.mat_index < 0 || size_t(job.mat_index) >= ores.size() || !ores[size_t(job.mat_index)]) return;
    const inorganic_rawst &ore = *ores[size_t(job.mat_index)];
    const inorganic_metal_listst &metals = strands ? ore.thread_inorganic : ore.smelt_inorganic;
    for (int pass = 0; pass < (strands ? 1 : 4); ++pass)
        for (size_t k = 0; k < metals.index.size() && k < metals.chance.size(); ++k)
            if (metals.chance[k] > int16_t(random_below(100)))
                make_counted_product(strands ? ITEM_TYPE_THREAD : ITEM_TYPE_BAR, -1, 0, metals.index[k], u, b);
}

// What a job makes once the table pass is through: ore products, thread,
// charcoal and ash, three flasks or cups, and the crafts of a failed cutting.
void table_after_pass(unitst &u, jobst &job, buildingst &b, int16_t skill, bool cutting_failed,
                      const std::vector<itemst *> &sources)
{
    switch (job.job_type) {
    case JOB_SMELT_ORE: make_ore_products(u, job, b, false); return;
    case JOB_EXTRACT_STRANDS: make_ore_products(u, job, b, true); return;
    case JOB_SPIN_THREAD:
        for (itemst *source : sources)
            if (!is_coal_bar_source(*source))
                make_counted_product(ITEM_TYPE_THREAD, -1, source->get_actual_mat_type(),
                                     source->get_actual_mat_index(), u, b);
        return;
    case JOB_MAKE_CHARCOAL: make_counted_product(ITEM_TYPE_BAR, -1, MAT_COAL, 1, u, b); return;
    case JOB_MAKE_ASH: make_counted_product(ITEM_TYPE_BAR, -1, MAT_ASH, -1, u, b); return;
    case JOB_MAKE_WATERSKINS:
    case JOB_MAKE_CUPS: {
        if (sources.empty()) return;
        const itemst &last = *sources.back();
        const int16_t type = job.job_type == JOB_MAKE_WATERSKINS ? ITEM_TYPE_FLASK : ITEM_TYPE_GOBLET;
        for (int n = 0; n < 3; ++n) {
            itemst *made =
                item_handlerst_create_item(type, -1, last.get_mat_type(), last.get_mat_index(), u.civ_id, false);
            if (!made) continue;
            made->add_to_world_lists(true);
            store_product_quality(job, grade_made_item(*made, u, skill));
            record_created_item(type, -1, -1, -1, false);
            record_created_item(type, -1, last.get_mat_type(), last.get_mat_index(), true);
            b.add_contained_item(made);
            made->announce_masterpiece(&u);
        }
        return;
    }
    default:
        if (!cutting_failed) return;
        for (itemst *source : sources)
            if (!is_coal_bar_source(*source))
                make_craft_items(&b, source->get_mat_type(), source->get_mat_index(), u.civ_id, source, 0, &u, &job,
                                 plotinfo.site_id);
    }
}

// Each source item of the job's material becomes its table products; every
// item of the job is used up.
void use_up_table_sources(unitst &u, jobst &job, buildingst &b, int16_t skill)
{
    // A cutter's hand slips one gem in twenty, one glass in three: the
    // stone becomes crafts instead.
    const bool cutting_failed = (job.job_type == JOB_CUT_GEMS && random_below(20) == 0) ||
                                (job.job_type == JOB_CUT_GLASS && random_below(3) == 0);
    const productst *p = cutting_failed || has_table_after_pass(job.job_type) ? nullptr : product_of(job.job_type);
    const materialst *job_material = decode_material(world, job.mat_type, job.mat_index);
    if (job.mat_type == MAT_GLASS_CRYSTAL && job.job_type != JOB_CUT_GLASS && job.job_type != JOB_ENCRUST_GLASS)
        prepare_crystal_glass(job);
    if (job_material && job_material->flags.is_set(MATERIAL_FLAG_IS_GLASS)) melt_glass_sand(u, job, b);
    totem_subjectst totem;
    // Remains whose material the job took make products whatever the job's
    // material; remains used up are gone before the products.
    std::vector<itemst *> material_used, used_up;
    if (job.job_type == JOB_MAKE_TOTEM) {
        totem = find_totem_subject(job);
    } else {
        for (size_t i = job.items.size(); i-- > 0;) {
            const job_item_linkst &link = *job.items[i];
            const job_item_requirementst *requirement = link_requirement(job, link);
            if (!link.item || !is_body_item(*link.item) || !requirement || requirement->quantity <= 0) continue;
            material_used.push_back(link.item);
            if (use_up_body_material(*link.item, job, b, link, requirement->quantity)) used_up.push_back(link.item);
        }
        destroy_job_items(job, u, used_up);
    }
    std::vector<itemst *> used;
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *source = job.items[i]->item;
        if (!source) continue;
        // A traction bench is built on its table; the chains are fitted to it.
        const bool bench_part = job.job_type == JOB_MAKE_TRACTION_BENCH && source->get_type() != ITEM_TYPE_TABLE;
        const bool material_fits =
            job.mat_type == -1 || source->get_mat_type() == job.mat_type ||
            std::find(material_used.begin(), material_used.end(), source) != material_used.end();
        if (p && !bench_part && material_fits) make_products(u, job, b, *p, *source, skill, totem);
        used.push_back(source);
    }
    table_after_pass(u, job, b, skill, cutting_failed, used);
    // The job lets go of its items before they are used up.
    destroy_job_items(job, u, used);
}

// The container a plant product fills: the last job item that holds things,
// or a flask or bag.
itemst *plant_extraction_container(const jobst &job)
{
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *item = job.items[i]->item;
        if (item && item->get_type() != ITEM_TYPE_PLANT &&
            (item->get_capacity() > 0 || item->get_type() == ITEM_TYPE_FLASK || item->get_type() == ITEM_TYPE_BAG))
            return item;
    }
    return nullptr;
}

// Milling and extracting: each plant gives its seeds and byproducts, then
// its powder (a stack as large as the plant's) or its liquid (five times
// that) in the container; the plant is used up.
void extract_from_plants(unitst &u, jobst &job, buildingst &b)
{
    const int16_t t = job.job_type;
    const int32_t slot = t == JOB_MILL_PLANTS    ? PLANT_MAT_MILL
                         : t == JOB_EXTRACT_VIAL ? PLANT_MAT_EXTRACT_VIAL
                         : t == JOB_EXTRACT_BARREL ? PLANT_MAT_EXTRACT_BARREL
                                                   : PLANT_MAT_EXTRACT_STILL_VIAL;
    const int16_t product_type = t == JOB_MILL_PLANTS ? ITEM_TYPE_POWDER_MISC : ITEM_TYPE_LIQUID_MISC;
    itemst *container = plant_extraction_container(job);
    const auto &plants = world.raws.plants.plants;
    std::vector<itemst *> used;
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *plant = job.items[i]->item;
        if (!plant || plant->get_type() != ITEM_TYPE_PLANT) continue;
        const int32_t index = plant->get_mat_index();
        if (index < 0 || size_t(index) >= plants.size() || !plants[size_t(index)]) continue;
        const plant_rawst &raw = *plants[size_t(index)];
        const int32_t stack = plant->get_stack_size();
        make_plant_seeds(index, stack, &b, nullptr, u.pos.x, u.pos.y, u.pos.z);
        make_plant_byproducts(b, *plant);
        const int16_t mat_type = raw.material_types[slot];
        const int32_t mat_index = raw.material_indexes[slot];
        itemst *product = item_handlerst_create_item(product_type, -1, mat_type, mat_index, u.civ_id, false);
        if (product) {
            product->set_stack_size(product_type == ITEM_TYPE_LIQUID_MISC ? stack * 5 : stack);
            product->add_to_world_lists(true);
            if (container) move_item_into_container(*product, *container);
            else b.add_contained_item(product);
            record_created_item(product_type, -1, -1, -1, false);
            record_created_item(product_type, -1, mat_type, mat_index, true);
        }
        used.push_back(plant);
    }
    for (itemst *plant : used) job.detach_item(plant);
    for (itemst *plant : used) plant->remove_from_play(true, u.pos.x, u.pos.y, u.pos.z, false);
}

constexpr int16_t SKILL_GROWING = 21;
constexpr int16_t FARM_PLOT_PLANTED_USE = 2;

// Each seed the planter brought is set in the ground at the job's tile, with
// the planter's skill kept on it for the harvest.
void plant_job_seeds(unitst &u, jobst &job, buildingst &plot)
{
    for (const job_item_linkst *link : job.items) {
        itemst *seed = link ? link->item : nullptr;
        if (!seed) continue;
        for (building_itemst *entry : plot.contained_items)
            if (entry && entry->item == seed) entry->use_mode = FARM_PLOT_PLANTED_USE;
        seed->pos.x = job.pos.x, seed->pos.y = job.pos.y, seed->pos.z = job.pos.z;
        seed->flags |= 0x20u;
        seed->set_seed_value_b(int16_t(u.get_effective_skill(SKILL_GROWING)));
    }
}

constexpr int16_t SLAB_ENGRAVING_MEMORIAL = 0;

// Each blank slab among the job's items is engraved in memory of the job's
// figure (its `spec_id`); the slab is kept.
void engrave_memorial_slabs(jobst &job)
{
    for (const job_item_linkst *link : job.items) {
        auto *slab = dynamic_cast<item_slabst *>(link ? link->item : nullptr);
        if (!slab || slab->engraving_type != -1) continue;
        slab->engraving_type = SLAB_ENGRAVING_MEMORIAL;
        slab->slab_target = job.spec_id;
    }
}

// At a farm plot every unit of fertilizer adds to its fertilization and is
// used up; anywhere else nothing happens.
void fertilize_field(unitst &u, jobst &job, buildingst &b)
{
    auto *plot = dynamic_cast<building_farmplotst *>(&b);
    if (!plot) return;
    std::vector<itemst *> used;
    for (const job_item_linkst *link : job.items)
        if (link && link->item) used.push_back(link->item);
    for (itemst *item : used) {
        plot->farm_value2 += item->get_stack_size();
        job.detach_item(item);
        item->remove_from_play(true, u.pos.x, u.pos.y, u.pos.z, false);
    }
}

// The work time, a tenth of it (at least one cycle) for milling at a
// millstone.
int32_t workshop_work_time(const jobst &job, unitst &u, const buildingst &b)
{
    int32_t time = get_job_work_time(job, u, true, 0);
    if (job.job_type == JOB_MILL_PLANTS && b.get_type() == BUILDING_TYPE_WORKSHOP &&
        b.get_subtype() == WORKSHOP_TYPE_MILLSTONE)
        time = std::max(1, time / 10);
    return time;
}

}  // namespace

bool job_type_has_table_product(int16_t job_type)
{
    return product_of(job_type) != nullptr || job_type_has_product_maker(job_type) || is_delivery(job_type) ||
           is_plant_extraction(job_type) || has_table_after_pass(job_type) || job_type == JOB_PLANT_SEEDS ||
           job_type == JOB_FERTILIZE_FIELD || job_type == JOB_ENGRAVE_MEMORIAL_SLAB || is_improvement_job(job_type);
}

bool complete_workshop_job(unitst &u, jobst &job, bool &finished, int32_t &experience)
{
    if (job.flags & JOB_FLAG_ITEM_LOST) {
        end_job_with_reason(u, REASON_ITEM_LOST);
        return true;
    }
    buildingst *b = find_building_at(u.path_goal.x, u.path_goal.y, u.path_goal.z);
    if (!b) {
        finished = true;
        experience = 0;
        return false;
    }
    if (b->get_type() == BUILDING_TYPE_STOCKPILE_KIND) {
        end_job_with_reason(u, REASON_INAPPROPRIATE_BUILDING);
        return true;
    }
    itemst *hauled = u.get_hauled_item();
    if (hauled && (job.job_type == JOB_TO_DEPOT || job.job_type == JOB_TO_SHOP) && job.has_item(hauled))
        hauled->flags |= 0x20u;
    bring_in_hauled(u, job, *b);
    if (is_delivery(job.job_type) && hauled) {
        u.receive_job_pay();
        finished = true;
        return false;
    }
    if (job.flags & JOB_FLAG_REPATH_BIT) {
        job.flags &= ~JOB_FLAG_REPATH_BIT;
        u.clear_path();
    }
    if (u.pos.x != u.path_goal.x || u.pos.y != u.path_goal.y || u.pos.z != u.path_goal.z) return true;
    if (job.job_type == JOB_TO_DEPOT || job.job_type == JOB_TO_SHOP) {
        u.receive_job_pay();
        finished = true;
        return false;
    }

    const int16_t skill = get_job_skill(job, true);
    if (job.completion_timer < 0) {
        job.completion_timer = workshop_work_time(job, u, *b);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        if (skill >= 0) u.exercise_skill_attributes(skill, 1);
        return false;
    }

    if (is_improvement_job(job.job_type)) {
        improve_job_items(u, job, *b, skill);
        while (!job.items.empty()) job.detach_item_at(job.items.size() - 1);
    } else if (job.job_type == JOB_PLANT_SEEDS || job.job_type == JOB_FERTILIZE_FIELD ||
               job.job_type == JOB_ENGRAVE_MEMORIAL_SLAB) {
        if (job.job_type == JOB_PLANT_SEEDS) plant_job_seeds(u, job, *b);
        else if (job.job_type == JOB_FERTILIZE_FIELD) fertilize_field(u, job, *b);
        else engrave_memorial_slabs(job);
        while (!job.items.empty()) job.detach_item_at(job.items.size() - 1);
    } else if (is_plant_extraction(job.job_type)) {
        extract_from_plants(u, job, *b);
        while (!job.items.empty()) job.detach_item_at(job.items.size() - 1);
    } else if (run_product_maker(u, job, *b)) {
        // What the maker left (a cage, a bucket) stays where it is.
        while (!job.items.empty()) job.detach_item_at(job.items.size() - 1);
    } else {
        use_up_table_sources(u, job, *b, skill);
    }
    u.receive_job_pay();
    finished = true;
    thought_circumstancest done;
    done.kind = 112;
    done.subject = job.job_type;
    done.strength = 50;
    u.add_emotion(done);
    return false;
}
