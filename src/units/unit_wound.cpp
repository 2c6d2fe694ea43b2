// Wound records: construction, copying and clearing of wounds, their
// body-part entries and the syndrome effect blocks they carry, and the saved
// form of a wound. A wound owns everything it points to, so a copy never
// shares an entry or a block with its source.

#include "units/unit_wound.h"

#include <algorithm>
#include <bit>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "units/unit_records.h"

// Holds the working parts of a wound: neutral values and merging for attribute changes, deep
// copies, an emptiness test, and the stream form. Neutral means 100 for a percentage and 0 for an
// addition, and the emptiness test relies on the same values. A wound is written as a fixed head,
// an optional effect block and then its counted parts. The fields carry no tags, so each reader
// must follow its writer in order and width. Readers attach every allocation to its owner before
// filling it, so a failed read leaves a partial wound that its destructor can still free.
void attribute_modifier_blockst::reset()
{
    std::fill(std::begin(physical_percent), std::end(physical_percent), 100);
    std::fill(std::begin(physical_add), std::end(physical_add), 0);
    std::fill(std::begin(mental_percent), std::end(mental_percent), 100);
    std::fill(std::begin(mental_add), std::end(mental_add), 0);
}

// Percentages multiply and additions sum, so 150 combined with 50 gives 75, and a block fresh from
// reset changes nothing. The product is formed in 64 bits before the division, which drops the
// fraction each time: 33 with 50 gives 16.
void attribute_modifier_blockst::combine(const attribute_modifier_blockst &other)
{
    for (int32_t i = 0; i < 6; ++i) {
        physical_percent[i] = int32_t(int64_t(physical_percent[i]) * other.physical_percent[i] / 100);
        physical_add[i] += other.physical_add[i];
    }
    for (int32_t i = 0; i < 13; ++i) {
        mental_percent[i] = int32_t(int64_t(mental_percent[i]) * other.mental_percent[i] / 100);
        mental_add[i] += other.mental_add[i];
    }
}

// Either pointer may be null, which delete accepts. The facet values come from new[], so they need
// the array form.
unit_wound_effectsst::~unit_wound_effectsst()
{
    delete attribute_changes;
    delete[] facet_changes;
}

// Returns the block to its neutral state, in which is_empty is true. It frees the two optional
// blocks first, so on entry each pointer must be null or own its memory.
void unit_wound_effectsst::construct()
{
    delete attribute_changes;
    delete[] facet_changes;
    attribute_changes = nullptr;
    facet_changes = nullptr;
    sense_flags = added_tags1 = removed_tags1 = added_tags2 = removed_tags2 = 0;
    has_display_name = 0;
    name_singular.clear();
    name_plural.clear();
    name_adjective.clear();
    // The first byte of each tile is what is_empty looks at, so the 4 in the second byte does not
    // make a neutral block count as filled.
    const uint8_t tile[4] = {0, 4, 0, 0};
    std::copy(tile, tile + 4, display_tile);
    std::copy(tile, tile + 4, flash_tile);
    flash_period = flash_time = 0;
    speed_add = 0;
    speed_percent = 100;
    skill_roll_percent = 100;
    erratic_behavior = 0;
    interaction_effect_ids.clear();
    interaction_marks.clear();
    step_count = 0;
    transform_race = transform_caste = -1;
    body_modifier_values.clear();
    bp_modifier_values.clear();
}

// Makes this block equal to the source while keeping separate allocations for the two optional
// blocks.
void unit_wound_effectsst::copy_from(const unit_wound_effectsst &source)
{
    if (&source == this) return;
    sense_flags = source.sense_flags;
    added_tags1 = source.added_tags1;
    removed_tags1 = source.removed_tags1;
    added_tags2 = source.added_tags2;
    removed_tags2 = source.removed_tags2;
    has_display_name = source.has_display_name;
    name_singular = source.name_singular;
    name_plural = source.name_plural;
    name_adjective = source.name_adjective;
    std::copy(source.display_tile, source.display_tile + 4, display_tile);
    std::copy(source.flash_tile, source.flash_tile + 4, flash_tile);
    flash_period = source.flash_period;
    flash_time = source.flash_time;
    speed_add = source.speed_add;
    speed_percent = source.speed_percent;
    // An attribute block already here is reused, a missing one is allocated, and one the source
    // lacks is freed. Copying the pointer instead would make both destructors delete the same
    // memory.
    if (source.attribute_changes) {
        if (!attribute_changes) attribute_changes = new attribute_modifier_blockst();
        *attribute_changes = *source.attribute_changes;
    } else {
        delete attribute_changes;
        attribute_changes = nullptr;
    }
    if (source.facet_changes) {
        // The array has a fixed length shared by all effect blocks, so an existing one can be
        // overwritten without resizing.
        if (!facet_changes) facet_changes = new int16_t[WOUND_PERSONALITY_VALUES]();
        std::copy(source.facet_changes, source.facet_changes + WOUND_PERSONALITY_VALUES, facet_changes);
    } else {
        delete[] facet_changes;
        facet_changes = nullptr;
    }
    skill_roll_percent = source.skill_roll_percent;
    erratic_behavior = source.erratic_behavior;
    interaction_effect_ids = source.interaction_effect_ids;
    interaction_marks = source.interaction_marks;
    step_count = source.step_count;
    transform_race = source.transform_race;
    transform_caste = source.transform_caste;
    body_modifier_values = source.body_modifier_values;
    bp_modifier_values = source.bp_modifier_values;
}

// Tells whether the block still does anything, going by values and not by which optional blocks
// are allocated.
bool unit_wound_effectsst::is_empty() const
{
    if (sense_flags || added_tags1 || removed_tags1 || added_tags2 || removed_tags2 || has_display_name)
        return false;
    if (display_tile[0] || flash_tile[0] || flash_period || flash_time || speed_add || speed_percent != 100)
        return false;
    // An allocated block whose percentages are all 100 and additions all 0 counts as empty, just
    // like a null pointer.
    if (attribute_changes) {
        for (int32_t v : attribute_changes->physical_percent)
            if (v != 100) return false;
        for (int32_t v : attribute_changes->mental_percent)
            if (v != 100) return false;
        for (int32_t v : attribute_changes->physical_add)
            if (v) return false;
        for (int32_t v : attribute_changes->mental_add)
            if (v) return false;
    }
    if (facet_changes)
        for (int32_t i = 0; i < WOUND_PERSONALITY_VALUES; ++i)
            if (facet_changes[i]) return false;
    if (skill_roll_percent != 100 || erratic_behavior) return false;
    // An interaction mark counts as content while it equals the current step_count. Marks 3 and 7
    // keep the block filled at step 7, but at step 8 neither does.
    for (int32_t stamp : interaction_marks)
        if (stamp == step_count) return false;
    return transform_race == -1 && body_modifier_values.empty() && bp_modifier_values.empty();
}

void unit_wound_partst::copy_from(const unit_wound_partst &source)
{
    if (&source != this) *this = source;
}

void delete_wound_part(unit_wound_partst *entry) { delete entry; }

unit_woundst::~unit_woundst() { clear(); }

// Frees the parts and the effect block but leaves the id, flags and other plain values alone.
// Popping each entry and nulling effects leaves no stale pointer, so clearing twice, or clearing
// before destruction, is harmless.
void unit_woundst::clear()
{
    while (!parts.empty()) {
        delete_wound_part(parts.back());
        parts.pop_back();
    }
    delete effects;
    effects = nullptr;
}

// Replaces everything this wound held with a deep copy of the source. The source's part pointers
// must not be null, since each is dereferenced.
void unit_woundst::copy_from(const unit_woundst &source)
{
    // Without this test, clear would destroy the source's own parts and effects before they could
    // be copied.
    if (&source == this) return;
    clear();
    // Resizing first gives null slots that are filled by index, so the parts keep the source's
    // order even though the loop runs backwards.
    parts.resize(source.parts.size());
    for (size_t i = parts.size(); i-- > 0;) {
        parts[i] = new unit_wound_partst();
        parts[i]->copy_from(*source.parts[i]);
    }
    id = source.id;
    age = source.age;
    attacker_unit_id = source.attacker_unit_id;
    attacker_figure_id = source.attacker_figure_id;
    flags = source.flags;
    syndrome_id = source.syndrome_id;
    pain = source.pain;
    nausea = source.nausea;
    dizziness = source.dizziness;
    paralysis = source.paralysis;
    numbness = source.numbness;
    fever = source.fever;
    paralysis_gate = source.paralysis_gate;
    numbness_gate = source.numbness_gate;
    // No else branch is needed, because clear has already left effects null.
    if (source.effects) {
        effects = new unit_wound_effectsst();
        effects->copy_from(*source.effects);
    }
}

// ---- saved form ----

namespace {

// The order and width of these calls are the saved layout of a part. A field added, moved or
// widened here needs the same change in read_wound_part, or every later value on the stream is
// misread.
void write_wound_part(compressed_filest &f, const unit_wound_partst &p)
{
    f.write_int32(p.global_layer_id);
    f.write_int32(p.body_part);
    f.write_int32(p.layer);
    f.write_int32(p.contact_area);
    f.write_int16(p.contact_percent);
    f.write_int32(p.strain);
    f.write_short_vector(p.effect_percents);
    f.write_short_vector(p.effect_max_percents);
    f.write_short_vector(p.effect_kinds);
    f.write_int16(p.contact_roll);
    f.write_int32(p.bleeding);
    f.write_uint32(p.flags1);
    f.write_uint32(p.flags2);
    for (int32_t v : {p.pain, p.nausea, p.dizziness, p.paralysis, p.numbness, p.swelling, p.impairment,
                      p.paralysis_gate, p.numbness_gate, p.impairment_gate})
        f.write_int32(v);
    f.write_int16(p.penetration_percent);
    f.write_int16(p.max_penetration_percent);
    f.write_int32(p.fragment_layer_id);
    f.write_int32(p.amount_taken);
    f.write_int_vector(p.effect_levels);
    for (int32_t v : {p.impaired_area, p.motor_severity, p.sensory_severity, p.function_severity}) f.write_int32(v);
}

// Mirrors write_wound_part and stops at the first failed read, leaving the entry partly filled.
// The entry stays with the caller in either case.
bool read_wound_part(compressed_filest &f, unit_wound_partst &p)
{
    if (!f.read_int32(p.global_layer_id) || !f.read_int32(p.body_part) || !f.read_int32(p.layer) ||
        !f.read_int32(p.contact_area) || !f.read_int16(p.contact_percent) || !f.read_int32(p.strain) ||
        !f.read_short_vector(p.effect_percents) || !f.read_short_vector(p.effect_max_percents) ||
        !f.read_short_vector(p.effect_kinds) || !f.read_int16(p.contact_roll) || !f.read_int32(p.bleeding) ||
        !f.read_int32(p.flags1) || !f.read_int32(p.flags2))
        return false;
    // The list holds addresses so that the loop stores into the fields themselves. Its order must
    // match the list of values in the writer.
    for (int32_t *v : {&p.pain, &p.nausea, &p.dizziness, &p.paralysis, &p.numbness, &p.swelling,
                       &p.impairment, &p.paralysis_gate, &p.numbness_gate, &p.impairment_gate})
        if (!f.read_int32(*v)) return false;
    if (!f.read_int16(p.penetration_percent) || !f.read_int16(p.max_penetration_percent) || !f.read_int32(p.fragment_layer_id) ||
        !f.read_int32(p.amount_taken) || !f.read_int_vector(p.effect_levels))
        return false;
    for (int32_t *v : {&p.impaired_area, &p.motor_severity, &p.sensory_severity, &p.function_severity})
        if (!f.read_int32(*v)) return false;
    return true;
}

// Each optional block is preceded by a presence mark, which tells the reader whether to allocate
// it and expect its values.
void write_effect_block(compressed_filest &f, const unit_wound_effectsst &e)
{
    for (uint32_t v : {e.sense_flags, e.added_tags1, e.removed_tags1, e.added_tags2, e.removed_tags2})
        f.write_uint32(v);
    f.write_byte(e.has_display_name);
    f.write_string(e.name_singular);
    f.write_string(e.name_plural);
    f.write_string(e.name_adjective);
    f.write_data(e.display_tile, 4);
    f.write_data(e.flash_tile, 4);
    for (int32_t v : {e.flash_period, e.flash_time, e.speed_add, e.speed_percent}) f.write_int32(v);
    // Each attribute's percentage with its addition, the six physical first.
    f.write_presence(e.attribute_changes);
    if (e.attribute_changes) {
        const attribute_modifier_blockst &a = *e.attribute_changes;
        // The comma keeps each percentage and its addition in one loop body. Together the two
        // loops write 38 values: 6 pairs, then 13 pairs.
        for (int32_t i = 0; i < 6; ++i) f.write_int32(a.physical_percent[i]), f.write_int32(a.physical_add[i]);
        for (int32_t i = 0; i < 13; ++i) f.write_int32(a.mental_percent[i]), f.write_int32(a.mental_add[i]);
    }
    f.write_presence(e.facet_changes);
    // No count is written, so the reader depends on WOUND_PERSONALITY_VALUES being the same as
    // when the data was saved.
    if (e.facet_changes)
        for (int32_t i = 0; i < WOUND_PERSONALITY_VALUES; ++i) f.write_int16(e.facet_changes[i]);
    f.write_int32(e.skill_roll_percent);
    f.write_int32(e.erratic_behavior);
    f.write_int_vector(e.interaction_effect_ids);
    f.write_int_vector(e.interaction_marks);
    for (int32_t v : {e.step_count, e.transform_race, e.transform_caste}) f.write_int32(v);
    f.write_int_vector(e.body_modifier_values);
    f.write_int_vector(e.bp_modifier_values);
}

// Allocates the optional blocks without freeing earlier ones, so the block passed in must not hold
// any; read_unit_wound passes one it has just made. On failure whatever was allocated still
// belongs to that block and goes with it.
bool read_effect_block(compressed_filest &f, unit_wound_effectsst &e)
{
    for (uint32_t *v : {&e.sense_flags, &e.added_tags1, &e.removed_tags1, &e.added_tags2, &e.removed_tags2})
        if (!f.read_int32(*v)) return false;
    if (!f.read_byte(e.has_display_name) || !f.read_string(e.name_singular) || !f.read_string(e.name_plural) ||
        !f.read_string(e.name_adjective) || !f.read_data(e.display_tile, 4) || !f.read_data(e.flash_tile, 4))
        return false;
    for (int32_t *v : {&e.flash_period, &e.flash_time, &e.speed_add, &e.speed_percent})
        if (!f.read_int32(*v)) return false;
    if (f.read_presence()) {
        e.attribute_changes = new attribute_modifier_blockst();
        attribute_modifier_blockst &a = *e.attribute_changes;
        for (int32_t i = 0; i < 6; ++i)
            if (!f.read_int32(a.physical_percent[i]) || !f.read_int32(a.physical_add[i])) return false;
        for (int32_t i = 0; i < 13; ++i)
            if (!f.read_int32(a.mental_percent[i]) || !f.read_int32(a.mental_add[i])) return false;
    }
    // A false result from read_presence may mean an absent block or a failed read. This check
    // separates the two before reading goes on.
    if (f.failed()) return false;
    if (f.read_presence()) {
        // The array is attached to the block before its values arrive, so an early return does not
        // leak it.
        e.facet_changes = new int16_t[WOUND_PERSONALITY_VALUES]();
        for (int32_t i = 0; i < WOUND_PERSONALITY_VALUES; ++i)
            if (!f.read_int16(e.facet_changes[i])) return false;
    }
    if (f.failed()) return false;
    if (!f.read_int32(e.skill_roll_percent) || !f.read_int32(e.erratic_behavior) ||
        !f.read_int_vector(e.interaction_effect_ids) || !f.read_int_vector(e.interaction_marks))
        return false;
    // The two lists must have the same length. Three ids with two marks, for instance, are
    // rejected as damaged data, and reading ends there.
    if (e.interaction_effect_ids.size() != e.interaction_marks.size())
        return f.fail_damaged("Wound interaction lists of unequal length");
    for (int32_t *v : {&e.step_count, &e.transform_race, &e.transform_caste})
        if (!f.read_int32(*v)) return false;
    return f.read_int_vector(e.body_modifier_values) && f.read_int_vector(e.bp_modifier_values);
}

}  // namespace

// The wound's id, age, attacker, flags, syndrome, the six effect values
// and the two gates.
constexpr size_t WOUND_HEAD_VALUES = 14;

// Writes the head, a presence mark with the optional effect block, then the part count and the
// parts. The entries in w.parts must not be null.
void write_unit_wound(compressed_filest &f, const unit_woundst &w)
{
    // The parts come last on the stream, after the effect block.
    // The fourteen leading values in one copy, little-endian as the stream
    // writes each: a unit carries many wounds and the calls add up.
    const int32_t head[WOUND_HEAD_VALUES] = {w.id, w.age, w.attacker_unit_id, w.attacker_figure_id, int32_t(w.flags),
                                             w.syndrome_id, w.pain, w.nausea, w.dizziness, w.paralysis, w.numbness,
                                             w.fever, w.paralysis_gate, w.numbness_gate};
    // On a little-endian machine the array's memory already has the stream's byte order and goes
    // out as it is, 14 * 4 = 56 bytes. Other machines build the same 56 bytes by hand, so both
    // produce identical data.
    if constexpr (std::endian::native == std::endian::little) {
        f.write_data(head, int32_t(sizeof head));
    } else {
        uint8_t bytes[WOUND_HEAD_VALUES * 4];
        // The lowest byte goes first: 258 becomes 2, 1, 0, 0. The cast to unsigned makes the
        // shifts work on the plain bit pattern of a negative value.
        for (size_t i = 0; i < WOUND_HEAD_VALUES; ++i)
            for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = uint8_t(uint32_t(head[i]) >> (8 * b));
        f.write_data(bytes, int32_t(sizeof bytes));
    }
    f.write_presence(w.effects);
    if (w.effects) write_effect_block(f, *w.effects);
    // The count comes before the parts because the reader has no other sign of where they end.
    f.write_int32((int32_t)w.parts.size());
    for (const unit_wound_partst *p : w.parts) write_wound_part(f, *p);
}

// Fills a wound that must start without parts or effects, since parts are appended and the effects
// pointer is overwritten without a delete. A false result can leave it partly filled, but it owns
// all that was allocated.
bool read_unit_wound(compressed_filest &f, unit_woundst &w)
{
    uint8_t bytes[WOUND_HEAD_VALUES * 4];
    // The head is read whole before any field is set, so a failure here leaves the wound
    // unchanged.
    if (!f.read_data(bytes, int32_t(sizeof bytes))) return false;
    int32_t head[WOUND_HEAD_VALUES];
    for (size_t i = 0; i < WOUND_HEAD_VALUES; ++i) {
        const uint8_t *b = bytes + i * 4;
        // Building the value from bytes gives the same result on any machine: 44, 1, 0, 0 becomes
        // 300, and four bytes of 255 become -1. Each byte is widened to unsigned first, so
        // shifting the top one by 24 cannot overflow a signed int.
        head[i] = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    // The index of each field is its place in the writer's head array, so the two lists must
    // change together, along with WOUND_HEAD_VALUES.
    w.id = head[0];
    w.age = head[1];
    w.attacker_unit_id = head[2];
    w.attacker_figure_id = head[3];
    w.flags = uint32_t(head[4]);
    w.syndrome_id = head[5];
    w.pain = head[6];
    w.nausea = head[7];
    w.dizziness = head[8];
    w.paralysis = head[9];
    w.numbness = head[10];
    w.fever = head[11];
    w.paralysis_gate = head[12];
    w.numbness_gate = head[13];
    if (f.read_presence()) {
        // The wound takes ownership before the block is read, so a failure inside
        // read_effect_block leaves nothing unowned.
        w.effects = new unit_wound_effectsst();
        if (!read_effect_block(f, *w.effects)) return false;
    }
    int32_t count;
    // The failed test comes first because an unreadable presence mark would otherwise pass for a
    // wound without effects. The count is used after a successful read alone, as it has no
    // starting value.
    if (f.failed() || !f.read_record_count(count, "Wound part")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *p = new unit_wound_partst();
        // The part joins the wound before it is read, so that clear can free it if the read fails
        // halfway.
        w.parts.push_back(p);
        if (!read_wound_part(f, *p)) return false;
    }
    return true;
}
