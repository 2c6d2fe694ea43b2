// Item save records: the common record every kind writes first, the crafted
// and made-item parts, and each kind's own fields after them.

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/general_ref_file.h"
#include "objects/item_cleanup_marks.h"
#include "history/entity.h"
#include "objects/item_history.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "persist/records/reference_lists.h"
#include "units/unit_records.h"
#include "units/unit_wound.h"
#include "world/world.h"

namespace {

// Save versions from which the dye records are read.
constexpr int32_t VERSION_THREAD_DYE_COLORS = 3016;
constexpr int32_t VERSION_POWDER_DYE_COLORS = 3017;
// Skins gate their whole dye part on this version. Threads and powders gate just the colour
// record, each with a version of its own.
constexpr int32_t VERSION_SKIN_DYE = 3019;
// Save version from which an item's linked entries have their present layout.
constexpr int32_t ITEM_SPECIAL_RECORD_VERSION = 3011;

}  // namespace

// The dye block up to its colour record; the colour record and the event
// follow in each kind's own order.
void write_dye_block_head(compressed_filest &f, const dye_blockst &d)
{
    // The fields carry no names or tags in the save, so this order and these widths must match
    // read_dye_block_head exactly. Threads and tanned skins share this head.
    f.write_int16(d.dye_mat_type);
    f.write_int32(d.dye_mat_index);
    f.write_int32(d.dyer);
    f.write_int16(d.dye_quality);
    f.write_int16(d.dye_skill_rating);
    f.write_int32(d.dye_extra);
}

// The && chain stops at the first read that fails, so the fields after it keep the values they
// had.
bool read_dye_block_head(compressed_filest &f, dye_blockst &d)
{
    return f.read_int16(d.dye_mat_type) && f.read_int32(d.dye_mat_index) && f.read_int32(d.dyer) &&
           f.read_int16(d.dye_quality) && f.read_int16(d.dye_skill_rating) && f.read_int32(d.dye_extra);
}

namespace {

// Type in 16 bits, then index in 32. Most kinds store their material through this pair, so a
// change here would shift the records of all of them.
void records_write_material(compressed_filest &f, int16_t mat_type, int32_t mat_index)
{
    f.write_int16(mat_type);
    f.write_int32(mat_index);
}

bool records_read_material(compressed_filest &f, int16_t &mat_type, int32_t &mat_index)
{
    return f.read_int16(mat_type) && f.read_int32(mat_index);
}

// A subtype definition is saved as its number; on reading, the definition of
// that number is searched from the end of the kind's list (of two with one
// number the later wins). -1 stands for an item that had none.
void records_write_subtype(compressed_filest &f, const itemdefst *def) { f.write_int16(def ? def->id : -1); }

itemdefst *records_find_subtype(int16_t type, int16_t number)
{
    // A kind without a list of definitions gives null, the same as a number nobody has. The caller
    // cannot tell the two apart and need not, since both lead to a substitute.
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
    if (!list) return nullptr;
    for (size_t i = list->size(); i-- > 0;)
        if ((*list)[i]->id == number) return (*list)[i];
    return nullptr;
}

// The word the repair line names the kind by.
const char *records_subtype_noun(int16_t type)
{
    // Used for error messages alone, so a kind without a word of its own still reads sensibly as
    // "item".
    switch (type) {
    case ITEM_TYPE_WEAPON: return "weapon";
    case ITEM_TYPE_TRAPCOMP: return "trap component";
    case ITEM_TYPE_TOY: return "toy";
    case ITEM_TYPE_TOOL: return "tool";
    case ITEM_TYPE_ARMOR: return "armor";
    case ITEM_TYPE_AMMO: return "ammo";
    case ITEM_TYPE_SIEGEAMMO: return "siege ammo";
    case ITEM_TYPE_SHOES: return "shoes";
    case ITEM_TYPE_SHIELD: return "shield";
    case ITEM_TYPE_HELM: return "helmet";
    case ITEM_TYPE_PANTS: return "pants";
    case ITEM_TYPE_GLOVES: return "gloves";
    case ITEM_TYPE_FOOD: return "food";
    case ITEM_TYPE_INSTRUMENT: return "instrument";
    default: return "item";
    }
}

// The first definition of the kind, for an item whose own is gone; with none
// at all the item cannot be given one, and the read fails.
bool records_first_subtype(compressed_filest &f, itemdefst *&def, int16_t type, int16_t number)
{
    // `number` serves just the message. When no definition of the kind exists, the file is marked
    // damaged and `def` keeps what it held, so callers must go by the result.
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
    if (list && !list->empty()) {
        def = list->front();
        return true;
    }
    return f.fail_damaged(std::string("Error loading ") + records_subtype_noun(type) + " with def id " +
                          std::to_string(number) + ": no definition of its kind is loaded");
}

// Reads the number; `found` tells whether the definition is loaded (or the
// item had none).
bool records_read_subtype_number(compressed_filest &f, itemdefst *&def, int16_t type, int16_t &number, bool &found)
{
    // The result tells whether the number could be read, not whether it was known. With number 7
    // saved and no definition 7 loaded, it returns true with `found` false and `def` null, and the
    // caller picks the substitute. Food and instruments use this to choose more carefully than by
    // taking the first.
    if (!f.read_int16(number)) return false;
    def = number == -1 ? nullptr : records_find_subtype(type, number);
    found = number == -1 || def;
    return true;
}

// A definition that is no longer loaded gives way to the first of its kind.
bool records_read_subtype(compressed_filest &f, itemdefst *&def, int16_t type)
{
    // Three outcomes: the saved definition or a deliberate none, a logged switch to the first of
    // the kind, or a failed read when the kind has no definitions. An item saved with -1 keeps its
    // null definition and never gets a substitute.
    int16_t number = -1;
    bool found = false;
    if (!records_read_subtype_number(f, def, type, number, found)) return false;
    if (found) return true;
    errorlog_write_string(std::string("Error loading ") + records_subtype_noun(type) + " with def id " +
                          std::to_string(number) + ", setting to 0");
    return records_first_subtype(f, def, type, number);
}

// An instrument whose definition is gone takes one whose pieces are the
// item's instrument pieces, preferably one of its maker's people.
bool records_read_instrument_def(compressed_filest &f, itemdefst *&def, const item_constructedst &item)
{
    // Needs the improvements and the maker's race already loaded, since the substitute is chosen
    // by them. The record macro ensures this by reading the constructed part before the kind's own
    // fields.
    int16_t number = -1;
    bool found = false;
    if (!records_read_subtype_number(f, def, ITEM_TYPE_INSTRUMENT, number, found)) return false;
    if (found) return true;
    errorlog_write_string("Error loading instrument with def id " + std::to_string(number));
    // These point at strings owned by the item's improvements, so they hold as long as that list
    // is not changed during this call.
    std::vector<const std::string *> pieces;
    for (const itemimprovementst *improvement : item.improvements)
        if (const auto *piece = dynamic_cast<const itemimprovement_instrument_piecest *>(improvement))
            pieces.push_back(&piece->piece);
    std::vector<itemdefst *> candidates;
    if (const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(ITEM_TYPE_INSTRUMENT))
        for (itemdefst *candidate : *list) {
            const auto *instrument = dynamic_cast<const itemdef_instrumentst *>(candidate);
            // Equal counts are required first. With them, pairing every piece of the definition
            // also uses up every piece of the item, and no leftover check is needed.
            if (!instrument || instrument->piece_def.size() != pieces.size()) continue;
            // Each piece of the definition pairs with one unpaired piece of
            // the item of the same token.
            std::vector<bool> used(pieces.size(), false);
            // Pieces may repeat, so `used` keeps one from answering for two. An item with pieces A
            // and A against a definition of A and B pairs the first A, finds nothing for B and is
            // turned down; against A and A it is accepted. Order does not matter.
            bool all = true;
            for (const auto &piece_def : instrument->piece_def) {
                bool paired = false;
                for (size_t i = 0; i < pieces.size() && !paired; ++i)
                    if (!used[i] && *pieces[i] == piece_def->token) used[i] = paired = true;
                all = all && paired;
            }
            if (all) candidates.push_back(candidate);
        }
    itemdefst *chosen = nullptr;
    // There is no early exit, so of several definitions from the maker's race the last in the list
    // is taken.
    for (itemdefst *candidate : candidates) {
        const historical_entityst *entity = find_entity_by_id(world.entities, candidate->source_enid);
        if (entity && entity->race == item.maker_race) chosen = candidate;
    }
    // Without a definition from the maker's race, a lone candidate is taken directly and a choice
    // among several is drawn at random. The next save writes the chosen definition's number, so
    // the draw does not repeat on later loads.
    if (!chosen && candidates.size() == 1) chosen = candidates.front();
    if (!chosen && candidates.size() > 1) {
        const uint32_t n = uint32_t(candidates.size());
        chosen = candidates[size_t(random_below(n))];
    }
    if (chosen) {
        def = chosen;
        errorlog_write_string("Set to instrument with token " + chosen->token);
        return true;
    }
    errorlog_write_string("Set to 0");
    // No definition has the same pieces, so the item falls back to the first instrument of all, or
    // the read fails if there is none.
    return records_first_subtype(f, def, ITEM_TYPE_INSTRUMENT, number);
}

// The length is part of the type and is not written to the save. Changing the size of such an
// array in a class therefore changes the record layout, and older saves would be read out of step.
template <size_t N>
void records_write_array(compressed_filest &f, const int32_t (&values)[N])
{
    for (int32_t v : values) f.write_int32(v);
}

template <size_t N>
bool records_read_array(compressed_filest &f, int32_t (&values)[N])
{
    for (int32_t &v : values)
        if (!f.read_int32(v)) return false;
    return true;
}

}  // namespace

// The same layout serves powders, threads and tanned skins, which place it at different points of
// their records. The two material vectors are written one after the other, all types and then all
// indices, not pair by pair.
void write_dye_color_record(compressed_filest &f, const dye_color_recordst &c)
{
    f.write_int32(c.color);
    f.write_int_vector(c.dye_mat_types);
    f.write_int_vector(c.dye_mat_indices);
    f.write_byte_vector(c.extra_bytes);
    f.write_int_vector(c.extra_values);
}

// Returns false at the first part that fails. Callers check the save version before calling,
// because older records have nothing at this point and the next fields would be taken for colours.
bool read_dye_color_record(compressed_filest &f, dye_color_recordst &c)
{
    return f.read_int32(c.color) && f.read_int_vector(c.dye_mat_types) && f.read_int_vector(c.dye_mat_indices) &&
           f.read_byte_vector(c.extra_bytes) && f.read_int_vector(c.extra_values);
}

// ---- the common record ----

void itemst::write_file(compressed_filest &f) const
{
    // The base of every item record. The kind is not part of it: write_item_record puts that in
    // front, so the reader can build the right class before its read_file runs.
    f.write_int16(pos.x);
    f.write_int16(pos.y);
    f.write_int16(pos.z);
    f.write_uint32(flags);
    f.write_uint32(flags2);
    f.write_int32(age);
    f.write_int32(id);
    write_specific_refs(f, specific_refs);
    write_general_refs(f, general_refs);
    f.write_int32(tile_record_id);
    f.write_int32(tile_record_number);
}

// Reads the fields in the order write_file sets them down and gives up at the first failure,
// leaving the item partly filled. The caller must then discard it, as read_item_record does.
bool itemst::read_file(compressed_filest &f, int32_t version)
{
    if (!f.read_int16(pos.x) || !f.read_int16(pos.y) || !f.read_int16(pos.z) || !f.read_int32(flags))
        return false;
    // Caches a load must work out again.
    flags &= ~(ITEM_FLAG_TEMPERATURES_CACHED | ITEM_FLAG_WEIGHT_VALID);
    list_item_if_marked_for_cleanup(*this);
    if (!f.read_int32(flags2) || !f.read_int32(age) || !f.read_int32(id)) return false;
    // The specific list first: an old building link in it turns into a
    // general reference, to which the general list then appends.
    if (!read_specific_refs(f, specific_refs, version, &general_refs)) return false;
    if (!read_general_refs(f, general_refs, version)) return false;
    // The tile record's id and number close the common part; what follows belongs to the derived
    // kinds.
    return f.read_int32(tile_record_id) && f.read_int32(tile_record_number);
}

void item_actualst::write_file(compressed_filest &f) const
{
    itemst::write_file(f);
    f.write_int32(stack_size);
    // A list that was made but is empty now counts as present and is saved with a count of 0, so
    // that after loading the item still knows its list was made.
    const bool has_contaminants = contaminant_list_made || !contaminants.empty();
    f.write_byte(has_contaminants ? 1 : 0);
    if (has_contaminants) {
        f.write_int32((int32_t)contaminants.size());
        for (const contaminantst *c : contaminants) {
            c->write_file(f);
            // The body part and spread flags are written after the contaminant's own record rather
            // than by its write_file, so the reader has to take them separately as well.
            f.write_int16(c->body_part_id);
            f.write_int16(c->spread_flags);
        }
    }
    // The use record sits behind a holder: one presence byte for each.
    f.write_presence(history_record);
    if (history_record) {
        f.write_byte(1);
        f.write_presence(history_record->kill_tally);
        if (history_record->kill_tally) history_record->kill_tally->write_file(f);
        f.write_int32(history_record->attack_uses);
        f.write_int32(history_record->defence_uses);
    }
    f.write_presence(special_records);
    if (special_records) {
        f.write_int32((int32_t)special_records->size());
        for (const item_special_recordst *r : *special_records) {
            f.write_int32(r->kind);
            f.write_int32(r->value);
            f.write_int32(r->flags);
        }
    }
    // Temperatures and wear are held wider in memory than in the save, and these casts keep the
    // low 16 bits. Values stored here must therefore fit in 16 bits to come back unchanged.
    f.write_int16((int16_t)temperature);
    f.write_int16((int16_t)temperature_fraction);
    f.write_int16((int16_t)wear);
    f.write_int32(wear_timer);
    f.write_int32(inherited_value);
}

// Reads the common part and then what every ordinary item has: stack, contaminants, use record,
// special records, temperature and wear. A failure anywhere returns false at once, since with an
// untagged layout nothing after a bad field could be read in step.
bool item_actualst::read_file(compressed_filest &f, int32_t version)
{
    int32_t count;
    if (!itemst::read_file(f, version) || !f.read_int32(stack_size)) return false;
    if (f.read_presence()) {
        contaminant_list_made = true;
        if (!f.read_record_count(count, "Item contaminant")) return false;
        for (int32_t i = 0; i < count; ++i) {
            auto *c = new contaminantst();
            // The entry joins the list before it is read, so on a failed read it still belongs to
            // the item and is not lost as a stray allocation. The special records below and the
            // wounds and ingredients of other kinds follow the same pattern.
            contaminants.push_back(c);
            if (!c->read_file(f) || !f.read_int16(c->body_part_id) || !f.read_int16(c->spread_flags))
                return false;
            if (c->mat_type == -1) {
                // A spatter of no material cannot be drawn or described.
                c->mat_type = 6;
                c->mat_index = -1;
                errorlog_write_string("corrected null contaminant");
            }
        }
    }
    // A presence byte that could not be read may look the same as one that says absent, so the
    // failure state is asked before going on.
    if (f.failed()) return false;
    // The second byte is read only when the first is set, which matches the writer: it puts out
    // one byte for an absent record and two for a present one. Reading both every time would shift
    // everything after it.
    if (f.read_presence() && f.read_presence()) {
        history_record = new item_history_block();
        // The tally has a presence byte of its own, so an item can have use counts without any
        // kills recorded.
        if (f.read_presence()) {
            history_record->kill_tally = new item_kill_tallyst();
            if (!history_record->kill_tally->read_file(f)) return false;
        }
        if (!f.read_int32(history_record->attack_uses) || !f.read_int32(history_record->defence_uses)) return false;
    }
    if (f.failed()) return false;
    if (f.read_presence()) {
        special_records = new std::vector<item_special_recordst *>();
        if (!f.read_record_count(count, "Item special record")) return false;
        // An old entry takes 2 + 2 + 2 + 4 = 10 bytes against 12 for a present one. The old values
        // are read and dropped merely to bring the file to the next field, and the item ends with
        // an empty list rather than none.
        if (version < ITEM_SPECIAL_RECORD_VERSION) {
            // The older entries had another layout; they are passed over.
            for (int32_t i = 0; i < count; ++i) {
                int16_t a, b, c;
                int32_t d;
                if (!f.read_int16(a) || !f.read_int16(b) || !f.read_int16(c) || !f.read_int32(d)) return false;
            }
        } else {
            for (int32_t i = 0; i < count; ++i) {
                auto *r = new item_special_recordst();
                special_records->push_back(r);
                if (!f.read_int32(r->kind) || !f.read_int32(r->value) || !f.read_int32(r->flags)) return false;
            }
        }
    }
    // Temperature, fraction and wear are read at 16 bits, matching the narrowing in write_file;
    // the timer and value are 32.
    return f.read_int16(temperature) && f.read_int16(temperature_fraction) && f.read_int16(wear) &&
           f.read_int32(wear_timer) && f.read_int32(inherited_value);
}

// Pairs with read_item_record. The 16-bit type comes first because the reader needs it to choose
// the class whose read_file understands the rest.
void write_item_record(compressed_filest &file, const itemst &item)
{
    file.write_int16(item.get_type());
    item.write_file(file);
}

// Returns a complete item that the caller owns, or null with nothing left behind. For a type out
// of range or a broken record the file is also marked damaged, so the caller can tell this from a
// valid result.
itemst *read_item_record(compressed_filest &file, int32_t version)
{
    int16_t type;
    if (!file.read_int16(type)) return nullptr;
    if (type < 0 || type >= ITEM_TYPE_COUNT) {
        file.fail_damaged("Item type " + std::to_string(type) + " out of range");
        return nullptr;
    }
    itemst *item = new_item_of_type(type, true);
    // The failure state is checked even after a true result, because some reads do not report a
    // failure through their return value. The half-read item is deleted here, as nobody else has a
    // pointer to it yet.
    if (!item->read_file(file, version) || file.failed()) {
        file.fail_damaged("Item record of type " + std::to_string(type) + " damaged");
        delete item;
        return nullptr;
    }
    return item;
}

// Builds an empty item of the saved type and reads none of its fields, so the caller must still
// run read_file on it. Here the type takes 32 bits, against 16 in write_item_record, and so the
// two forms cannot be mixed.
itemst *load_item_by_type(compressed_filest &file)
{
    int32_t type = -1;
    if (!file.read_int32(type)) return nullptr;
    // The range is tested on the full 32-bit value before it is narrowed: 65536 cast to 16 bits
    // would become 0 and pass for a valid type.
    if (type < 0 || type >= ITEM_TYPE_COUNT) {
        // The caller's report of the failed read is the one error-log line.
        file.fail_damaged("null item load -- type: " + std::to_string(type));
        return nullptr;
    }
    return new_item_of_type(int16_t(type), true);
}

// ---- shared layers ----

void item_craftedst::write_crafted(compressed_filest &f) const
{
    // The layer between the ordinary item and the made kinds: material, maker and quality. Food
    // builds directly on it, while the other made kinds add improvements through
    // write_constructed.
    item_actualst::write_file(f);
    f.write_int16(mat_type);
    f.write_int32(mat_index);
    f.write_int16(maker_race);
    f.write_int16(quality);
    f.write_int32(skill_rating);
    f.write_int32(maker);
    f.write_int32(masterpiece_event);
}

// The base record has to be read first, as it comes first in the save. Each && guards the next
// read, so a failure leaves the later fields at their earlier values.
bool item_craftedst::read_crafted(compressed_filest &f, int32_t version)
{
    return item_actualst::read_file(f, version) && f.read_int16(mat_type) && f.read_int32(mat_index) &&
           f.read_int16(maker_race) && f.read_int16(quality) && f.read_int32(skill_rating) && f.read_int32(maker) &&
           f.read_int32(masterpiece_event);
}

void item_constructedst::write_constructed(compressed_filest &f) const
{
    // The improvements come after the crafted part, each led by its type in 32 bits. The reader
    // needs that type to create the right improvement class, much as with items themselves.
    write_crafted(f);
    f.write_int32((int32_t)improvements.size());
    for (const itemimprovementst *i : improvements) {
        f.write_int32(i->get_type());
        i->write_file(f);
    }
}

// Every made kind passes through here before its own fields. Since the improvements are in place
// by the time it returns, an instrument can be matched to a definition by its pieces.
bool item_constructedst::read_constructed(compressed_filest &f, int32_t version)
{
    int32_t count;
    if (!read_crafted(f, version) || !f.read_record_count(count, "Item improvement")) return false;
    for (int32_t n = 0; n < count; ++n) {
        itemimprovementst *improvement = load_improvement(f, version);
        // Improvements already read stay in the item's list, and whoever discards the item
        // disposes of them.
        if (!improvement) return false;
        improvements.push_back(improvement);
    }
    return true;
}

void item_critterst::write_critter(compressed_filest &f) const
{
    // Shared by vermin and pets. Vermin add nothing to it, while a pet's record goes on with its
    // owner and one more value.
    item_actualst::write_file(f);
    f.write_int16(race);
    f.write_int16(caste);
    f.write_int32(milk_timer);
    f.write_int32(critter_timer);
    name.write_file(f);
}

bool item_critterst::read_critter(compressed_filest &f, int32_t version)
{
    // The creature's name comes last in this part, so a pet's owner is read directly after it.
    return item_actualst::read_file(f, version) && f.read_int16(race) && f.read_int16(caste) &&
           f.read_int32(milk_timer) && f.read_int32(critter_timer) && name.read_file(f);
}

void item_liquipowderst::write_liquipowder(compressed_filest &f) const
{
    // Drinks, other liquids and powders share this part. Note the order: flags and dimension come
    // before the material, the reverse of bars, globs and cloth-like kinds that put a dimension at
    // the end.
    item_actualst::write_file(f);
    f.write_int32(liquid_flags);
    f.write_int32(dimension);
    records_write_material(f, mat_type, mat_index);
}

bool item_liquipowderst::read_liquipowder(compressed_filest &f, int32_t version)
{
    return item_actualst::read_file(f, version) && f.read_int32(liquid_flags) && f.read_int32(dimension) &&
           records_read_material(f, mat_type, mat_index);
}

void item_body_componentst::write_body(compressed_filest &f) const
{
    // Corpses and corpse pieces both use this record and add nothing. Its order does not follow
    // any grouping of the names: the numbered vectors are spread over several runs with fixed
    // arrays between them, so a field must be moved here and in read_body together.
    item_actualst::write_file(f);
    f.write_int16(race);
    f.write_int16(caste);
    f.write_int16(normal_race);
    f.write_int16(normal_caste);
    f.write_byte((uint8_t)sex);
    f.write_int32(hist_figure_id);
    f.write_int32(unit_id);
    f.write_int32(rot_timer);
    f.write_byte(custom_body ? 1 : 0);
    f.write_int32((int32_t)wounds.size());
    // The count goes ahead of the wounds so that the reader knows how many to build. next_wound_id
    // is saved as well, so numbering goes on where it stopped.
    for (const unit_woundst *w : wounds) write_unit_wound(f, *w);
    f.write_int32(next_wound_id);
    records_write_array(f, body_ids);
    // The loop runs over pointers to the members and writes them in the order listed. The braces
    // are therefore part of the save format, and sorting the names would break it.
    for (const auto *v : {&part_status, &body_vector_2, &modifier_percent}) f.write_int_vector(*v);
    // Value and loss alternate: value 0, loss 0, value 1, loss 1, up to index 5, twelve numbers in
    // all. They are not two arrays one after the other.
    for (int i = 0; i < 6; ++i) {
        f.write_int32(attribute_value[i]);
        f.write_int32(attribute_loss[i]);
    }
    records_write_array(f, size_info);
    for (const auto *v : {&part_size, &body_vector_10, &appearance_values}) f.write_int_vector(*v);
    records_write_array(f, body_block);
    for (const auto *v : {&layer_status, &body_vector_5, &body_vector_6, &body_vector_7, &body_vector_8})
        f.write_int_vector(*v);
    f.write_int_vector(body_vector_12);
    f.write_short_vector(body_vector_13);
    for (const auto *v : {&body_vector_14, &body_vector_15, &body_vector_16}) f.write_int_vector(*v);
    f.write_int32(body_value_a);
    f.write_uint32(corpse_flags);
    records_write_array(f, material_amount);
    f.write_int32(stored_energy);
    records_write_material(f, main_mat_type, main_mat_index);
    records_write_material(f, bone_mat_type, bone_mat_index);
    f.write_int32(orig_hist_figure_id);
    f.write_int32(body_value_b);
    f.write_int32(body_value_c);
}

// Reads the groups in exactly the order write_body sets them down. Almost all the fields are plain
// numbers or vectors of them, so one read too many or too few would not be noticed at that point
// but would fill later fields with the wrong values.
bool item_body_componentst::read_body(compressed_filest &f, int32_t version)
{
    int32_t count;
    if (!item_actualst::read_file(f, version) || !f.read_int16(race) || !f.read_int16(caste) ||
        !f.read_int16(normal_race) || !f.read_int16(normal_caste) || !f.read_byte(sex) ||
        !f.read_int32(hist_figure_id) || !f.read_int32(unit_id) || !f.read_int32(rot_timer) ||
        !f.read_bool(custom_body) || !f.read_record_count(count, "Body wound"))
        return false;
    // Wounds the body already has are deleted first, so reading into a used object gives the saved
    // wounds and not both sets.
    for (unit_woundst *w : wounds) delete w;
    wounds.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto *w = new unit_woundst();
        wounds.push_back(w);
        if (!read_unit_wound(f, *w)) return false;
    }
    if (!f.read_int32(next_wound_id) || !records_read_array(f, body_ids)) return false;
    // The list of members must match the one in write_body name for name, as the vectors have no
    // labels in the save.
    for (auto *v : {&part_status, &body_vector_2, &modifier_percent})
        if (!f.read_int_vector(*v)) return false;
    // Reads the same alternating pairs, value before loss, as write_body lays them down.
    for (int i = 0; i < 6; ++i)
        if (!f.read_int32(attribute_value[i]) || !f.read_int32(attribute_loss[i])) return false;
    if (!records_read_array(f, size_info)) return false;
    for (auto *v : {&part_size, &body_vector_10, &appearance_values})
        if (!f.read_int_vector(*v)) return false;
    if (!records_read_array(f, body_block)) return false;
    for (auto *v : {&layer_status, &body_vector_5, &body_vector_6, &body_vector_7, &body_vector_8})
        if (!f.read_int_vector(*v)) return false;
    if (!f.read_int_vector(body_vector_12) || !f.read_short_vector(body_vector_13)) return false;
    for (auto *v : {&body_vector_14, &body_vector_15, &body_vector_16})
        if (!f.read_int_vector(*v)) return false;
    return f.read_int32(body_value_a) && f.read_int32(corpse_flags) && records_read_array(f, material_amount) &&
           f.read_int32(stored_energy) && records_read_material(f, main_mat_type, main_mat_index) &&
           records_read_material(f, bone_mat_type, bone_mat_index) && f.read_int32(orig_hist_figure_id) &&
           f.read_int32(body_value_b) && f.read_int32(body_value_c);
}

// ---- the kinds ----

// A kind whose record is its base's, then the listed fields.
#define DV_RECORD(...) DV_RECORD_(__VA_ARGS__)
// The second step exists because ACTUAL and MADE each expand to two arguments, the writing and the
// reading of the base. DV_RECORD takes four arguments, they expand on the way through, and this
// macro receives five. Several fields go in one pair of parentheses so that their commas do not
// split them: written ones are joined by the comma operator, read ones by &&. A kind without
// fields passes (void)0 and true.
#define DV_RECORD_(cls, write_base, read_base, write_fields, read_fields)      \
    void cls::write_file(compressed_filest &f) const                           \
    {                                                                          \
        write_base;                                                            \
        write_fields;                                                          \
    }                                                                          \
    bool cls::read_file(compressed_filest &f, int32_t version)                 \
    {                                                                          \
        return read_base && read_fields;                                       \
    }

// Expands to two macro arguments, so it works in DV_RECORD but not where a single expression is
// wanted.
#define ACTUAL item_actualst::write_file(f), item_actualst::read_file(f, version)
// The same pair for made kinds, going through the crafted part and the improvements.
#define MADE write_constructed(f), read_constructed(f, version)
// These shorthands rely on the file being called `f` in the function where they stand, and MAT and
// RMAT also on the members mat_type and mat_index. They are undefined at the end so that such
// short names do not reach other code.
#define W16(x) f.write_int16(x)
#define W32(x) f.write_int32(x)
// In a field list this counts as one expression, so (MAT, W32(shape)) writes the material and then
// the shape.
#define MAT records_write_material(f, mat_type, mat_index)
#define RMAT records_read_material(f, mat_type, mat_index)
// The reading forms yield a bool, which lets a kind's fields be joined with && and stop at the
// first failure.
#define R16(x) f.read_int16(x)
#define R32(x) f.read_int32(x)

// Each line defines both write_file and read_file for one kind. This one writes the ordinary item
// record and then the material, and reads them back in that order. To add a field to a kind,
// append it to both lists of its line; saves made before that lack it, so the reading side also
// needs a version test, as the powder's colour record has.
DV_RECORD(item_blocksst, ACTUAL, MAT, RMAT)
DV_RECORD(item_roughst, ACTUAL, MAT, RMAT)
DV_RECORD(item_boulderst, ACTUAL, MAT, RMAT)
DV_RECORD(item_woodst, ACTUAL, MAT, RMAT)
DV_RECORD(item_branchst, ACTUAL, MAT, RMAT)
DV_RECORD(item_smallgemst, ACTUAL, (MAT, W32(shape)), (RMAT && R32(shape)))
DV_RECORD(item_meatst, ACTUAL, (MAT, W32(rot_timer)), (RMAT && R32(rot_timer)))
DV_RECORD(item_plantst, ACTUAL, (MAT, W32(rot_timer)), (RMAT && R32(rot_timer)))
DV_RECORD(item_cheesest, ACTUAL, (MAT, W32(rot_timer)), (RMAT && R32(rot_timer)))
DV_RECORD(item_ballistaarrowheadst, ACTUAL, (MAT, W32(edge)), (RMAT && R32(edge)))
DV_RECORD(item_seedsst, ACTUAL, (MAT, W32(seed_value_a), W32(seed_value_b)),
          (RMAT && R32(seed_value_a) && R32(seed_value_b)))
DV_RECORD(item_rockst, ACTUAL, (MAT, W32(edge), W32(rock_flags)), (RMAT && R32(edge) && R32(rock_flags)))
DV_RECORD(item_barst, ACTUAL, (W16(subtype), MAT, W32(dimension)), (R16(subtype) && RMAT && R32(dimension)))
DV_RECORD(item_plant_growthst, ACTUAL, (W16(subtype), MAT, W32(rot_timer), W32(growth_print)),
          (R16(subtype) && RMAT && R32(rot_timer) && R32(growth_print)))
DV_RECORD(item_remainsst, ACTUAL, (W16(race), W16(caste), W32(rot_timer)), (R16(race) && R16(caste) && R32(rot_timer)))
DV_RECORD(item_fishst, ACTUAL, (W16(race), W16(caste), W32(rot_timer)), (R16(race) && R16(caste) && R32(rot_timer)))
DV_RECORD(item_fish_rawst, ACTUAL, (W16(race), W16(caste), W32(rot_timer)),
          (R16(race) && R16(caste) && R32(rot_timer)))
DV_RECORD(item_verminst, write_critter(f), read_critter(f, version), (void)0, true)
DV_RECORD(item_petst, write_critter(f), read_critter(f, version), (W32(pet_owner), W32(pet_extra)),
          (R32(pet_owner) && R32(pet_extra)))
DV_RECORD(item_globst, ACTUAL, (MAT, W32(rot_timer), W32(glob_flags), W32(dimension)),
          (RMAT && R32(rot_timer) && R32(glob_flags) && R32(dimension)))
DV_RECORD(item_drinkst, write_liquipowder(f), read_liquipowder(f, version), (void)0, true)
DV_RECORD(item_liquid_miscst, write_liquipowder(f), read_liquipowder(f, version), W32(liquid_flags2),
          R32(liquid_flags2))
DV_RECORD(item_powder_miscst, write_liquipowder(f), read_liquipowder(f, version),
          write_dye_color_record(f, dye_colors),
          (version < VERSION_POWDER_DYE_COLORS || read_dye_color_record(f, dye_colors)))
DV_RECORD(item_corpsest, write_body(f), read_body(f, version), (void)0, true)
DV_RECORD(item_corpsepiecest, write_body(f), read_body(f, version), (void)0, true)

void item_skin_tannedst::write_file(compressed_filest &f) const
{
    // Written out by hand because the reading side must leave early for older saves, which the
    // macro's single expression would make hard to follow.
    item_actualst::write_file(f);
    MAT;
    W32(reserved);
    write_dye_block_head(f, dye);
    write_dye_color_record(f, dye.dye_colors);
    W32(dye_masterpiece_event);
}

bool item_skin_tannedst::read_file(compressed_filest &f, int32_t version)
{
    if (!item_actualst::read_file(f, version) || !RMAT || !R32(reserved)) return false;
    // Older records end after `reserved`, so the dye keeps the values the new item was made with.
    // Reading on would take the bytes of whatever comes next in the save for dye.
    if (version < VERSION_SKIN_DYE) return true;
    return read_dye_block_head(f, dye) && read_dye_color_record(f, dye.dye_colors) && R32(dye_masterpiece_event);
}

void item_threadst::write_file(compressed_filest &f) const
{
    // The colour record sits between the dye head and the masterpiece event, which is why the head
    // has a function of its own: the reader can then leave out the middle for older saves.
    item_actualst::write_file(f);
    MAT;
    write_dye_block_head(f, dye);
    write_dye_color_record(f, dye.dye_colors);
    W32(dye_masterpiece_event);
    f.write_byte(thick_web ? 1 : 0);
    W32(dimension);
}

bool item_threadst::read_file(compressed_filest &f, int32_t version)
{
    if (!item_actualst::read_file(f, version) || !RMAT || !read_dye_block_head(f, dye)) return false;
    // The head is in every version but the colours are not. For an older save the test is false
    // before the read is tried, and the masterpiece event follows the head directly.
    if (version >= VERSION_THREAD_DYE_COLORS && !read_dye_color_record(f, dye.dye_colors)) return false;
    uint8_t web;
    if (!R32(dye_masterpiece_event)) return false;
    // The web mark takes one byte, and any value other than 0 counts as set.
    if (f.read_byte(web)) thick_web = web != 0;
    return R32(dimension);
}

void item_eggst::write_file(compressed_filest &f) const
{
    // Two sets of genes, caste and figure follow one another in the same form. The genes may be
    // missing on either side, so each set has its own presence byte, while caste and figure are
    // written every time.
    item_actualst::write_file(f);
    W16(race);
    W16(caste);
    W32(rot_timer);
    f.write_short_vector(egg_mat_types);
    f.write_int_vector(egg_mat_indices);
    W32(egg_flags);
    W32(egg_value_a);
    records_write_array(f, parent_values);
    f.write_presence(genes_a);
    if (genes_a) f.write_byte_vector(*genes_a);
    W16(caste_a);
    W32(figure_a);
    f.write_presence(genes_b);
    if (genes_b) f.write_byte_vector(*genes_b);
    W16(caste_b);
    W32(figure_b);
    records_write_array(f, egg_values);
    W16(hatchling_origin.a);
    W16(hatchling_origin.b);
    W16(hatchling_origin.c);
    W32(hatchling_origin.d);
    W32(hatchling_origin.e);
    W32(hatchling_origin.f);
    W16(hatchling_origin.g);
    W32(mother_id);
}

// Mirrors write_file step by step. Gene lists are created just when their presence byte is set, so
// a null pointer goes on meaning that none were saved.
bool item_eggst::read_file(compressed_filest &f, int32_t version)
{
    if (!item_actualst::read_file(f, version) || !R16(race) || !R16(caste) || !R32(rot_timer) ||
        !f.read_short_vector(egg_mat_types) || !f.read_int_vector(egg_mat_indices) || !R32(egg_flags) ||
        !R32(egg_value_a) || !records_read_array(f, parent_values))
        return false;
    if (f.read_presence()) {
        genes_a = new std::vector<uint8_t>();
        if (!f.read_byte_vector(*genes_a)) return false;
    }
    // The failure state is checked here because a failed presence read looks like absent genes,
    // and the caste would then be read from the wrong place.
    if (f.failed() || !R16(caste_a) || !R32(figure_a)) return false;
    if (f.read_presence()) {
        genes_b = new std::vector<uint8_t>();
        if (!f.read_byte_vector(*genes_b)) return false;
    }
    return !f.failed() && R16(caste_b) && R32(figure_b) && records_read_array(f, egg_values) &&
           R16(hatchling_origin.a) && R16(hatchling_origin.b) && R16(hatchling_origin.c) && R32(hatchling_origin.d) &&
           R32(hatchling_origin.e) && R32(hatchling_origin.f) && R16(hatchling_origin.g) && R32(mother_id);
}

void item_foodst::write_file(compressed_filest &f) const
{
    // Food stands on the crafted part and not on the constructed one, so its record has no
    // improvements. The ingredients take the place they would have, after the recipe and two
    // values, and the rot timer comes behind them.
    write_crafted(f);
    records_write_subtype(f, food_def);
    W32(food_value_a);
    W16(food_value_b);
    W32((int32_t)ingredients.size());
    for (const item_food_ingredientst *i : ingredients) {
        // Ingredients are plain data with no read or write of their own, so this list of fields
        // and the one in read_file define their layout between them.
        W16(i->ingredient_index);
        W16(i->item_type);
        W16(i->item_subtype);
        records_write_material(f, i->mat_type, i->mat_index);
        W32(i->maker);
        W16(i->quality);
        W32(i->skill_rating);
        W32(i->ingredient_extra);
    }
    W32(rot_timer);
}

bool item_foodst::read_file(compressed_filest &f, int32_t version)
{
    int32_t count;
    int16_t number = -1;
    bool found = false;
    // The recipe number comes before the ingredient count, but a substitute recipe can be chosen
    // only once the count is known. That is why the number is read here on its own and its result
    // dealt with further down.
    if (!read_crafted(f, version) || !records_read_subtype_number(f, food_def, ITEM_TYPE_FOOD, number, found) ||
        !R32(food_value_a) || !R16(food_value_b) || !f.read_record_count(count, "Food ingredient"))
        return false;
    if (!found) {
        // A meal whose recipe is gone takes the first of as many ingredients.
        errorlog_write_string("Error loading food with def id " + std::to_string(number) +
                              ", setting to whatever has the right size");
        if (const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(ITEM_TYPE_FOOD))
            for (itemdefst *candidate : *list) {
                const auto *food = dynamic_cast<const itemdef_foodst *>(candidate);
                // For a meal saved with 3 ingredients, the first recipe of level 3 is taken. The
                // search stops there, so the order of the loaded definitions decides among equals.
                if (food && food->level == count) {
                    food_def = candidate;
                    break;
                }
            }
        // food_def is still null here if no recipe fits, since reading an unknown number sets it
        // so. The first recipe of all then serves, whatever its size, and without any recipe the
        // meal cannot be loaded.
        if (!food_def && !records_first_subtype(f, food_def, ITEM_TYPE_FOOD, number)) return false;
    }
    // All saved ingredients are read even if the recipe was replaced, because the record holds
    // that many in either case and the rot timer stands after them.
    for (int32_t n = 0; n < count; ++n) {
        auto *i = new item_food_ingredientst();
        ingredients.push_back(i);
        if (!R16(i->ingredient_index) || !R16(i->item_type) || !R16(i->item_subtype) ||
            !records_read_material(f, i->mat_type, i->mat_index) || !R32(i->maker) || !R16(i->quality) ||
            !R32(i->skill_rating) || !R32(i->ingredient_extra))
            return false;
    }
    return R32(rot_timer);
}

// Made kinds: the constructed record, then their own fields.
#define DV_PLAIN_MADE_RECORD(cls) DV_RECORD(cls, MADE, (void)0, true)
// For these kinds the constructed record is the whole record: the writer adds nothing and the
// reader's second half is simply true. A kind that gains a saved field has to leave this list and
// get a DV_RECORD line of its own, as the gloves and weapons below have.
DV_PLAIN_MADE_RECORD(item_doorst)
DV_PLAIN_MADE_RECORD(item_floodgatest)
DV_PLAIN_MADE_RECORD(item_bedst)
DV_PLAIN_MADE_RECORD(item_chairst)
DV_PLAIN_MADE_RECORD(item_chainst)
DV_PLAIN_MADE_RECORD(item_flaskst)
DV_PLAIN_MADE_RECORD(item_gobletst)
DV_PLAIN_MADE_RECORD(item_windowst)
DV_PLAIN_MADE_RECORD(item_cagest)
DV_PLAIN_MADE_RECORD(item_bucketst)
DV_PLAIN_MADE_RECORD(item_animaltrapst)
DV_PLAIN_MADE_RECORD(item_tablest)
DV_PLAIN_MADE_RECORD(item_coffinst)
DV_PLAIN_MADE_RECORD(item_armorstandst)
DV_PLAIN_MADE_RECORD(item_weaponrackst)
DV_PLAIN_MADE_RECORD(item_amuletst)
DV_PLAIN_MADE_RECORD(item_scepterst)
DV_PLAIN_MADE_RECORD(item_crownst)
DV_PLAIN_MADE_RECORD(item_ringst)
DV_PLAIN_MADE_RECORD(item_earringst)
DV_PLAIN_MADE_RECORD(item_braceletst)
DV_PLAIN_MADE_RECORD(item_anvilst)
DV_PLAIN_MADE_RECORD(item_backpackst)
DV_PLAIN_MADE_RECORD(item_quiverst)
DV_PLAIN_MADE_RECORD(item_catapultpartsst)
DV_PLAIN_MADE_RECORD(item_ballistapartsst)
DV_PLAIN_MADE_RECORD(item_trappartsst)
DV_PLAIN_MADE_RECORD(item_pipe_sectionst)
DV_PLAIN_MADE_RECORD(item_hatch_coverst)
DV_PLAIN_MADE_RECORD(item_gratest)
DV_PLAIN_MADE_RECORD(item_quernst)
DV_PLAIN_MADE_RECORD(item_millstonest)
DV_PLAIN_MADE_RECORD(item_splintst)
DV_PLAIN_MADE_RECORD(item_crutchst)
DV_PLAIN_MADE_RECORD(item_traction_benchst)
DV_PLAIN_MADE_RECORD(item_bolt_thrower_partsst)
DV_PLAIN_MADE_RECORD(item_boxst)
DV_PLAIN_MADE_RECORD(item_bagst)
DV_PLAIN_MADE_RECORD(item_cabinetst)
#undef DV_PLAIN_MADE_RECORD

#define SUB records_write_subtype(f, subtype_def)
#define RSUB(TOKEN) records_read_subtype(f, subtype_def, ITEM_TYPE_##TOKEN)
DV_RECORD(item_instrumentst, MADE, SUB, records_read_instrument_def(f, subtype_def, *this))
DV_RECORD(item_toyst, MADE, SUB, RSUB(TOY))
DV_RECORD(item_armorst, MADE, SUB, RSUB(ARMOR))
DV_RECORD(item_shoesst, MADE, SUB, RSUB(SHOES))
DV_RECORD(item_helmst, MADE, SUB, RSUB(HELM))
DV_RECORD(item_pantsst, MADE, SUB, RSUB(PANTS))
DV_RECORD(item_shieldst, MADE, SUB, RSUB(SHIELD))
DV_RECORD(item_glovesst, MADE, (SUB, f.write_byte(handedness)), (RSUB(GLOVES) && f.read_byte(handedness)))
DV_RECORD(item_weaponst, MADE, (SUB, W32(edge)), (RSUB(WEAPON) && R32(edge)))
DV_RECORD(item_ammost, MADE, (SUB, W32(edge)), (RSUB(AMMO) && R32(edge)))
DV_RECORD(item_trapcompst, MADE, (SUB, W32(edge)), (RSUB(TRAPCOMP) && R32(edge)))
DV_RECORD(item_siegeammost, MADE, (SUB, W32(edge)), (RSUB(SIEGEAMMO) && R32(edge)))
DV_RECORD(item_toolst, MADE,
          (SUB, W32(edge), W32(stockpile.stockpile_id), W16(stockpile.stockpile_x), W16(stockpile.stockpile_y),
           W32(vehicle_id), W32(shape), W32(up_face)),
          (RSUB(TOOL) && R32(edge) && R32(stockpile.stockpile_id) && R16(stockpile.stockpile_x) &&
           R16(stockpile.stockpile_y) && R32(vehicle_id) && R32(shape) && R32(up_face)))
#undef SUB
#undef RSUB
DV_RECORD(item_binst, MADE, (W32(stockpile.stockpile_id), W16(stockpile.stockpile_x), W16(stockpile.stockpile_y)),
          (R32(stockpile.stockpile_id) && R16(stockpile.stockpile_x) && R16(stockpile.stockpile_y)))
DV_RECORD(item_barrelst, MADE, (W32(stockpile.stockpile_id), W16(stockpile.stockpile_x), W16(stockpile.stockpile_y)),
          (R32(stockpile.stockpile_id) && R16(stockpile.stockpile_x) && R16(stockpile.stockpile_y)))
DV_RECORD(item_gemst, MADE, W32(shape), R32(shape))
DV_RECORD(item_clothst, MADE, W32(dimension), R32(dimension))
DV_RECORD(item_sheetst, MADE, (W32(dimension), W32(sheet_flags)), (R32(dimension) && R32(sheet_flags)))
DV_RECORD(item_coinst, MADE, W16(coin_batch), R16(coin_batch))
DV_RECORD(item_totemst, MADE, (W16(totem_race), W16(totem_caste), W16(totem_part)),
          (R16(totem_race) && R16(totem_caste) && R16(totem_part)))

// The art image a statue or figurine shows.
#define IMAGE_W                                                                                              \
    (W32(image.image_id), W16(image.image_subid), W32(image.image_entity), W32(image.image_site),            \
     f.write_string(image.description))
#define IMAGE_R                                                                                              \
    (R32(image.image_id) && R16(image.image_subid) && R32(image.image_entity) && R32(image.image_site) &&    \
     f.read_string(image.description))
DV_RECORD(item_statuest, MADE, (IMAGE_W, W32(subject_a), W32(subject_b)), (IMAGE_R && R32(subject_a) && R32(subject_b)))
DV_RECORD(item_figurinest, MADE, IMAGE_W, IMAGE_R)
#undef IMAGE_W
#undef IMAGE_R
DV_RECORD(item_slabst, MADE, (f.write_string(slab_text), W32(slab_target), W16(engraving_type)),
          (f.read_string(slab_text) && R32(slab_target) && R16(engraving_type)))
DV_RECORD(item_bookst, MADE, f.write_string(title), f.read_string(title))
DV_RECORD(item_orthopedic_castst, MADE, (f.write_string(cast_word_a), f.write_string(cast_word_b)),
          (f.read_string(cast_word_a) && f.read_string(cast_word_b)))

#undef DV_RECORD
#undef DV_RECORD_
#undef ACTUAL
#undef MADE
#undef W16
#undef W32
#undef MAT
#undef RMAT
#undef R16
#undef R32
