#pragma once
// itemimprovementst: one decoration or part of a made item (a gem
// encrusting, a glaze, a handle, the cloth it is sewn from), with its own
// material, maker and quality, and the 15 kinds with their own fields. The
// made kinds own a list of them.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/item_actual.h"

class compressed_filest;
struct art_imagest;
struct itemst;

enum itemimprovement_type : int32_t {
    IMPROVEMENT_ART_IMAGE = 0,
    IMPROVEMENT_COVERED = 1,
    IMPROVEMENT_RINGS_HANGING = 2,
    IMPROVEMENT_BANDS = 3,
    IMPROVEMENT_SPIKES = 4,
    IMPROVEMENT_ITEMSPECIFIC = 5,
    IMPROVEMENT_THREAD = 6,
    IMPROVEMENT_CLOTH = 7,
    IMPROVEMENT_SEWN_IMAGE = 8,
    IMPROVEMENT_PAGES = 9,
    IMPROVEMENT_ILLUSTRATION = 10,
    IMPROVEMENT_INSTRUMENT_PIECE = 11,
    IMPROVEMENT_WRITING = 12,
    IMPROVEMENT_IMAGE_SET = 13,
    IMPROVEMENT_COLORATION = 14,
};

struct itemimprovementst {
    int16_t mat_type = -1;
    int32_t mat_index = -1;
    int32_t maker = -1;  // historical figure id
    int32_t masterpiece_event = -1;
    int16_t quality = 0;  // 0 ordinary to 5 masterful
    int32_t skill_rating = 0;
    int32_t age = 0;  // of the item it was taken from

    itemimprovementst() = default;
    virtual ~itemimprovementst() = default;
    itemimprovementst &operator=(const itemimprovementst &) = delete;

    // The improvement kind (0 to 14).
    virtual int32_t get_type() const = 0;
    // A new improvement equal to this one, for the parts a stack splits into.
    virtual itemimprovementst *clone() const = 0;
    // What a dye adds (threads, colorations, the thread of sewn images).
    virtual int32_t get_dye_value() const { return 0; }
    // The image an art image, sewn image or illustration shows on the item,
    // composed on first need for its entity and site (objects/item_art_image.cpp);
    // null for other kinds or when no image can be had.
    art_imagest *get_art_image(itemst &item);
    // The common fields, then the kind's own.
    virtual void write_file(compressed_filest &file) const;
    virtual bool read_file(compressed_filest &file, int32_t version);

protected:
    itemimprovementst(const itemimprovementst &) = default;
};

// The image fields of art images, sewn images and illustrations.
struct improvement_imagest {
    int32_t image_id = -1;
    int16_t image_subid = -1;
    int32_t entity = -1;
    int32_t site = -1;
};

#define DV_IMPROVEMENT(cls, KIND)                                                     \
    int32_t get_type() const override { return KIND; }                                \
    itemimprovementst *clone() const override { return new cls(*this); }              \
    void write_file(compressed_filest &file) const override;                          \
    bool read_file(compressed_filest &file, int32_t version) override;

struct itemimprovement_art_imagest : itemimprovementst {
    improvement_imagest image;
    DV_IMPROVEMENT(itemimprovement_art_imagest, IMPROVEMENT_ART_IMAGE)
};
struct itemimprovement_coveredst : itemimprovementst {
    int32_t cover_flags = 0;  // bit 0: glazed
    int32_t shape = -1;
    DV_IMPROVEMENT(itemimprovement_coveredst, IMPROVEMENT_COVERED)
};
struct itemimprovement_rings_hangingst : itemimprovementst {
    DV_IMPROVEMENT(itemimprovement_rings_hangingst, IMPROVEMENT_RINGS_HANGING)
};
struct itemimprovement_bandsst : itemimprovementst {
    int32_t shape = -1;
    DV_IMPROVEMENT(itemimprovement_bandsst, IMPROVEMENT_BANDS)
};
struct itemimprovement_spikesst : itemimprovementst {
    DV_IMPROVEMENT(itemimprovement_spikesst, IMPROVEMENT_SPIKES)
};
struct itemimprovement_itemspecificst : itemimprovementst {
    int32_t specific_kind = 0;  // 0 handle, 1 rollers, 2 and 3 traction bench rope and chain
    DV_IMPROVEMENT(itemimprovement_itemspecificst, IMPROVEMENT_ITEMSPECIFIC)
};
struct itemimprovement_threadst : itemimprovementst {
    dye_blockst dye;
    DV_IMPROVEMENT(itemimprovement_threadst, IMPROVEMENT_THREAD)
    int32_t get_dye_value() const override;
};
struct itemimprovement_clothst : itemimprovementst {
    DV_IMPROVEMENT(itemimprovement_clothst, IMPROVEMENT_CLOTH)
};
struct itemimprovement_sewn_imagest : itemimprovementst {
    improvement_imagest image;
    int32_t weaver = -1;
    int16_t cloth_quality = 0;
    int16_t cloth_skill_rating = 0;
    dye_blockst dye;  // of the sewing thread
    DV_IMPROVEMENT(itemimprovement_sewn_imagest, IMPROVEMENT_SEWN_IMAGE)
    int32_t get_dye_value() const override;
};
struct itemimprovement_pagesst : itemimprovementst {
    int32_t pages_count = 1;
    std::vector<int32_t> contents;  // written-content ids
    DV_IMPROVEMENT(itemimprovement_pagesst, IMPROVEMENT_PAGES)
};
struct itemimprovement_illustrationst : itemimprovementst {
    improvement_imagest image;
    int32_t extra_id = -1;
    DV_IMPROVEMENT(itemimprovement_illustrationst, IMPROVEMENT_ILLUSTRATION)
};
struct itemimprovement_instrument_piecest : itemimprovementst {
    std::string piece;  // the token of an instrument piece
    DV_IMPROVEMENT(itemimprovement_instrument_piecest, IMPROVEMENT_INSTRUMENT_PIECE)
};
struct itemimprovement_writingst : itemimprovementst {
    std::vector<int32_t> contents;  // written-content ids
    DV_IMPROVEMENT(itemimprovement_writingst, IMPROVEMENT_WRITING)
};
struct itemimprovement_image_setst : itemimprovementst {
    int32_t image_set = -1;
    DV_IMPROVEMENT(itemimprovement_image_setst, IMPROVEMENT_IMAGE_SET)
};
struct itemimprovement_colorationst : itemimprovementst {
    dye_blockst dye;
    DV_IMPROVEMENT(itemimprovement_colorationst, IMPROVEMENT_COLORATION)
    int32_t get_dye_value() const override;
};
#undef DV_IMPROVEMENT

// A new improvement of the kind with its starting values; null for a kind
// outside 0 to 14.
itemimprovementst *new_improvement(int32_t kind);
// Reads an improvement's kind and the improvement; null (the stream failed)
// for an unknown kind or a damaged record.
itemimprovementst *load_improvement(compressed_filest &file, int32_t version);
