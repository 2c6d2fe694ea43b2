// Two questions the job and animal code ask of a unit: whether its wool or
// hair has grown enough to be shorn, and whether a job already holds it as the
// creature being worked on.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The reference kind that names the subject of a job type, -1 for a type
// that has no subject.
int32_t subject_ref_kind(int16_t job_type)
{
    switch (job_type) {
    case 29: case 30: case 223: return GENERAL_REF_UNIT_BEATEE;
    case 46: return GENERAL_REF_UNIT_INFANT;
    case 94: case 95: case 224: case 153: return GENERAL_REF_UNIT_TRAINEE;
    case 108: return GENERAL_REF_UNIT_MILKEE;
    case 154: case 155: case 156: case 157: case 158: case 161: case 162: case 181: case 214:
        return GENERAL_REF_UNIT_CAGEE;
    case 164: case 165: case 166: case 167: case 168: case 169: case 170: case 171: case 172: case 207:
    case 208:
        return GENERAL_REF_UNIT_PATIENT;
    case 183: return GENERAL_REF_UNIT_SLAUGHTEREE;
    case 212: return GENERAL_REF_UNIT_SHEAREE;
    case 229: return GENERAL_REF_UNIT_GELDEE;
    case 240: return GENERAL_REF_UNIT_INTERROGATEE;
    default: return -1;
    }
}

}  // namespace

bool unitst::has_shearable_growth() const
{
    const caste_rawst *caste = world.raws.creatures.get_caste(race, this->caste);
    if (!caste) return false;
    for (const caste_shearable_tissue_layerst *layer : caste->shearable_tissue_layers) {
        if (!layer) continue;
        for (int32_t slot : layer->pair_slots) {
            if (slot < 0 || size_t(slot) >= part_modifiers.size()) continue;
            if (part_modifiers[size_t(slot)] >= layer->value) return true;
        }
    }
    return false;
}

bool unitst::is_job_subject() const
{
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next) {
        const jobst *job = node->item;
        if (!job) continue;
        const int32_t kind = subject_ref_kind(job->job_type);
        if (kind == -1) continue;
        // Only the job's first reference of the subject kind names its subject.
        for (const general_refst *ref : job->general_refs) {
            if (!ref || ref->get_type() != kind) continue;
            if (ref->get_id() == id) return true;
            break;
        }
    }
    return false;
}
