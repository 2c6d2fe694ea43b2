// Job records on disk and the jobs section: the job's fields, its two link
// lists, attached items saved by id, requirements, its route, and the posting
// table after the last job.

#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/general_ref_file.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "persist/records/reference_lists.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Up to this version a "Store item in bin" job held its bin under role 2;
// the bin is only referred to, so it now takes role 6 and is not claimed.
constexpr int32_t JOB_BIN_ROLE_VERSION = 2075;
constexpr int16_t JOB_STORE_ITEM_IN_BIN = 44;
constexpr int32_t JOB_OLD_BIN_ROLE = 2;
// Before this version a designated "Carve track" job was saved with its track
// bits in the material category; they belong in the specifics word.
constexpr int32_t JOB_TRACK_BITS_VERSION = 3553;

// Turns a saved id back into a pointer, so the world's items must be in all_items before jobs are
// read. An id that isn't found gives nullptr just as -1 does, and read_file treats both as a lost
// item.
itemst *job_file_find_item(int32_t id)
{
    if (id == -1) return nullptr;
    const int32_t at = id_vector_search(world.items.all_items, id);
    return at < 0 ? nullptr : world.items.all_items[size_t(at)];
}

// The number tells two losses apart: 1 when an id was saved but no item has it, 2 when the link
// was saved without an item. The name comes from the job as read so far, with its own fields and
// references in place but its requirements not yet read.
void log_lost_job_item(const jobst &job, int which)
{
    std::string name;
    job.get_name(name);
    errorlog_write_string("NULL JOB ITEM (" + std::to_string(which) + "): " + name);
}

}  // namespace

// The fields carry no names or lengths, so their order and widths must be the ones read_file
// expects, and a new field needs a version test there for older files to stay readable. The job's
// id is not part of the record.
void jobst::write_file(compressed_filest &f) const
{
    f.write_int16(job_type);
    f.write_int32(stage);
    f.write_int16(pos.x);
    f.write_int16(pos.y);
    f.write_int16(pos.z);
    f.write_int32(completion_timer);
    f.write_int32(unk_word);
    f.write_uint32(flags);
    f.write_int16(mat_type);
    f.write_int32(mat_index);
    f.write_int16(haul_labor);
    f.write_int16(item_type);
    f.write_int16(item_subtype);
    f.write_uint32(item_category);
    f.write_int32(spec_id);
    f.write_uint32(material_category);
    f.write_string(reaction_name);
    f.write_int16(retry_delay);
    f.write_int32(wait_counter);
    write_specific_refs(f, specific_refs);
    write_general_refs(f, general_refs);
    // Links without an item are counted and written too, with an absent mark in place of the id,
    // so the count agrees with the records that follow it.
    f.write_int32(int32_t(items.size()));
    for (const job_item_linkst *link : items) {
        f.write_presence(link->item);
        if (link->item) f.write_int32(link->item->id);
        f.write_int32(link->role);
        f.write_uint32(link->flags);
        f.write_int32(link->job_item_idx);
    }
    write_job_item_requirements(job_items, f);
    f.write_short_vector(route_x);
    f.write_short_vector(route_y);
    f.write_short_vector(route_z);
    f.write_int32(route_index);
    f.write_int32(container_item_id);
    f.write_int32(posting_index);
    f.write_int16(dest_pos.x);
    f.write_int16(dest_pos.y);
    f.write_int16(dest_pos.z);
    for (int32_t v : {art_spec_kind, art_spec_id, art_spec_subid, work_order_id}) f.write_int32(v);
}

// Expects a job whose items list is empty, since links are appended and not replaced. On false the
// job stays partly filled, and links with a null item may still be among its items.
bool jobst::read_file(compressed_filest &f, int32_t version)
{
    if (!f.read_int16(job_type) || !f.read_int32(stage) || !f.read_int16(pos.x) || !f.read_int16(pos.y) ||
        !f.read_int16(pos.z) || !f.read_int32(completion_timer) || !f.read_int32(unk_word) || !f.read_int32(flags) ||
        !f.read_int16(mat_type) || !f.read_int32(mat_index) || !f.read_int16(haul_labor) || !f.read_int16(item_type) ||
        !f.read_int16(item_subtype) || !f.read_int32(item_category) || !f.read_int32(spec_id) ||
        !f.read_int32(material_category) || !f.read_string(reaction_name) || !f.read_int16(retry_delay) ||
        !f.read_int32(wait_counter))
        return false;
    // A file of version 3552 is converted and one of 3553 is not. The bits must be copied before
    // the mask is cleared from material_category, and the OR keeps what item_category already
    // held.
    if (version < JOB_TRACK_BITS_VERSION && job_type == JOB_CARVE_TRACK) {
        item_category |= material_category & uint32_t(TRACK_MASK);
        material_category &= ~uint32_t(TRACK_MASK);
    }
    if (!read_specific_refs(f, specific_refs, version, &general_refs) || !read_general_refs(f, general_refs, version))
        return false;
    int32_t count = 0;
    if (!f.read_record_count(count, "Job item")) return false;
    for (int32_t i = 0; i < count; ++i) {
        // The link joins items before its fields are read, so an early return leaves it held by
        // the job.
        auto *link = new job_item_linkst();
        items.push_back(link);
        const bool present = f.read_presence();
        int32_t item_id = -1;
        if (present && !f.read_int32(item_id)) return false;
        // The result of read_presence is the mark itself and can't report a failed read. Without
        // this test a broken file would go on to be logged as a lost item.
        if (f.failed()) return false;
        link->item = present ? job_file_find_item(item_id) : nullptr;
        if (!link->item) log_lost_job_item(*this, present ? 1 : 2);
        if (!f.read_int32(link->role)) return false;
        // Unlike the track test this one includes its version: 2075 is converted, 2076 is not. It
        // has to follow the item lookup because the claim is cleared on the item, and a lost item
        // has none to clear.
        if (version <= JOB_BIN_ROLE_VERSION && job_type == JOB_STORE_ITEM_IN_BIN &&
            link->role == JOB_OLD_BIN_ROLE) {
            link->role = JOB_ITEM_ROLE_REFERENCE;
            if (link->item) link->item->flags &= ~ITEM_FLAG_CLAIMED;
        }
        if (!f.read_int32(link->flags) || !f.read_int32(link->job_item_idx)) return false;
    }
    if (!read_job_item_requirements(job_items, f, version)) return false;
    // Lost links are dropped here and not in the loop above, because their role, flags and index
    // had to be read to keep the place in the file. Going from the back means an erase shifts just
    // the links already visited: with {a, null, null, b}, positions 2 and 1 go and a and b stay in
    // order.
    for (size_t i = items.size(); i-- > 0;)
        if (!items[i]->item) {
            delete items[i];
            items.erase(items.begin() + std::ptrdiff_t(i));
        }
    return f.read_short_vector(route_x) && f.read_short_vector(route_y) && f.read_short_vector(route_z) &&
           f.read_int32(route_index) && f.read_int32(container_item_id) && f.read_int32(posting_index) &&
           f.read_int16(dest_pos.x) && f.read_int16(dest_pos.y) && f.read_int16(dest_pos.z) &&
           f.read_int32(art_spec_kind) && f.read_int32(art_spec_id) && f.read_int32(art_spec_subid) &&
           f.read_int32(work_order_id);
}

// Neither a job count nor the job ids precede the records. Reading therefore relies on the job
// list already holding the same jobs in the same order.
void write_jobs_section(compressed_filest &file)
{
    for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
        if (node->item) node->item->write_file(file);
    const std::vector<job_postingst> &postings = world.job_handler.postings;
    file.write_int32(int32_t(postings.size()));
    // Postings without a job are written as well, so the others keep their positions in the table.
    for (const job_postingst &posting : postings) {
        file.write_int32(posting.idx);
        file.write_presence(posting.job);
        if (posting.job) file.write_int32(posting.job->id);
        file.write_uint32(posting.flags);
    }
}

bool read_jobs_section(compressed_filest &file, int32_t version)
{
    for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
        if (node->item && !node->item->read_file(file, version)) {
            // read_file can return false without the file being marked as failed. In that case the
            // failure is recorded here with the job's id; one already recorded is left as it is.
            if (!file.failed()) file.fail_damaged("Job " + std::to_string(node->item->id) + " record damaged");
            return false;
        }
    int32_t count = 0;
    if (!file.read_record_count(count, "Job posting")) return false;
    std::vector<job_postingst> &postings = world.job_handler.postings;
    postings.clear();
    for (int32_t i = 0; i < count; ++i) {
        job_postingst posting;
        int32_t job_id = -1;
        if (!file.read_int32(posting.idx)) return false;
        // Postings name their job by id, and find_job looks it up among the jobs already present.
        // With an absent mark posting.job keeps the value it was constructed with.
        if (file.read_presence() && file.read_int32(job_id)) posting.job = world.job_handler.find_job(job_id);
        if (!file.read_int32(posting.flags)) return false;
        postings.push_back(posting);
    }
    return !file.failed();
}
