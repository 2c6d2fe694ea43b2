// The completion of workshop and furnace jobs that follow the product table:
// the worker brings in what it hauls, works the job's time, and each source
// item of the job's material becomes its products, graded by the worker's
// skill, counted and put into the building; the source items are used up.
// Jobs with a maker of their own (butchery, melting, cheese, crafts ...) hand
// their items to it instead (objects/products/product_makers.h).

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/craft_quality.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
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
    {245, 92, 1, true},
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

// The products of one source item, put into the building.
void make_products(unitst &u, jobst &job, buildingst &b, const productst &p, itemst &source, int16_t skill)
{
    const int16_t source_type = source.get_type();
    const int16_t count = p.count != 0 ? p.count
                                      : (source_type == ITEM_TYPE_BOULDER || source_type == ITEM_TYPE_WOOD ? 4 : 1);
    const int16_t mat_type = source.get_mat_type();
    const int32_t mat_index = source.get_mat_index();
    for (int16_t n = 0; n < count; ++n) {
        itemst *product = item_handlerst_create_item(p.item_type, job.item_subtype, mat_type, mat_index, u.civ_id, false);
        if (!product) continue;
        product->add_to_world_lists(true);
        if (p.graded) {
            const int16_t quality = grade_made_item(*product, u, skill);
            store_product_quality(job, quality);
        }
        record_created_item(p.item_type, -1, -1, -1, false);
        record_created_item(p.item_type, job.item_subtype, mat_type, mat_index, true);
        b.add_contained_item(product);
        if (p.graded) product->announce_masterpiece(&u);
    }
}

// Each source item of the job's material becomes its table products; every
// item of the job is used up.
void use_up_table_sources(unitst &u, jobst &job, buildingst &b, int16_t skill)
{
    const productst *p = product_of(job.job_type);
    std::vector<itemst *> used;
    for (size_t i = job.items.size(); i-- > 0;) {
        itemst *source = job.items[i]->item;
        if (!source) continue;
        if (p && (job.mat_type == -1 || source->get_mat_type() == job.mat_type))
            make_products(u, job, b, *p, *source, skill);
        used.push_back(source);
    }
    // The job lets go of its items before they are used up.
    for (itemst *source : used) job.detach_item(source);
    for (itemst *source : used) source->remove_from_play(true, u.pos.x, u.pos.y, u.pos.z, false);
}

}  // namespace

bool job_type_has_table_product(int16_t job_type)
{
    return product_of(job_type) != nullptr || job_type_has_product_maker(job_type);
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
    bring_in_hauled(u, job, *b);
    if (job.flags & JOB_FLAG_REPATH_BIT) {
        job.flags &= ~JOB_FLAG_REPATH_BIT;
        u.clear_path();
    }
    if (u.pos.x != u.path_goal.x || u.pos.y != u.path_goal.y || u.pos.z != u.path_goal.z) return true;

    const int16_t skill = get_job_skill(job, true);
    if (job.completion_timer < 0) {
        job.completion_timer = get_job_work_time(job, u, true, 0);
        return false;
    }
    if (job.completion_timer > 0) {
        --job.completion_timer;
        if (skill >= 0) u.exercise_skill_attributes(skill, 1);
        return false;
    }

    if (run_product_maker(u, job, *b)) {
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
