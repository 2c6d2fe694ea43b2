// Improvements of made items: their kinds, save form and dye values.

#include "objects/item_improvement.h"

#include "core/compressed_file.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "world/material_properties.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Sewn images and threads read their colour record from this version on.
constexpr int32_t VERSION_IMPROVEMENT_DYE_COLORS = 3016;

// Shared by the art image, sewn image and illustration records, so a change here alters the save
// form of all three.
void improvement_write_image(compressed_filest &f, const improvement_imagest &i)
{
    f.write_int32(i.image_id);
    f.write_int16(i.image_subid);
    f.write_int32(i.entity);
    f.write_int32(i.site);
}

// Must mirror the write above field for field; the first failed read ends the chain and gives
// false.
bool improvement_read_image(compressed_filest &f, improvement_imagest &i)
{
    return f.read_int32(i.image_id) && f.read_int16(i.image_subid) && f.read_int32(i.entity) && f.read_int32(i.site);
}

int32_t improvement_dye_value(const dye_blockst &dye) { return get_dye_block_value(dye); }

}  // namespace

// The part common to all kinds, written ahead of a kind's own fields. The kind number is not among
// these fields, yet load_improvement reads one before the record, so whoever saves an improvement
// has to write it first.
void itemimprovementst::write_file(compressed_filest &f) const
{
    f.write_int16(mat_type);
    f.write_int32(mat_index);
    f.write_int32(maker);
    f.write_int32(masterpiece_event);
    f.write_int16(quality);
    f.write_int32(skill_rating);
    f.write_int32(age);
}

// The common part has the same layout in every version, so the version is not consulted.
bool itemimprovementst::read_file(compressed_filest &f, int32_t version)
{
    (void)version;
    return f.read_int16(mat_type) && f.read_int32(mat_index) && f.read_int32(maker) &&
           f.read_int32(masterpiece_event) && f.read_int16(quality) && f.read_int32(skill_rating) && f.read_int32(age);
}

// Makes the write and read methods of one kind, both starting with the common part. Several writes
// are joined by commas inside parentheses, because bare commas would split the macro's arguments.
// The read expression follows an && and so runs only if the common part was read; it may use the
// version. Kinds without fields of their own pass a no-op and true.
#define DV_IMPROVEMENT_RECORD(cls, write_fields, read_fields)                   \
    void cls::write_file(compressed_filest &f) const                            \
    {                                                                           \
        itemimprovementst::write_file(f);                                       \
        write_fields;                                                           \
    }                                                                           \
    bool cls::read_file(compressed_filest &f, int32_t version)                  \
    {                                                                           \
        (void)version;                                                          \
        return itemimprovementst::read_file(f, version) && read_fields;         \
    }

// Within each entry the write and read lists must name the same fields in the same order and
// width, as nothing in the record marks where a field begins. Threads and sewn images always write
// their colour record but read it only from version 3016 on: at 3015 reading stops after the dye
// block's head and the colours keep their initial values. Colorations read theirs at any version.
DV_IMPROVEMENT_RECORD(itemimprovement_art_imagest, improvement_write_image(f, image), improvement_read_image(f, image))
DV_IMPROVEMENT_RECORD(itemimprovement_coveredst, (f.write_int32(cover_flags), f.write_int32(shape)),
                      (f.read_int32(cover_flags) && f.read_int32(shape)))
DV_IMPROVEMENT_RECORD(itemimprovement_rings_hangingst, (void)0, true)
DV_IMPROVEMENT_RECORD(itemimprovement_bandsst, f.write_int32(shape), f.read_int32(shape))
DV_IMPROVEMENT_RECORD(itemimprovement_spikesst, (void)0, true)
DV_IMPROVEMENT_RECORD(itemimprovement_itemspecificst, f.write_int32(specific_kind), f.read_int32(specific_kind))
DV_IMPROVEMENT_RECORD(itemimprovement_threadst, (write_dye_block_head(f, dye), write_dye_color_record(f, dye.dye_colors)),
                      (read_dye_block_head(f, dye) &&
                       (version < VERSION_IMPROVEMENT_DYE_COLORS || read_dye_color_record(f, dye.dye_colors))))
DV_IMPROVEMENT_RECORD(itemimprovement_clothst, (void)0, true)
DV_IMPROVEMENT_RECORD(itemimprovement_sewn_imagest,
                      (improvement_write_image(f, image), f.write_int32(weaver), f.write_int16(cloth_quality),
                       f.write_int16(cloth_skill_rating), write_dye_block_head(f, dye),
                       write_dye_color_record(f, dye.dye_colors)),
                      (improvement_read_image(f, image) && f.read_int32(weaver) && f.read_int16(cloth_quality) &&
                       f.read_int16(cloth_skill_rating) && read_dye_block_head(f, dye) &&
                       (version < VERSION_IMPROVEMENT_DYE_COLORS || read_dye_color_record(f, dye.dye_colors))))
DV_IMPROVEMENT_RECORD(itemimprovement_pagesst, (f.write_int32(pages_count), f.write_int_vector(contents)),
                      (f.read_int32(pages_count) && f.read_int_vector(contents)))
DV_IMPROVEMENT_RECORD(itemimprovement_illustrationst, (improvement_write_image(f, image), f.write_int32(extra_id)),
                      (improvement_read_image(f, image) && f.read_int32(extra_id)))
DV_IMPROVEMENT_RECORD(itemimprovement_instrument_piecest, f.write_string(piece), f.read_string(piece))
DV_IMPROVEMENT_RECORD(itemimprovement_writingst, f.write_int_vector(contents), f.read_int_vector(contents))
DV_IMPROVEMENT_RECORD(itemimprovement_image_setst, f.write_int32(image_set), f.read_int32(image_set))
DV_IMPROVEMENT_RECORD(itemimprovement_colorationst,
                      (write_dye_block_head(f, dye), write_dye_color_record(f, dye.dye_colors)),
                      (read_dye_block_head(f, dye) && read_dye_color_record(f, dye.dye_colors)))
#undef DV_IMPROVEMENT_RECORD

int32_t itemimprovement_threadst::get_dye_value() const { return improvement_dye_value(dye); }
int32_t itemimprovement_sewn_imagest::get_dye_value() const { return improvement_dye_value(dye); }
int32_t itemimprovement_colorationst::get_dye_value() const { return improvement_dye_value(dye); }

// Gives a new object with default values, which the caller owns, or null for an unknown kind. The
// kind numbers appear in saves, so a new kind needs a case here as well as its record above, or
// load_improvement will reject it.
itemimprovementst *new_improvement(int32_t kind)
{
    switch (kind) {
        case IMPROVEMENT_ART_IMAGE: return new itemimprovement_art_imagest();
        case IMPROVEMENT_COVERED: return new itemimprovement_coveredst();
        case IMPROVEMENT_RINGS_HANGING: return new itemimprovement_rings_hangingst();
        case IMPROVEMENT_BANDS: return new itemimprovement_bandsst();
        case IMPROVEMENT_SPIKES: return new itemimprovement_spikesst();
        case IMPROVEMENT_ITEMSPECIFIC: return new itemimprovement_itemspecificst();
        case IMPROVEMENT_THREAD: return new itemimprovement_threadst();
        case IMPROVEMENT_CLOTH: return new itemimprovement_clothst();
        case IMPROVEMENT_SEWN_IMAGE: return new itemimprovement_sewn_imagest();
        case IMPROVEMENT_PAGES: return new itemimprovement_pagesst();
        case IMPROVEMENT_ILLUSTRATION: return new itemimprovement_illustrationst();
        case IMPROVEMENT_INSTRUMENT_PIECE: return new itemimprovement_instrument_piecest();
        case IMPROVEMENT_WRITING: return new itemimprovement_writingst();
        case IMPROVEMENT_IMAGE_SET: return new itemimprovement_image_setst();
        case IMPROVEMENT_COLORATION: return new itemimprovement_colorationst();
        default: return nullptr;
    }
}

// An unknown kind cannot be skipped (its length is unknown), so the record
// is damaged rather than read on out of step.
itemimprovementst *load_improvement(compressed_filest &f, int32_t version)
{
    // The kind comes first because it decides which class reads the rest.
    int32_t kind;
    if (!f.read_int32(kind)) return nullptr;
    itemimprovementst *improvement = new_improvement(kind);
    if (!improvement) {
        // Here the file is marked damaged before null is returned.
        f.fail_damaged("Item improvement kind " + std::to_string(kind) + " out of range");
        return nullptr;
    }
    if (!improvement->read_file(f, version)) {
        // A half-read improvement is freed here, so the caller receives either a complete object,
        // which it then owns, or null.
        delete improvement;
        return nullptr;
    }
    return improvement;
}

namespace {

// The colour a dye block gave: its record's colour, else its dye material's;
// -1 for an undyed block.
int32_t dye_block_color(const dye_blockst &dye)
{
    // The record's own colour wins even when a dye material is named too. With a colour of 7 the
    // answer is 7 and the material is never looked up.
    if (dye.dye_colors.color != -1) return dye.dye_colors.color;
    if (dye.dye_mat_type == -1) return -1;
    return get_material_color_descriptor(world, dye.dye_mat_type, dye.dye_mat_index);
}

}  // namespace

// Gives a single colour. A made item answers with the first coloured thread or coloration among
// its improvements, a thread or tanned skin with its own dye. When these yield nothing, the colour
// of the item's material is used instead. All other items return -1 before that step.
int32_t itemst::get_dye_color() const
{
    if (const auto *made = dynamic_cast<const item_constructedst *>(this)) {
        for (const itemimprovementst *imp : made->improvements) {
            int32_t color = -1;
            if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(imp)) color = dye_block_color(thread->dye);
            else if (const auto *coloring = dynamic_cast<const itemimprovement_colorationst *>(imp))
                color = dye_block_color(coloring->dye);
            // An undyed improvement does not end the search: an undyed thread followed by a
            // coloration of colour 4 gives 4.
            if (color != -1) return color;
        }
    } else if (const auto *thread = dynamic_cast<const item_threadst *>(this)) {
        // An undyed thread does not return here but drops out of the chain to the material's
        // colour below.
        if (const int32_t own = dye_block_color(thread->dye); own != -1) return own;
    } else if (const auto *skin = dynamic_cast<const item_skin_tannedst *>(this)) {
        if (const int32_t own = dye_block_color(skin->dye); own != -1) return own;
    } else {
        return -1;
    }
    // The first colour of the pattern the material names for its solid state.
    const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
    // An undecodable material gives -1, which the range check below turns into the answer for no
    // colour.
    const int32_t pattern = m ? m->state_color[MATERIAL_STATE_SOLID] : -1;
    const auto &patterns = world.raws.descriptors.color_patterns;
    // The pattern index must be in range, its entry present and its colour list filled, because
    // front() on an empty list is undefined.
    if (pattern < 0 || size_t(pattern) >= patterns.size() || !patterns[size_t(pattern)] ||
        patterns[size_t(pattern)]->color.empty())
        return -1;
    return patterns[size_t(pattern)]->color.front();
}

// Appends every dye colour of the item to the caller's list, without clearing it or removing
// repeats. Unlike get_dye_color it counts sewn images and never falls back to the material's
// colour, so an undyed item adds nothing.
void itemst::get_dye_colors(std::vector<int16_t> &colors) const
{
    if (const auto *made = dynamic_cast<const item_constructedst *>(this)) {
        // Goes from the last improvement to the first: colours 3, none and 8 in the list are
        // appended as 8, then 3.
        for (size_t i = made->improvements.size(); i-- > 0;) {
            const itemimprovementst *imp = made->improvements[i];
            int32_t color = -1;
            if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(imp)) color = dye_block_color(thread->dye);
            else if (const auto *sewn = dynamic_cast<const itemimprovement_sewn_imagest *>(imp))
                color = dye_block_color(sewn->dye);
            else if (const auto *coloring = dynamic_cast<const itemimprovement_colorationst *>(imp))
                color = dye_block_color(coloring->dye);
            if (color != -1) colors.push_back(int16_t(color));
        }
        // A made item is answered by its improvements alone, even when none of them is dyed.
        return;
    }
    // Stays null for anything but a thread or a tanned skin, and the list is then left as it was.
    const dye_blockst *own = nullptr;
    if (const auto *thread = dynamic_cast<const item_threadst *>(this)) own = &thread->dye;
    else if (const auto *skin = dynamic_cast<const item_skin_tannedst *>(this)) own = &skin->dye;
    if (!own) return;
    // Colours are held as 32-bit numbers but handed out as 16-bit ones, so -1 is sorted out before
    // the cast.
    if (const int32_t color = dye_block_color(*own); color != -1) colors.push_back(int16_t(color));
}
