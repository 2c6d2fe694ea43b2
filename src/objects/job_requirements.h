#pragma once
// What a job needs and what it makes: the item requirements a job type asks
// for from its fields (item, material, category, colours) and its holder
// building, and the product descriptions (the same record) that workshop
// buttons and work orders show.

#include <cstdint>
#include <vector>

#include "objects/job.h"

class compressed_filest;
struct buildingst;
struct jobst;
struct job_item_requirementst;

// Deletes every requirement of the list and appends the type's.
void make_job_item_requirements(std::vector<job_item_requirementst *> &list, const job_fieldsst &args);
// Refills the job's own list from its fields and holder building; a strange
// mood job keeps its list unless `including_moods`.
void make_item_requirements(jobst &job, bool including_moods = false);
// Appends the products of the type.
void make_job_products(std::vector<job_item_requirementst *> &list, const job_fieldsst &args);
// Whether the building works with magma instead of fuel.
bool building_is_magma_powered(const buildingst *building);

// The saved form of a requirement list: a count, then each record; saves
// before version 3018 carry no colour, and the list numbers of saves before
// ITEM_LIST_RENUMBERED_VERSION are mapped (saved_item_list_number). A reader
// starts every record from the defaults and fails (with the stream's error)
// on a bad count.
bool write_job_item_requirements(const std::vector<job_item_requirementst *> &list, compressed_filest &file);
bool read_job_item_requirements(std::vector<job_item_requirementst *> &list, compressed_filest &file,
                                int32_t version);

// Files before this version number the body-component, container and
// food-storage lists 25, 127 and 130, the last two shared with the armour
// and glove kind lists, and send a weaving job's thread to list 72 (the
// anvils' kind list).
inline constexpr int32_t ITEM_LIST_RENUMBERED_VERSION = 3553;
// The list a requirement for `item_type` read from a file of `version`
// names, in the numbers of this version. A kind list stays where the
// requirement's own item type owns it.
int32_t saved_item_list_number(int32_t list, int16_t item_type, int32_t version);
