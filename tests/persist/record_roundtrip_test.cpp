// Every saved record kind written, read back and compared, in one table.
//
// A row writes a record whose saved fields all hold distinct values, reads it
// into a fresh record and writes that again: the two byte images must match,
// so every saved field survived in its place, and a sentinel after the record
// shows the reader took exactly what the writer wrote. Add a row per record kind.

#include <gtest/gtest.h>

#include "units/local_area_mask.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/intrigue_plot.h"
#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/location_report.h"
#include "persist/records/meeting_state_section.h"
#include "persist/records/raw_characterisation.h"
#include "keepstead/play_state_parts.h"
#include "persist/save_headers.h"
#include "world/map_event_lists.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "keepstead/report.h"
#include "history/site_population.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/general_ref_file.h"
#include "objects/item_history.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "core/support/scratch_folder.h"
#include "ui/markup_text_box.h"

namespace {

// Given to the readers that take a version. The writers are given none, so this has to be a
// version whose layout is the one they write, or the second image will differ from the first.
constexpr int32_t CURRENT_VERSION = 3547;
// Written after each record in both files. It is four bytes long, which the size check at the end
// of the test relies on.
constexpr int32_t SENTINEL = 0x5EED5EED;
// The unit every building of the table links to.
constexpr int32_t BUILDING_USER_UNIT_ID = 4242;

// One row of the table. Hiding the record's type behind two functions lets records of unrelated
// types share one vector and one test loop.
struct roundtrip_case {
    std::string name;
    // Writes the filled record.
    std::function<void(compressed_filest &)> write_original;
    // Reads into a fresh record and writes that record again.
    std::function<bool(compressed_filest &in, compressed_filest &out)> read_and_rewrite;
};

// Hands out distinct values so that any two fields swapped are noticed.
struct counter {
    // The first value handed out is 1007, then 1014, 1021 and so on. The first 4538 values fit in
    // an int16_t, the last of them being 32766. Cut down to a byte they still differ for 256 calls
    // in a row, because the step of 7 is odd.
    int32_t next = 1000;
    int32_t operator()() { return next += 7; }
    // Takes n numbers from the same sequence, so list entries also differ from the plain fields
    // filled before and after them.
    std::vector<int32_t> list(int n)
    {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i) v.push_back((*this)());
        return v;
    }
};

// Builds a row for a type that can be default constructed. T has to be named at the call, since a
// lambda passed as std::function gives the compiler nothing to deduce it from. Types that need
// constructor arguments or a type number are added to the table by hand.
template <class T>
roundtrip_case make_case(std::string name, std::function<void(T &)> fill,
                         std::function<bool(const T &, compressed_filest &)> write,
                         std::function<bool(T &, compressed_filest &)> read)
{
    return {name,
            [=](compressed_filest &f) {
                T record;
                fill(record);
                write(record, f);
            },
            [=](compressed_filest &in, compressed_filest &out) {
                // A new record, so a field that the reader misses keeps its default and the second
                // image differs from the first.
                T record;
                bool ok = read(record, in);
                // The record is written again even when reading failed, so the byte comparison
                // still runs and shows how far the two images agree.
                write(record, out);
                return ok;
            }};
}

// The play state keeps its meetings in a plain record; this one frees them.
struct owned_meeting_state {
    meeting_statest state;
    // Needed because make_case creates its records as locals: without this destructor the meetings
    // allocated by the fill function and by the reader would leak.
    ~owned_meeting_state() { meeting_state_reset(state); }
};

// The 14-field records are kept in a plain list by their owners; this one
// deletes them.
struct int14_listst {
    std::vector<int14_recordst *> list;
    ~int14_listst()
    {
        // The list holds plain pointers, which a vector does not delete by itself.
        for (int14_recordst *r : list) delete r;
    }
};

// Takes the counter from the caller, so a report can be filled as part of a larger sequence
// without repeating numbers.
reportst filled_report_values(counter &c)
{
    reportst r;
    r.type = (int16_t)c();
    r.text = "The stoutling has arrived.";
    r.color = (int16_t)c();
    r.bright = 1;
    r.duration = c();
    r.flags = REPORT_FLAG_ANNOUNCEMENT;
    r.repeat_count = c();
    r.first_id = c();
    // Values in braces are evaluated from left to right, so the coordinates get rising numbers in
    // a fixed order. The casts are required, as braces do not allow an int32_t to narrow to
    // int16_t silently.
    r.pos = {(int16_t)c(), (int16_t)c(), (int16_t)c()};
    r.second_id = c();
    r.pos2 = {(int16_t)c(), (int16_t)c(), (int16_t)c()};
    r.year = c();
    r.tick = c();
    for (int32_t &v : r.value) v = c();
    return r;
}

// Fills a controller of one kind. The common fields come first, then whatever payload the kind
// has, then the extension if asked for.
void fill_controller(army_controllerst &ac, int32_t kind, bool with_extension)
{
    counter c;
    ac.id = c();
    ac.entity_id = c();
    // The kind is set before the payload is looked at below, because the kind decides whether
    // there is one and what it holds.
    army_controller_set_kind(ac, kind);
    ac.flags = 6;
    for (int32_t &v : ac.pair_values) v = c();
    ac.pos_x = c();
    ac.pos_y = c();
    for (int32_t &v : ac.unreset_values) v = c();
    for (int32_t &v : ac.values) v = c();
    // The nine lists have the same length, so their lengths cannot reveal a swap; the distinct
    // numbers in them do.
    for (std::vector<int32_t> *l : {&ac.id_list1, &ac.id_list2, &ac.id_list3, &ac.id_list4, &ac.id_list5,
                                    &ac.id_list6, &ac.id_list7, &ac.id_list8, &ac.id_list9})
        *l = c.list(3);
    // The pointer is null for a kind without a payload, and such a kind is tested with its common
    // fields alone.
    if (army_controller_payloadst *p = ac.payload) {
        for (int32_t &v : p->values) v = c();
        for (auto &l : p->lists) l = c.list(2);
        // Kind 25 alone gets the pair of shorts. One is negative, so a reader that loses the sign
        // is noticed.
        if (kind == 25) p->shorts = {-3, 4};
        // Entries are added just for the kinds for which get_army_entries returns something.
        if (get_army_entries(ac))
            for (int i = 0; i < 2; ++i) p->entries.push_back(new army_entryst{c(), c(), c(), c(), c(), c()});
    }
    if (with_extension) {
        ac.extension = extension_new();
        auto *block = new army_controller_table_blockst();
        // The two tables each have a count of their own. All rows of the first are filled and its
        // count is 64; in the second two rows are filled and the count is 2, so the counts cover
        // the rows that hold numbers.
        block->count4 = 64;
        for (auto &row : block->rows4)
            for (int32_t &v : row) v = c();
        block->count3 = 2;
        for (int r = 0; r < 2; ++r)
            for (int32_t &v : block->rows3[r]) v = c();
        ac.extension->blocks.push_back(block);
        for (int32_t &v : ac.extension->values4) v = c();
        ac.extension->name = "the march";
        ac.extension->value = c();
        for (int32_t &v : ac.extension->values2) v = c();
        ac.extension->list = c.list(4);
        for (int32_t &v : ac.extension->last2) v = c();
    }
}

// Builds an agreement with two parties and one detail for each type tried, so a single row covers
// all the detail layouts.
void fill_agreement(agreementst &a)
{
    counter c;
    a.id = c();
    for (int i = 0; i < 2; ++i) {
        auto *p = new agreement_partyst();
        p->id = i;
        // The list lengths run against each other: party 0 has one figure and two entities, party
        // 1 has two figures and one entity. A reader that mixed up the two lists would be caught
        // by length as well as by value.
        p->figure_ids = c.list(i + 1);
        p->entity_ids = c.list(2 - i);
        p->entries.push_back(new agreement_party_entryst{{c(), c(), c(), c()}});
        a.parties.push_back(p);
    }
    // One past the ids 0 and 1 given to the parties above.
    a.next_party_id = 2;
    // Every detail type, and one out of range that is saved with its header alone.
    for (int32_t type = -1; type <= 18; ++type) {
        auto *d = new agreement_detailst();
        // The id is the size before the push, so details are numbered by position: type -1 gets 0
        // and the last gets 19. The next id, set after the loop, is then 20.
        d->id = (int32_t)a.details.size();
        d->start_year = c();
        d->start_tick = c();
        // The last pass, 18, is turned into 23 to give the out-of-range type; the other passes use
        // their own number.
        agreement_detail_set_type(*d, type == 18 ? 23 : type);
        // Types without data of their own have no payload, and for them the header fields are all
        // there is to compare.
        if (d->payload) {
            for (int32_t &v : d->payload->values) v = c();
            for (auto &l : d->payload->lists) l = c.list(3);
            d->payload->short_value = (int16_t)c();
        }
        a.details.push_back(d);
    }
    a.next_detail_id = (int32_t)a.details.size();
    a.start_x = c();
    a.start_y = c();
    a.last_value = c();
}

// An item of the type with every saved field distinct from its default.
void fill_item(itemst &item, counter &c)
{
    // The cast is to a reference, so an item that is not an item_actualst throws here and is not
    // passed over in silence.
    auto &a = dynamic_cast<item_actualst &>(item);
    a.pos = {(int16_t)c(), (int16_t)c(), (int16_t)c()};
    a.flags = ITEM_FLAG_FORBID | ITEM_FLAG_ON_GROUND;
    a.flags2 = ITEM_FLAG2_GROWN;
    a.age = c();
    a.id = c();
    // Two references of different kinds, so both their order and their kind numbers have to
    // survive.
    a.add_general_ref(GENERAL_REF_CONTAINS_ITEM, c());
    a.add_general_ref(GENERAL_REF_UNIT_HOLDER, c());
    a.tile_record_id = c();
    a.tile_record_number = c();
    a.stack_size = c();
    // Two contaminants, so a reader that loses its place inside the first one garbles the second.
    for (int i = 0; i < 2; ++i) {
        auto *k = new contaminantst();
        k->mat_type = (int16_t)c();
        k->mat_index = c();
        k->mat_state = 1;
        k->temperature = (uint16_t)c();
        k->temperature_fraction = (uint16_t)c();
        k->amount = c();
        k->flags = 1;
        k->body_part_id = (int16_t)c();
        k->spread_flags = 1;
        a.contaminants.push_back(k);
    }
    a.history_record = new item_history_block();
    // The tally is an optional part of an optional record. Creating both exercises the path in
    // which each is present.
    a.history_record->kill_tally = new item_kill_tallyst();
    a.history_record->kill_tally->events = c.list(2);
    a.history_record->attack_uses = c();
    a.history_record->defence_uses = c();
    a.special_records = new std::vector<item_special_recordst *>{new item_special_recordst{c(), c(), c()}};
    a.temperature = (uint16_t)c();
    a.temperature_fraction = (uint16_t)c();
    a.wear = 2;
    a.wear_timer = c();
    a.inherited_value = c();

    // These go through the itemst interface, so the same calls serve each item type without a
    // cast.
    item.set_mat_type((int16_t)c());
    item.set_mat_index(c());
    item.set_subtype((int16_t)c());
    item.set_dimension(c());
    item.set_rot_timer(c());
    item.set_critter_timer(c());
    item.set_growth_print(c());
    item.set_shape(c());
    item.set_pressed();
    item.set_paste();
    // From here on the casts pick out the layers of the class tree that an item has. They are
    // tried one after another and not as alternatives, since an item may belong to several of
    // them; a null result skips the layer.
    if (auto *crafted = dynamic_cast<item_craftedst *>(&item)) {
        crafted->maker_race = (int16_t)c();
        crafted->quality = 4;
        crafted->skill_rating = c();
        crafted->maker = c();
        crafted->masterpiece_event = c();
    }
    if (auto *made = dynamic_cast<item_constructedst *>(&item)) {
        // One improvement of every kind, each field distinct.
        for (int32_t kind = 0; kind <= 14; ++kind) {
            itemimprovementst *i = new_improvement(kind);
            i->mat_type = (int16_t)c();
            i->mat_index = c();
            i->maker = c();
            i->masterpiece_event = c();
            i->quality = 2;
            i->skill_rating = c();
            i->age = c();
            auto fill_image = [&](improvement_imagest &image) { image = {c(), (int16_t)c(), c(), c()}; };
            // The colour lists have lengths 1, 1, 1 and 2 here, while the item dye further down
            // uses 2, 2, 3 and 1, so the dye layout is tried with two different sets of counts.
            auto fill_improvement_dye = [&](dye_blockst &dye) {
                dye.dye_mat_type = (int16_t)c();
                dye.dye_mat_index = c();
                dye.dyer = c();
                dye.dye_quality = 1;
                dye.dye_skill_rating = (int16_t)c();
                dye.dye_extra = c();
                dye.dye_colors.color = c();
                dye.dye_colors.dye_mat_types = c.list(1);
                dye.dye_colors.dye_mat_indices = c.list(1);
                dye.dye_colors.extra_bytes = {5};
                dye.dye_colors.extra_values = c.list(2);
            };
            if (auto *k = dynamic_cast<itemimprovement_art_imagest *>(i)) fill_image(k->image);
            // The comma joins both assignments into one statement, so the if governs the two of
            // them. Splitting them with a semicolon would need braces, as k exists only within the
            // if.
            if (auto *k = dynamic_cast<itemimprovement_coveredst *>(i)) k->cover_flags = 1, k->shape = c();
            if (auto *k = dynamic_cast<itemimprovement_bandsst *>(i)) k->shape = c();
            if (auto *k = dynamic_cast<itemimprovement_itemspecificst *>(i)) k->specific_kind = 3;
            if (auto *k = dynamic_cast<itemimprovement_threadst *>(i)) fill_improvement_dye(k->dye);
            // This kind carries an image, a weaver with a cloth quality, and a dye, so both
            // helpers are used on it.
            if (auto *k = dynamic_cast<itemimprovement_sewn_imagest *>(i)) {
                fill_image(k->image);
                k->weaver = c();
                k->cloth_quality = 4;
                k->cloth_skill_rating = (int16_t)c();
                fill_improvement_dye(k->dye);
            }
            if (auto *k = dynamic_cast<itemimprovement_pagesst *>(i)) k->pages_count = c(), k->contents = c.list(3);
            if (auto *k = dynamic_cast<itemimprovement_illustrationst *>(i)) fill_image(k->image), k->extra_id = c();
            if (auto *k = dynamic_cast<itemimprovement_instrument_piecest *>(i)) k->piece = "SOUNDBOARD";
            if (auto *k = dynamic_cast<itemimprovement_writingst *>(i)) k->contents = c.list(2);
            if (auto *k = dynamic_cast<itemimprovement_image_setst *>(i)) k->image_set = c();
            if (auto *k = dynamic_cast<itemimprovement_colorationst *>(i)) fill_improvement_dye(k->dye);
            made->improvements.push_back(i);
        }
    }
    if (auto *critter = dynamic_cast<item_critterst *>(&item)) {
        critter->milk_timer = c();
        critter->name.has_name = true;
        critter->name.firstname = "Ulbren";
        // One word in the middle of the name is set and its neighbours keep their defaults, so a
        // shift by one position shows.
        critter->name.words[2] = c();
    }
    if (auto *body = dynamic_cast<item_body_componentst *>(&item)) {
        body->hist_figure_id = c();
        body->unit_id = c();
        body->sex = 1;
        body->normal_race = (int16_t)c();
        body->normal_caste = (int16_t)c();
        body->custom_body = true;
        // One wound with one part covers the nested lists: wounds within the body, and parts
        // within the wound.
        auto *wound = new unit_woundst();
        wound->id = c();
        wound->flags = 5;
        auto *part = new unit_wound_partst();
        part->body_part = c();
        part->layer = c();
        part->bleeding = c();
        wound->parts.push_back(part);
        body->wounds.push_back(wound);
        body->next_wound_id = c();
        for (int32_t &v : body->body_ids) v = c();
        // These vectors have the same element type and are filled through pointers in one loop.
        // Number 13 is missing from the list because it holds 16-bit values and is filled on its
        // own.
        for (auto *v : {&body->part_status, &body->body_vector_2, &body->modifier_percent, &body->layer_status,
                        &body->body_vector_5, &body->body_vector_6, &body->body_vector_7, &body->body_vector_8,
                        &body->part_size, &body->body_vector_10, &body->appearance_values, &body->body_vector_12,
                        &body->body_vector_14, &body->body_vector_15, &body->body_vector_16})
            *v = c.list(2);
        body->body_vector_13 = {3, -4, 5};  // an odd count of 16-bit values
        // The arrays are filled over their whole length, whatever that is, so a change of size
        // needs no change here.
        for (int32_t &v : body->attribute_value) v = c();
        for (int32_t &v : body->attribute_loss) v = c();
        for (int32_t &v : body->size_info) v = c();
        for (int32_t &v : body->body_block) v = c();
        for (int32_t &v : body->material_amount) v = c();
        body->body_value_a = c();
        body->stored_energy = c();
        body->orig_hist_figure_id = c();
        body->body_value_b = c();
        body->body_value_c = c();
        body->corpse_flags = 9;
        body->main_mat_type = (int16_t)c();
        body->main_mat_index = c();
        body->bone_mat_type = (int16_t)c();
        body->bone_mat_index = c();
    }
    // Shared by the item types below that carry a dye. It is kept apart from the improvement
    // helper above because that one uses other counts and another quality.
    auto fill_dye = [&](dye_blockst &dye) {
        dye.dye_mat_type = (int16_t)c();
        dye.dye_mat_index = c();
        dye.dyer = c();
        dye.dye_quality = 3;
        dye.dye_skill_rating = (int16_t)c();
        dye.dye_extra = c();
        dye.dye_colors.color = c();
        dye.dye_colors.dye_mat_types = c.list(2);
        dye.dye_colors.dye_mat_indices = c.list(2);
        dye.dye_colors.extra_bytes = {1, 2, 3};
        dye.dye_colors.extra_values = c.list(1);
    };
    // Handles the fields that belong to a single item type. The static casts do no check at run
    // time, so each case must name the class that its type number stands for; a new item type with
    // saved fields needs a case here, or those fields are compared at their defaults.
    switch (item.get_type()) {
        case ITEM_TYPE_SEEDS: {
            auto &k = static_cast<item_seedsst &>(item);
            k.seed_value_a = c();
            k.seed_value_b = c();
            break;
        }
        case ITEM_TYPE_ROCK: {
            auto &k = static_cast<item_rockst &>(item);
            k.edge = c();
            k.rock_flags = c();
            break;
        }
        case ITEM_TYPE_BALLISTAARROWHEAD: static_cast<item_ballistaarrowheadst &>(item).edge = c(); break;
        case ITEM_TYPE_PET: {
            auto &k = static_cast<item_petst &>(item);
            k.pet_owner = c();
            k.pet_extra = c();
            break;
        }
        // The bit is added to what is there, so flags set when the item was created are kept.
        case ITEM_TYPE_GLOB: static_cast<item_globst &>(item).glob_flags |= 1; break;
        case ITEM_TYPE_DRINK:
        case ITEM_TYPE_LIQUID_MISC:
        case ITEM_TYPE_POWDER_MISC: {
            auto &k = static_cast<item_liquipowderst &>(item);
            k.liquid_flags = c();
            // The three types share the liquid flags, but powder alone has dye colours.
            if (item.get_type() == ITEM_TYPE_POWDER_MISC) {
                // Powder stores the colours without the rest of the dye block, so a temporary
                // block is filled and just that part is copied.
                dye_blockst d;
                fill_dye(d);
                static_cast<item_powder_miscst &>(item).dye_colors = d.dye_colors;
            }
            break;
        }
        case ITEM_TYPE_SKIN_TANNED: {
            auto &k = static_cast<item_skin_tannedst &>(item);
            k.reserved = c();
            fill_dye(k.dye);
            // This event belongs to the item and not to the dye block, so the helper does not set
            // it.
            k.dye_masterpiece_event = c();
            break;
        }
        case ITEM_TYPE_THREAD: {
            auto &k = static_cast<item_threadst &>(item);
            fill_dye(k.dye);
            k.dye_masterpiece_event = c();
            k.thick_web = true;
            break;
        }
        case ITEM_TYPE_EGG: {
            auto &k = static_cast<item_eggst &>(item);
            k.egg_mat_types = {(int16_t)c(), (int16_t)c()};
            k.egg_mat_indices = c.list(2);
            k.egg_flags = c();
            k.egg_value_a = c();
            for (int32_t &v : k.parent_values) v = c();
            // The two gene lists are separate allocations with lengths 3 and 1, so exchanging the
            // parents changes the byte image in length and content.
            k.genes_a = new std::vector<uint8_t>{7, 8, 9};
            k.caste_a = (int16_t)c();
            k.figure_a = c();
            k.genes_b = new std::vector<uint8_t>{4};
            k.caste_b = (int16_t)c();
            k.figure_b = c();
            for (int32_t &v : k.egg_values) v = c();
            // The braces follow the order of the fields, with int16_t values at both ends and
            // int32_t values between, hence the uneven casts.
            k.hatchling_origin = {(int16_t)c(), (int16_t)c(), (int16_t)c(), c(), c(), c(), (int16_t)c()};
            k.mother_id = c();
            break;
        }
        case ITEM_TYPE_FOOD: {
            auto &k = static_cast<item_foodst &>(item);
            k.food_value_a = c();
            k.food_value_b = (int16_t)c();
            // The values are given by position. The fixed ones are small numbers for narrow or
            // limited fields, and the counter supplies the rest.
            k.ingredients.push_back(new item_food_ingredientst{1, 48, -1, (int16_t)c(), c(), c(), 2, c(), c()});
            break;
        }
        case ITEM_TYPE_GLOVES: static_cast<item_glovesst &>(item).handedness = 3; break;
        case ITEM_TYPE_WEAPON: static_cast<item_weaponst &>(item).edge = c(); break;
        case ITEM_TYPE_AMMO: static_cast<item_ammost &>(item).edge = c(); break;
        case ITEM_TYPE_TRAPCOMP: static_cast<item_trapcompst &>(item).edge = c(); break;
        case ITEM_TYPE_SIEGEAMMO: static_cast<item_siegeammost &>(item).edge = c(); break;
        case ITEM_TYPE_TOOL: {
            auto &k = static_cast<item_toolst &>(item);
            k.edge = c();
            k.stockpile = {c(), (int16_t)c(), (int16_t)c()};
            k.vehicle_id = c();
            k.up_face = c();
            break;
        }
        case ITEM_TYPE_BIN: static_cast<item_binst &>(item).stockpile = {c(), (int16_t)c(), (int16_t)c()}; break;
        case ITEM_TYPE_BARREL: static_cast<item_barrelst &>(item).stockpile = {c(), (int16_t)c(), (int16_t)c()}; break;
        case ITEM_TYPE_COIN: static_cast<item_coinst &>(item).coin_batch = (int16_t)c(); break;
        case ITEM_TYPE_TOTEM: {
            auto &k = static_cast<item_totemst &>(item);
            k.totem_race = (int16_t)c();
            k.totem_caste = (int16_t)c();
            k.totem_part = (int16_t)c();
            break;
        }
        case ITEM_TYPE_STATUE:
        case ITEM_TYPE_FIGURINE: {
            // Statue and figurine are different classes that hold the same image struct, so a
            // reference to it lets one assignment serve both. The statue then gets its two
            // subjects as well.
            item_image_fieldsst &image = item.get_type() == ITEM_TYPE_STATUE ? static_cast<item_statuest &>(item).image
                                                                              : static_cast<item_figurinest &>(item).image;
            image = {c(), (int16_t)c(), c(), c(), "a dragon and a stoutling"};
            if (item.get_type() == ITEM_TYPE_STATUE) {
                static_cast<item_statuest &>(item).subject_a = c();
                static_cast<item_statuest &>(item).subject_b = c();
            }
            break;
        }
        case ITEM_TYPE_SLAB: {
            auto &k = static_cast<item_slabst &>(item);
            k.slab_text = "In memory";
            k.slab_target = c();
            k.engraving_type = 7;
            break;
        }
        case ITEM_TYPE_BOOK: static_cast<item_bookst &>(item).title = "The Deep Ways"; break;
        case ITEM_TYPE_ORTHOPEDIC_CAST: {
            auto &k = static_cast<item_orthopedic_castst &>(item);
            k.cast_word_a = "plaster";
            k.cast_word_b = "leg";
            break;
        }
        // Types without a case have no further fields set here and rely on the common part and the
        // class layers above.
        default: break;
    }
}

// Builds the table. The records themselves are not made here: each row holds functions that create
// them when the test runs that row. Loop variables such as kind or type are therefore captured by
// value, as they are gone by then.
std::vector<roundtrip_case> cases()
{
    std::vector<roundtrip_case> rows;

    rows.push_back(make_case<reportst>(
        "report", [](reportst &r) { counter c; r = filled_report_values(c); }, report_write, report_read));

    // The kinds are a selection, not a range, and the row's name carries the number so that a
    // failure can be traced to it.
    for (int32_t kind : {33, 2, 4, 0, 20, 40}) {
        rows.push_back(make_case<dated_referencest>(
            "dated reference kind " + std::to_string(kind),
            [kind](dated_referencest &r) {
                counter c;
                // The kind is set first, because it decides how many ids the loop below fills.
                dated_ref_init(r, kind);
                // Only the ids that this kind stores get a number. One set beyond that count would
                // be lost in the file without the comparison noticing, as both images would lack
                // it.
                for (int i = 0; i < dated_ref_stored_ids(kind); ++i) r.id[i] = c();
                r.year = c();
                r.tick = c();
                r.qualifier1 = c();
                r.qualifier2 = c();
                r.flags = 1;
            },
            dated_ref_write, dated_ref_read));
    }

    // No steps, a few steps, and the most the record is meant to hold cover both ends of the step
    // list.
    for (int32_t steps : {0, 3, ARMY_TRACKING_MAX_STEPS}) {
        rows.push_back(make_case<army_tracking_infost>(
            "army tracking, " + std::to_string(steps) + " steps",
            [steps](army_tracking_infost &r) {
                counter c;
                r.id = c();
                r.army_ids = c.list(2);
                r.member_second_ids = c.list(3);
                // Three entries, to keep this list the same length as the first and second member
                // ids beside it.
                r.member_spare_ids = {-1, -1, -1};
                r.member_first_ids = c.list(3);
                r.start_year = c();
                r.start_tick = c();
                // The third argument of the direction code runs through -1, 0 and 1, so
                // neighbouring steps differ in direction. The remainder by 30000 keeps the
                // coordinates within int16_t however many steps are added: after 4538 calls the
                // plain counter would no longer fit.
                for (int i = 0; i < steps; ++i)
                    army_tracking_add_step(r, (uint8_t)(1 | step_direction_code(0, 0, i % 3 - 1, 1)),
                                           (int16_t)(c() % 30000), (int16_t)(c() % 30000), c());
                r.spare = c();
                r.controller_id = c();
            },
            army_tracking_write, army_tracking_read));
    }

    // Kinds are numbered from 1, so the loop includes the count itself.
    for (int32_t kind = 1; kind <= ARMY_CONTROLLER_KIND_COUNT; ++kind) {
        // The extension is tried on two kinds; the others show that a controller without one also
        // comes back equal.
        bool with_extension = kind == 2 || kind == 23;
        rows.push_back(make_case<army_controllerst>(
            "army controller kind " + std::to_string(kind) + (with_extension ? " with extension" : ""),
            [kind, with_extension](army_controllerst &ac) { fill_controller(ac, kind, with_extension); },
            army_controller_write,
            [](army_controllerst &ac, compressed_filest &f) { return army_controller_read(ac, f, CURRENT_VERSION); }));
    }

    // This record puts all the detail types in one row, so a mismatch here does not name the type,
    // unlike the rows that are built in a loop.
    rows.push_back(make_case<agreementst>(
        "agreement with every detail type", fill_agreement, agreement_write,
        [](agreementst &a, compressed_filest &f) { return agreement_read(a, f, CURRENT_VERSION); }));

    rows.push_back(make_case<int14_listst>(
        "int14 record list",
        [](int14_listst &l) {
            counter c;
            for (int i = 0; i < 3; ++i) {
                l.list.push_back(new int14_recordst());
                for (int32_t &v : l.list.back()->field) v = c();
            }
        },
        [](const int14_listst &l, compressed_filest &f) { return write_int14_record_list(f, l.list); },
        [](int14_listst &l, compressed_filest &f) { return read_int14_record_list(f, l.list); }));

    rows.push_back(make_case<named_building_recordst>(
        "named building record",
        [](named_building_recordst &r) {
            // The fields differ in width: the second is 16 bits and the others take the full
            // number, so a reader with a wrong width loses its place at once.
            counter c;
            r.field1 = c();
            r.field2 = (int16_t)c();
            for (int32_t &v : r.field3_15) v = c();
        },
        [](const named_building_recordst &r, compressed_filest &f) { return write_named_building_record(f, r); },
        [](named_building_recordst &r, compressed_filest &f) { return read_named_building_record(f, r); }));

    rows.push_back(make_case<int8_record_listst>(
        "int8 record list",
        [](int8_record_listst &l) {
            counter c;
            // Two records and then five loose values. The different counts show up a reader that
            // uses one count for both lists.
            for (int i = 0; i < 2; ++i) {
                l.records.push_back(new int8_recordst());
                for (int32_t &v : l.records.back()->field) v = c();
            }
            l.values = c.list(5);
        },
        [](const int8_record_listst &l, compressed_filest &f) { return write_int8_record_list(f, l); },
        [](int8_record_listst &l, compressed_filest &f) { return read_int8_record_list(f, l); }));

    rows.push_back(make_case<int7_record_groupst>(
        "int7 record group",
        [](int7_record_groupst &g) {
            counter c;
            // A value before the records and two after them check that the list in the middle
            // takes exactly its own share of the file.
            g.value = c();
            for (int i = 0; i < 2; ++i) {
                g.records.push_back(new int7_recordst());
                for (int32_t &v : g.records.back()->field) v = c();
            }
            g.tail[0] = c();
            g.tail[1] = c();
        },
        [](const int7_record_groupst &g, compressed_filest &f) { return write_int7_record_group(f, g); },
        [](int7_record_groupst &g, compressed_filest &f) { return read_int7_record_group(f, g); }));

    rows.push_back(make_case<int_lists_recordst>(
        "int lists record",
        [](int_lists_recordst &r) {
            counter c;
            r.value = c();
            // The lists have lengths 2, 3, 3 and 1, with the bytes between the second and the
            // last. List lengths differ on either side of the byte list, so a wrong width there
            // shows up in the count that follows.
            r.list_a = c.list(2);
            r.list_b = c.list(3);
            r.bytes = {1, 2, 3};
            r.list_c = c.list(1);
        },
        [](const int_lists_recordst &r, compressed_filest &f) { return write_int_lists_record(f, r); },
        [](int_lists_recordst &r, compressed_filest &f) { return read_int_lists_record(f, r); }));

    rows.push_back(make_case<topic_recordst>(
        "topic record", [](topic_recordst &r) { r = {11, 22, 5}; },
        [](const topic_recordst &r, compressed_filest &f) { return write_topic_record(f, r); },
        [](topic_recordst &r, compressed_filest &f) { return read_topic_record(f, r); }));
    rows.push_back(make_case<item_kill_tallyst>(
        "item kill tally",
        [](item_kill_tallyst &t) {
            counter c;
            // The lists about the killed have two entries each and the two slayer lists have
            // three, so the groups need separate counts. Race, caste and undead get small literals
            // in place of counter values.
            t.events = c.list(2);
            t.killed_race = {3, 4};
            t.killed_caste = {1, 0};
            t.killed_underground_region = c.list(2);
            t.killed_region = c.list(2);
            t.killed_site = c.list(2);
            t.killed_undead = {1, 2};
            t.killed_count = c.list(2);
            t.slayers = c.list(3);
            t.slayer_kill_counts = c.list(3);
        },
        [](const item_kill_tallyst &t, compressed_filest &f) { return t.write_file(f); },
        [](item_kill_tallyst &t, compressed_filest &f) { return t.read_file(f); }));
    rows.push_back(make_case<population_entryst>(
        "site wild population",
        [](population_entryst &p) {
            counter c;
            // The values are given by position in the struct, so a field added or moved in its
            // declaration changes what each of them sets.
            p = {1, 17, c(), c(), 99, c(), c(), c(), c(), c(), c()};
        },
        [](const population_entryst &p, compressed_filest &f) { return write_site_wild_population(f, p); },
        [](population_entryst &p, compressed_filest &f) { return read_site_wild_population(f, p); }));
    rows.push_back(make_case<markup_text_boxst>(
        "markup text box",
        [](markup_text_boxst &box) {
            counter c;
            // The first link has -1 as its last value and the second has a real number there, so
            // both a missing and a present second id are saved.
            box.links = {{MARKUP_LINK_HF, c(), -1}, {MARKUP_LINK_AB, c(), c()}};
            for (int i = 0; i < 4; ++i) {
                markup_wordst w;
                w.text = "word" + std::to_string(i);
                // Only the low byte is kept. Three numbers went to the links above, so the first
                // red comes from 1028 and is 4, green from 1035 is 11 and blue from 1042 is 18.
                w.red = uint8_t(c());
                w.green = uint8_t(c());
                w.blue = uint8_t(c());
                // The four words get -1, 0, 1 and -1. The values 0 and 1 are positions in the two
                // links above, and -1 is a word without a link.
                w.link = i % 3 - 1;
                w.x = c();
                w.line = c();
                box.words.push_back(w);
            }
            // A word with flags and no text, so an entry with an empty string is saved too.
            markup_wordst marker;
            marker.flags = MARKUP_PARAGRAPH;
            box.words.push_back(marker);
        },
        [](const markup_text_boxst &box, compressed_filest &f) { return box.write_file(f); },
        [](markup_text_boxst &box, compressed_filest &f) { return box.read_file(f); }));

    rows.push_back(make_case<local_area_maskst>(
        "local area mask",
        [](local_area_maskst &m) {
            // The steps of 5 end at 48 * 5 = 240, so the 49 values fit in a byte and no two are
            // the same.
            for (int i = 0; i < 49; ++i) m.mask[i] = uint8_t(i * 5);
            // 300 does not fit in a byte and -4 is negative, so a coordinate that is stored too
            // narrow or without its sign comes back changed.
            m.x = 300;
            m.y = -4;
            m.z = 17;
        },
        local_area_mask_write, local_area_mask_read));

    // The plot types with data of their own, and two without.
    for (int32_t type : {int32_t(INTRIGUE_PLOT_SABOTAGE_ACTOR), int32_t(INTRIGUE_PLOT_UNDEAD_WORLD_CONQUEST),
                         int32_t(INTRIGUE_PLOT_INFILTRATE_SOCIETY), int32_t(INTRIGUE_PLOT_ACQUIRE_ARTIFACT), -1}) {
        rows.push_back(make_case<intrigue_plotst>(
            "intrigue plot type " + std::to_string(type),
            [type](intrigue_plotst &p) {
                counter c;
                p.local_id = c();
                // The type is set before its data is filled, as it decides whether type_data
                // exists; for the types without data the pointer is null and the block below is
                // skipped.
                p.set_type(type);
                p.target_id = c();
                p.flags = PLOT_FLAG_ON_HOLD;
                // The two actors take their number in the plot, 0 and 1, as the last value, while
                // the rest comes from the counter.
                for (int n = 0; n < 2; ++n)
                    p.plot_actors.push_back(new plot_actorst{c(), c(), c(), n});
                if (p.type_data) {
                    for (int32_t &v : p.type_data->values) v = c();
                    p.type_data->list = c.list(3);
                }
                for (int32_t &link : p.travel_links) link = c();
                p.delegated_plot_id = c();
                p.delegated_plot_hfid = c();
                p.parent_plot_id = c();
                p.parent_plot_hfid = c();
                p.plot_agreement_id = c();
            },
            intrigue_plot_write, intrigue_plot_read));
    }

    for (int32_t kind : {-1, 0, 1, 2, 3, 4, 5}) {
        rows.push_back(make_case<location_reportst>(
            "location report kind " + std::to_string(kind),
            [kind](location_reportst &r) {
                counter c;
                r.id = c();
                r.kind = kind;
                r.flags = 1;
                r.year = c();
                r.tick = c();
                // Ids beyond the count for the kind are left at their defaults. Kind -1 is in the
                // list as well, to try a report with no proper kind.
                for (int32_t i = 0; i < location_report_id_count(kind); ++i) r.location_id[i] = c();
                r.figure = c();
            },
            [](const location_reportst &r, compressed_filest &f) { return r.write_file(f); },
            [](location_reportst &r, compressed_filest &f) { return r.read_file(f); }));
    }

    rows.push_back(make_case<population_keyst>(
        "population key",
        [](population_keyst &k) {
            counter c;
            // The three narrow fields are cast and the others keep the full width. They are mixed
            // in order, so reading one with the wrong width shifts those that follow.
            k.square_x = int16_t(c());
            k.square_y = int16_t(c());
            k.feature_index = int16_t(c());
            k.underground_region = c();
            k.layer_id = c();
            k.population_index = c();
            k.depth = int16_t(c());
        },
        [](const population_keyst &k, compressed_filest &f) { return k.write_file(f); },
        [](population_keyst &k, compressed_filest &f) { return k.read_file(f); }));

    // An empty vector, and one whose length is not a multiple of eight: 33 bits are four full
    // bytes and one bit over, so the partly used last byte is tried.
    for (int32_t bits : {0, 33}) {
        rows.push_back(make_case<std::vector<bool>>(
            "bit vector of " + std::to_string(bits),
            [bits](std::vector<bool> &v) {
                // Sets bits 1, 4, 7 and so on up to 31. A period of three does not line up with
                // bytes, so neighbouring bytes differ and a swap or a reversed bit order shows.
                for (int32_t i = 0; i < bits; ++i) v.push_back(i % 3 == 1);
            },
            [](const std::vector<bool> &v, compressed_filest &f) { return f.write_bit_vector(v); },
            [](std::vector<bool> &v, compressed_filest &f) { return f.read_bit_vector(v); }));
    }

    rows.push_back(make_case<save_game_headerst>(
        "save header",
        [](save_game_headerst &h) {
            counter c;
            for (int32_t &id : h.last_ids) id = c();
            h.game_type = 10;
            // The comma and the quotation marks check that the title is stored as it is, without a
            // character being taken for a separator.
            h.game_title = "Tarnhold, \"The Grey Keep\"";
            h.world_name = "Ospa";
            h.year = c();
            h.identity.world_id = c();
            h.identity.world_stamp = c();
            h.identity.world_title = "timeline";
            h.identity.timeline_name = "second";
            h.identity.extra_text = "region1";
            h.identity.year = c();
            h.identity.year_tick = c();
            h.identity.keepstead_games = c();
            h.identity.adventure_games = c();
            h.identity.kind = WORLD_FILE_MANUAL_SAVE;
        },
        [](const save_game_headerst &h, compressed_filest &f) { return h.write_file(f); },
        [](save_game_headerst &h, compressed_filest &f) { return h.read_file(f, CURRENT_VERSION); }));

    rows.push_back(make_case<raw_characterisationst>(
        "raw characterisation",
        [](raw_characterisationst &r) {
            counter c;
            for (int32_t k = 0; k < RAW_GENERATED_KIND_COUNT; ++k)
                r.generated_texts[k] = {{"layer" + std::to_string(k), "[OBJECT:X]", "[TAG:" + std::to_string(c()) + "]"}};
            for (int32_t k = 0; k < RAW_TOKEN_KIND_COUNT; ++k) r.tokens[k] = {"A" + std::to_string(c()), "B"};
            raw_generation_runst run;
            for (int32_t &v : run.counts) v = c();
            // The same run is stored twice: this checks the list's count and length, but not the
            // order of the runs.
            r.generation_runs = {run, run};
            // The content lists that follow run in parallel, so each is given two entries, one per
            // id.
            r.content_ids = {"vanilla_text", "mod"};
            r.content_versions = {c(), c()};
            r.content_earliest_compatible = {c(), c()};
            r.content_paths = {"data/vanilla/vanilla_text/", "mods/mod/"};
            r.content_names = {"Vanilla Text", "A Mod"};
            r.content_displayed_versions = {"50.01", "1.0"};
        },
        [](const raw_characterisationst &r, compressed_filest &f) { return r.write_file(f); },
        [](raw_characterisationst &r, compressed_filest &f) { return r.read_file(f, CURRENT_VERSION); }));

    rows.push_back(make_case<owned_meeting_state>(
        "meetings under way",
        [](owned_meeting_state &r) {
            counter c;
            meeting_statest &s = r.state;
            for (int k = 0; k < 2; ++k)
                s.pairs.push_back(new meeting_pairst{c(), c(), c(), uint16_t(c()), int16_t(c()), c(), c()});
            s.waiting_ids = c.list(2);
            // These are the same pointers as in the pair list, in the opposite order. The reader
            // has to link each entry to the right pair; if it simply followed the order of the
            // first list, the second image would differ.
            s.countdown_pairs = {s.pairs[1], s.pairs[0]};
            s.countdown_counts = {c(), c()};
            // The right side of an assignment is evaluated before the left since C++17, so the key
            // takes its number after the fields of the request. Whichever comes first, the numbers
            // stay distinct.
            s.delivery_requests[c()] = {new unit_delivery_requestst{c(), c(), c(), uint8_t(c())}};
            s.visit_records[c()] =
                new unit_visit_recordst{c(), c(), uint8_t(c()), c(), c(), {{c(), uint8_t(c()), c(), c()}}, c()};
            s.pending_meetings = c.list(1);
            s.meeting_actions = c.list(2);
            s.meeting_count = c();
            s.action_count = c();
            s.current_meeting_id = c();
            s.current_actor_id = c();
        },
        [](const owned_meeting_state &r, compressed_filest &f) {
            write_meeting_state(f, r.state);
            // The success of the write is asked of the file here, as the writer's own call is made
            // for its effect alone.
            return !f.failed();
        },
        [](owned_meeting_state &r, compressed_filest &f) { return read_meeting_state(f, r.state); }));

    // Added by hand, since this record is constructed with an argument and refers to an item that
    // lives outside it, which make_case cannot supply.
    rows.push_back({"artifact record",
                    [](compressed_filest &f) {
                        counter c;
                        artifact_recordst r(true);
                        // Makes room for 24 flags and sets number 9, which lies beyond the first
                        // eight, so more than one byte of flags has to be saved.
                        r.flags.resize(24);
                        r.flags.set_flag(9);
                        r.name.has_name = true;
                        r.name.firstname = "Gemfire";
                        r.name.words[0] = c();
                        for (int32_t *v : {&r.abs_tile_x, &r.abs_tile_y, &r.abs_tile_z, &r.position_value, &r.site_id,
                                           &r.structure_local_id, &r.location_value, &r.subregion_id,
                                           &r.feature_layer_id, &r.holder_hfid})
                            *v = c();
                        for (std::vector<int32_t> &list : r.id_lists) list = c.list(2);
                        for (int32_t &v : r.values) v = c();
                        item_crownst crown(true);
                        crown.id = c();
                        r.item = &crown;
                        r.write_file(f);
                        // The crown is declared after the record and so is destroyed before it.
                        // Clearing the pointer keeps the record's destructor from seeing an item
                        // that is already gone.
                        r.item = nullptr;
                    },
                    [](compressed_filest &in, compressed_filest &out) {
                        artifact_recordst r(true);
                        int32_t item_id = -1;
                        const bool ok = r.read_file(in, item_id);
                        // The reader hands back the item's id; write it the same way.
                        item_crownst crown(true);
                        crown.id = item_id;
                        // With no item id read, the pointer stays null and the record is written
                        // without an item, which makes the second image differ from the first.
                        if (item_id != -1) r.item = &crown;
                        r.write_file(out);
                        r.item = nullptr;
                        return ok;
                    }});

    // Every building kind, with its type as the loader reads it.
    for (int16_t type = 0; type < BUILDING_TYPE_COUNT; ++type) {
        rows.push_back({building_class_name(type),
                        [type](compressed_filest &f) {
                            // Made for play so that the factory itself is used; the id
                            // sequence is put back afterwards.
                            const int32_t saved_next = next_building_global_id;
                            std::unique_ptr<buildingst> b(building_handlerst_create_building(type));
                            next_building_global_id = saved_next;
                            counter c;
                            // The fields are set through pointers in one loop, which works because
                            // they are all int32_t; the narrower ones are set one by one below.
                            for (int32_t *v : {&b->x1, &b->y1, &b->x2, &b->y2, &b->centerx, &b->centery, &b->z,
                                               &b->mat_index, &b->age, &b->tile_record_key, &b->tile_record_aux,
                                               &b->site_building_id, &b->site_id, &b->location_id, &b->room.x,
                                               &b->room.y})
                                *v = c();
                            b->flags = (uint32_t)c();
                            b->mat_type = (int16_t)c();
                            b->race = (int16_t)c();
                            b->room.width = 2;
                            b->room.height = 3;
                            // Six entries for a room of 2 by 3. The array's length must be width
                            // times height, as it carries no length of its own. The zeros among
                            // the values check that empty tiles are kept in place.
                            b->room.extents = new uint8_t[6]{1, 0, 2, 3, 0, 4};
                            b->name = "Hall " + std::to_string(c());
                            // The reading side puts a unit with this id in play before it loads
                            // the building, so the link has something to point to.
                            b->users.push_back({BUILDING_USER_UNIT_ID, c()});
                            b->id_pairs.push_back({c(), c()});
                            b->general_refs.push_back(make_general_ref(GENERAL_REF_BUILDING_CHAIN));
                            b->general_refs.back()->set_id(c());
                            // Only buildings of this branch have a construction stage and a
                            // design, so for the others the cast gives null and the block is
                            // skipped.
                            if (auto *actual = dynamic_cast<building_actualst *>(b.get())) {
                                actual->construction_stage = (int16_t)c();
                                actual->design = new building_designst();
                                building_designst &d = *actual->design;
                                for (int32_t *v : {&d.id1, &d.design_id_c, &d.design_flags, &d.integrity_max,
                                                   &d.integrity, &d.id4, &d.mat_index})
                                    *v = c();
                                for (int16_t *v : {&d.design_value_a, &d.design_value_b, &d.design_count,
                                                   &d.quality, &d.mat_type})
                                    *v = (int16_t)c();
                            }
                            b->id = c();
                            // Emptied while the building still exists, so the world's list cannot
                            // be left pointing at it once the unique_ptr deletes it.
                            world.building_handler.all.clear();
                            // The type goes ahead of the record because the loader needs it to
                            // create an object of the right class before that object can read its
                            // own fields.
                            f.write_int32(b->get_type());
                            b->write_file(f);
                        },
                        [](compressed_filest &in, compressed_filest &out) {
                            std::unique_ptr<buildingst> b(create_building_for_load(in));
                            // Without a building there is nothing to read into or write again, so
                            // the row fails here; the rest of the first file is left unread.
                            if (!b) return false;
                            // The unit the building links to is in play.
                            unitst user;
                            user.id = BUILDING_USER_UNIT_ID;
                            // The list points at a local variable, so it is cleared again right
                            // after the read, before the unit goes out of scope.
                            world.units_all = {&user};
                            const bool ok = b->read_file(in, CURRENT_VERSION);
                            world.units_all.clear();
                            out.write_int32(b->get_type());
                            b->write_file(out);
                            return ok;
                        }});
    }

    // Every general reference kind, with its kind number. Its fields are
    // filled by reading distinct values into it.
    for (int32_t kind = 0; kind < GENERAL_REF_KIND_COUNT; ++kind) {
        rows.push_back({general_ref_class_name(kind),
                        [kind](compressed_filest &f) {
                            std::unique_ptr<general_refst> ref(make_general_ref(kind));
                            // The kinds keep different fields, so there is no common way to set
                            // them. Reading numbers from a small file of its own fills whichever
                            // fields the kind has.
                            scratch_folder fill_dir;
                            const std::string fill = fill_dir.file("fill.dat");
                            {
                                compressed_filest w;
                                counter c;
                                w.open(fill, false);
                                // Eight numbers are on offer to each kind. A kind that needs fewer
                                // leaves the rest unread, which does no harm, as this file is used
                                // for filling only.
                                for (int i = 0; i < 8; ++i) w.write_int32(c());
                                w.close();
                            }
                            compressed_filest r;
                            r.open(fill, true);
                            ref->read_file(r, CURRENT_VERSION);
                            write_general_ref(f, *ref);
                        },
                        [](compressed_filest &in, compressed_filest &out) {
                            // Reads the kind number and creates the reference in one call, so the
                            // row also checks that the number leads back to the same kind.
                            std::unique_ptr<general_refst> ref = read_general_ref(in, CURRENT_VERSION);
                            if (!ref) return false;
                            write_general_ref(out, *ref);
                            return true;
                        }});
    }

    // Every item kind, after the common item record.
    for (int16_t type = 0; type < ITEM_TYPE_COUNT; ++type) {
        std::string token = "item type " + std::to_string(type);
        rows.push_back({token,
                        [type](compressed_filest &f) {
                            // The item is owned here and deleted when the function ends, after it
                            // has been written.
                            std::unique_ptr<itemst> item(new_item_of_type(type, true));
                            counter c;
                            fill_item(*item, c);
                            write_item_record(f, *item);
                        },
                        [](compressed_filest &in, compressed_filest &out) {
                            // Items are read with the version of their own record layout, not with
                            // the save version used for the other rows.
                            std::unique_ptr<itemst> item(read_item_record(in, ITEM_RECORD_VERSION));
                            if (!item) return false;
                            write_item_record(out, *item);
                            return true;
                        }});
    }

    return rows;
}

TEST(RecordRoundTrip, EverySavedRecordKindComesBackEqual)
{
    scratch_folder dir;
    // Rows are independent of each other: each creates its own records and counter and overwrites
    // the same two files, and the row's name is attached to any failure.
    for (const roundtrip_case &row : cases()) {
        SCOPED_TRACE(row.name);
        std::string first = dir.file("first.dat"), second = dir.file("second.dat");
        {
            compressed_filest f;
            // The first file is written and read with the save buffers on, while the second is
            // written without them, so the comparison also shows that buffering does not change
            // the content.
            f.use_save_buffers();
            ASSERT_TRUE(f.open(first, false));
            row.write_original(f);
            // Written straight after the record, with nothing between, so the position at which
            // the reader stops can be checked.
            f.write_int32(SENTINEL);
            ASSERT_TRUE(f.close());
        }
        {
            compressed_filest in, out;
            in.use_save_buffers();
            ASSERT_TRUE(in.open(first, true));
            ASSERT_TRUE(out.open(second, false));
            // An EXPECT, so a failed read still goes on to the marker and to the comparison, which
            // give more detail about where it went wrong.
            EXPECT_TRUE(row.read_and_rewrite(in, out));
            int32_t sentinel = 0;
            EXPECT_TRUE(in.read_int32(sentinel));
            EXPECT_EQ(sentinel, SENTINEL) << "the reader took more or less than the writer wrote";
            // The second file gets the same ending as the first, otherwise the two images would
            // differ by four bytes even for a perfect round trip.
            out.write_int32(SENTINEL);
            ASSERT_TRUE(out.close());
        }
        compressed_filest a, b;
        // Both files are read through compressed_filest, so it is the content that is compared and
        // not the packed form on disk.
        ASSERT_TRUE(a.open(first, true));
        ASSERT_TRUE(b.open(second, true));
        std::vector<uint8_t> bytes_a, bytes_b;
        // The loop ends when read_byte reports that nothing is left, so the whole file is taken,
        // marker included.
        for (uint8_t byte; a.read_byte(byte);) bytes_a.push_back(byte);
        for (uint8_t byte; b.read_byte(byte);) bytes_b.push_back(byte);
        // The marker alone is four bytes, so a record that wrote nothing fails here. Without this
        // check two empty images would count as equal.
        EXPECT_GT(bytes_a.size(), 4u);
        EXPECT_EQ(bytes_a, bytes_b);
    }
}

}  // namespace
