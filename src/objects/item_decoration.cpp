// The improvements of made items: what a new item carries from the start,
// what it inherits from the goods it is made of, copying them between items,
// and whether and how a decoration or a sewn picture may be added.

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The five jobs that put a decoration on an item.
bool decoration_job_kind(int16_t job_type)
{
    // Only can_decorate_with applies this test; add_decoration takes whatever job it is given.
    return job_type == 86 || job_type == 87 || job_type == 103 || job_type == 130 || job_type == 145;
}

// A material that cannot be decoded counts as lacking the flag.
bool decoration_material_has(int16_t mat_type, int32_t mat_index, int32_t flag)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    return m && m->flags.is_set(flag);
}

bool decoration_fibre_or_leather(int16_t mat_type, int32_t mat_index)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    return m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_SILK) ||
                 m->flags.is_set(MATERIAL_FLAG_YARN) || m->flags.is_set(MATERIAL_FLAG_LEATHER));
}

// The material a decoration job works with: that of its first item (a
// corpse piece's own tissue, a plain-material item's material). False for
// a job that decorates nothing or with an item of neither kind.
bool decoration_job_material(const jobst &job, int16_t &mat_type, int32_t &mat_index, const itemst *&source)
{
    // Only the first item of the job counts as the material, so the order of the job's items
    // matters.
    if (job.items.empty() || !job.items.front() || !job.items.front()->item) return false;
    source = job.items.front()->item;
    const int16_t type = source->get_type();
    if (type == ITEM_TYPE_CORPSEPIECE) {
        mat_type = source->get_actual_mat_type();
        mat_index = source->get_actual_mat_index();
    } else if (item_type_has_plain_material(type)) {
        mat_type = source->get_mat_type();
        mat_index = source->get_mat_index();
    } else {
        return false;
    }
    return true;
}

// Sets only the material; quality, maker, dye and the rest keep what the constructor gave them.
// The item's list owns the new improvement, and the returned pointer is just for filling in more
// fields.
template <typename T>
T *decoration_add_improvement(item_constructedst &item, int16_t mat_type, int32_t mat_index)
{
    auto *improvement = new T();
    improvement->mat_type = mat_type;
    improvement->mat_index = mat_index;
    item.improvements.push_back(improvement);
    return improvement;
}

}  // namespace

// Says whether a decoration of this material may go on; nothing is changed. When a job is given,
// its material replaces the one passed in.
bool itemst::can_decorate_with(const jobst *job, int16_t mat_type, int32_t mat_index) const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    // Cloth is itself the material of other goods.
    if (!made || get_type() == ITEM_TYPE_CLOTH) return false;
    if (job) {
        const itemst *source = nullptr;
        if (!decoration_job_kind(job->job_type)) return false;
        if (!decoration_job_material(*job, mat_type, mat_index, source)) return false;
    }
    if (mat_type == -1) return false;
    // An item is not decorated with the very material it is made of. Both type and index must
    // match, so another metal of the same type is still allowed.
    if (mat_type == get_mat_type() && mat_index == get_mat_index()) return false;
    if (flags & ITEM_FLAG_ARTIFACT) return false;
    if (const auto *actual = dynamic_cast<const item_actualst *>(this); actual && actual->special_records) return false;
    if (get_type() == ITEM_TYPE_TOOL) {
        const auto *tool = static_cast<const item_toolst *>(this);
        const auto *def = dynamic_cast<const itemdef_toolst *>(tool->subtype_def);
        // A tool whose definition is missing, or carries this flag, takes no decoration.
        if (!def || def->flags.is_set(ITEMDEF_TOOL_FLAG_NO_DEFAULT_IMPROVEMENTS)) return false;
    }
    // One improvement per material, whatever its kind: an item that already has one in copper
    // refuses a second in copper.
    for (const itemimprovementst *imp : made->improvements)
        if (imp->mat_type == mat_type && imp->mat_index == mat_index) return false;
    return true;
}

// Needs a made item of plant thread, silk, yarn or leather with no sewn image yet. Unlike
// can_receive_image, it pays no heed to leather art images.
bool itemst::accepts_sewn_image() const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    for (const itemimprovementst *imp : made->improvements)
        if (imp->get_type() == IMPROVEMENT_SEWN_IMAGE) return false;
    return decoration_fibre_or_leather(get_mat_type(), get_mat_index());
}

// Does not repeat the checks of can_decorate_with, so a caller that wants them must ask first.
// Returns null when nothing was added; otherwise the item's list owns the result.
itemimprovementst *itemst::add_decoration(int32_t kind, const jobst *job, unitst *maker, int16_t mat_type,
                                          int32_t mat_index, int32_t shape, int16_t quality, int32_t skill_rating)
{
    auto *made = dynamic_cast<item_constructedst *>(this);
    if (!made) return nullptr;
    if (job) {
        const itemst *source = nullptr;
        if (!decoration_job_material(*job, mat_type, mat_index, source)) return nullptr;
        // Only a job can supply a missing shape, taken from the item it decorates with. Without a
        // job, -1 is passed on as it is.
        if (shape == -1) shape = source->get_shape();
    }
    if (mat_type == -1) return nullptr;
    // The improvement is made only after the material is known to be valid, so the early returns
    // have nothing to free.
    itemimprovementst *improvement = new_improvement(kind);
    if (!improvement) return nullptr;
    improvement->mat_type = mat_type;
    improvement->mat_index = mat_index;
    improvement->quality = quality;
    improvement->skill_rating = skill_rating;
    if (maker) improvement->maker = maker->hist_figure_id;
    // Only these two kinds store the shape here; for others it is dropped.
    if (auto *covered = dynamic_cast<itemimprovement_coveredst *>(improvement)) covered->shape = shape;
    if (auto *bands = dynamic_cast<itemimprovement_bandsst *>(improvement)) bands->shape = shape;
    made->improvements.push_back(improvement);
    return improvement;
}

// Used when there is no fitting source to inherit from, so thread and cloth layers are recorded in
// the item's own material. The entity is not used.
void item_constructedst::add_default_improvements(historical_entityst *)
{
    set_edge(0, false);
    if (is_thread_material_cloth()) decoration_add_improvement<itemimprovement_threadst>(*this, mat_type, mat_index);
    // Goods made of cloth get two layers, the cloth and the thread it is woven from, matching what
    // add_improvements_from_source records from real cloth.
    if (is_thread_material_item()) {
        decoration_add_improvement<itemimprovement_clothst>(*this, mat_type, mat_index);
        decoration_add_improvement<itemimprovement_threadst>(*this, mat_type, mat_index);
    }
    // Everything below applies to tools only, and the cast to item_toolst relies on this return.
    if (get_type() != ITEM_TYPE_TOOL) return;
    const auto *def = dynamic_cast<const itemdef_toolst *>(static_cast<item_toolst *>(this)->subtype_def);
    if (!def) return;
    // A single possible shape is taken without a random draw; with several, one is picked at
    // random. An empty list leaves the shape alone.
    if (!def->shape_index.empty())
        set_shape(def->shape_index.size() == 1 ? def->shape_index.front()
                                               : def->shape_index[random_below(uint32_t(def->shape_index.size()))]);
    // The parts a tool always has are made of the tool's own material.
    for (const auto &entry : def->default_improvement) {
        if (!entry) continue;
        // With no job, the material passed in is used directly. The result may be null, but
        // dynamic_cast turns null into null, so the two tests below cover that case as well.
        itemimprovementst *added = add_decoration(entry->improvement_type, nullptr, nullptr, mat_type, mat_index, -1,
                                                  0, 0);
        if (auto *specific = dynamic_cast<itemimprovement_itemspecificst *>(added))
            specific->specific_kind = entry->spectype;
        if (auto *piece = dynamic_cast<itemimprovement_instrument_piecest *>(added)) piece->piece = entry->part_token;
    }
}

// Records where the materials came from: cloth remembers its thread, goods remember their cloth
// and its thread, leather goods remember their dye. A missing or unfitting source falls back to
// the defaults for thread and cloth.
void item_constructedst::add_improvements_from_source(itemst *source, historical_entityst *entity)
{
    set_edge(0, false);
    if (!source) {
        add_default_improvements(entity);
        return;
    }
    if (is_thread_material_cloth()) {
        const auto *thread = dynamic_cast<const item_threadst *>(source);
        // The defaults cover both the thread and the cloth case, so the function must return here
        // or the layers below would be added a second time.
        if (!thread) {
            add_default_improvements(entity);
            return;
        }
        // Takes the material of the thread actually used, with its age and dye, not the material
        // of this item.
        auto *imp = decoration_add_improvement<itemimprovement_threadst>(*this, thread->mat_type, thread->mat_index);
        imp->age = thread->age;
        imp->dye = thread->dye;
    }
    if (is_thread_material_item()) {
        const auto *cloth = dynamic_cast<const item_clothst *>(source);
        if (!cloth) {
            add_default_improvements(entity);
            return;
        }
        // The weaver's quality, skill and name stay with the cloth layer, apart from the quality
        // of the finished item.
        auto *imp = decoration_add_improvement<itemimprovement_clothst>(*this, cloth->mat_type, cloth->mat_index);
        imp->quality = cloth->quality;
        imp->skill_rating = cloth->skill_rating;
        imp->maker = cloth->maker;
        imp->age = cloth->age;
        bool had_thread = false;
        for (const itemimprovementst *other : cloth->improvements) {
            if (other->get_type() != IMPROVEMENT_THREAD) continue;
            // Cloned because each item deletes its own improvements; sharing the pointer would
            // leave one of the two items with a dangling one. The clone brings the thread's
            // details along, including any dye.
            improvements.push_back(other->clone());
            had_thread = true;
        }
        // Cloth without a thread record still gets a thread layer, in this item's own material.
        if (!had_thread) decoration_add_improvement<itemimprovement_threadst>(*this, mat_type, mat_index);
    }
    if (decoration_material_has(mat_type, mat_index, MATERIAL_FLAG_LEATHER)) {
        const auto *skin = dynamic_cast<const item_skin_tannedst *>(source);
        // Either a dye material or a dye colour is enough to count as dyed. Undyed leather, or a
        // source that is not a tanned skin, adds nothing and does not fall back to the defaults.
        if (skin && (skin->dye.dye_mat_type != -1 || skin->dye.dye_colors.color != -1)) {
            auto *imp = decoration_add_improvement<itemimprovement_colorationst>(*this, skin->mat_type, skin->mat_index);
            imp->age = skin->age;
            imp->dye = skin->dye;
        }
    }
}

// Needs fibre or leather as the material. A sewn image blocks another, and so does an art image
// made of leather; an art image in any other material does not.
bool item_constructedst::can_receive_image() const
{
    if (!decoration_fibre_or_leather(mat_type, mat_index)) return false;
    for (size_t i = improvements.size(); i-- > 0;) {
        const itemimprovementst *imp = improvements[i];
        if (imp->get_type() == IMPROVEMENT_SEWN_IMAGE) return false;
        if (imp->get_type() == IMPROVEMENT_ART_IMAGE && decoration_material_has(imp->mat_type, imp->mat_index, MATERIAL_FLAG_LEATHER))
            return false;
    }
    return true;
}

void item_constructedst::copy_improvements_from(const itemst &other)
{
    // Must come before the deletion below, which would otherwise destroy the very improvements to
    // be copied.
    if (&other == this) return;
    for (itemimprovementst *imp : improvements) delete imp;
    improvements.clear();
    // By now the old improvements are gone, so copying from an item that is not a made one leaves
    // this item bare. The test also makes the cast below valid.
    if (!other.is_made_item()) return;
    const auto &source = static_cast<const item_constructedst &>(other);
    for (const itemimprovementst *imp : source.improvements) improvements.push_back(imp->clone());
}

int32_t item_constructedst::get_base_value() const
{
    // Works from kind and material alone; improvements and quality add nothing here.
    return get_item_base_value(get_type(), get_subtype(), get_mat_type(), get_mat_index());
}

// Eggs get no improvements at all; they take the egg materials of their caste instead. Both lists
// are replaced together, and an unknown caste or one without egg materials leaves them as they
// were.
void item_eggst::add_default_improvements(historical_entityst *)
{
    const caste_rawst *def = world.raws.creatures.get_caste(race, caste);
    if (!def || def->egg_mat_type.empty()) return;
    egg_mat_types = def->egg_mat_type;
    egg_mat_indices = def->egg_mat_index;
}
