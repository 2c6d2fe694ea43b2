#include "history/art_forms.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "core/compressed_file.h"
#include "history/dance_form_text.h"
#include "history/musical_form_text.h"
#include "history/poetic_form.h"
#include "world/next_ids.h"
#include "world/world.h"

art_form_contextst::art_form_contextst()
{
    std::fill(std::begin(sphere_allowed), std::end(sphere_allowed), true);
    std::fill(std::begin(subject_allowed), std::end(subject_allowed), true);
    std::fill(std::begin(purpose_allowed), std::end(purpose_allowed), true);
    std::fill(std::begin(mood_allowed), std::end(mood_allowed), true);
}

poetic_formst::~poetic_formst()
{
    clear_owned_pointer_list(parts);
    clear_owned_pointer_list(perspectives);
}

void poetic_formst::get_description(std::string &out) const
{
    out.clear();
    describe_poetic_form(*this, out);
}

musical_form_passagest::~musical_form_passagest() { clear_owned_pointer_list(melodies); }

void musical_formst::get_description(std::string &out) const
{
    out.clear();
    describe_musical_form(*this, out);
}

musical_formst::~musical_formst()
{
    clear_owned_pointer_list(passages);
    clear_owned_pointer_list(voices);
    clear_owned_pointer_list(melodies);
    clear_owned_pointer_list(structure);
}

// ---- Dance forms ----

namespace {

void write_ints(compressed_filest &file, const std::vector<int32_t> &values)
{
    file.write_int32(int32_t(values.size()));
    for (int32_t v : values) file.write_int32(v);
}

bool read_ints(compressed_filest &file, std::vector<int32_t> &values)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "dance form list")) return false;
    values.assign(size_t(count), 0);
    for (int32_t &v : values)
        if (!file.read_int32(v)) return false;
    return true;
}

template <class T>
void write_features(compressed_filest &file, const T &record)
{
    write_ints(file, record.feature_kinds);
    write_ints(file, record.feature_qualities);
    write_ints(file, record.feature_amounts);
    write_ints(file, record.feature_flags);
}

template <class T>
bool read_features(compressed_filest &file, T &record)
{
    return read_ints(file, record.feature_kinds) && read_ints(file, record.feature_qualities) &&
           read_ints(file, record.feature_amounts) && read_ints(file, record.feature_flags);
}

// The fields a form and its sections share, from group_kind to
// partner_cue_detail, then the partner changes and the story.
template <class T>
void write_staging(compressed_filest &file, const T &r)
{
    for (int32_t v : {r.group_kind, r.min_dancers, r.max_dancers, r.formation, r.motion_path, r.basic_move,
                      r.partner_distance, r.partner_cue, r.partner_cue_detail})
        file.write_int32(v);
    write_ints(file, r.partner_changes);
    for (int32_t v : {r.story_flags, r.story_event_id, r.story_hfid, r.imitated_creature_id}) file.write_int32(v);
    write_features(file, r);
}

template <class T>
bool read_staging(compressed_filest &file, T &r)
{
    for (int32_t *v : {&r.group_kind, &r.min_dancers, &r.max_dancers, &r.formation, &r.motion_path, &r.basic_move,
                       &r.partner_distance, &r.partner_cue, &r.partner_cue_detail})
        if (!file.read_int32(*v)) return false;
    if (!read_ints(file, r.partner_changes)) return false;
    for (int32_t *v : {&r.story_flags, &r.story_event_id, &r.story_hfid, &r.imitated_creature_id})
        if (!file.read_int32(*v)) return false;
    return read_features(file, r);
}

}  // namespace

void dance_formst::get_description(std::string &out) const
{
    out.clear();
    describe_dance_form(*this, out);
}

dance_formst::~dance_formst()
{
    clear_owned_pointer_list(sections);
    clear_owned_pointer_list(moves);
}

void dance_formst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    name.write_file(file);
    for (int32_t v : {musical_form_id, musical_composition_id, context, originating_entity_id, author_hfid, flags})
        file.write_int32(v);
    write_staging(file, *this);
    file.write_int32(int32_t(sections.size()));
    for (const dance_form_sectionst *section : sections) {
        write_staging(file, *section);
        file.write_int32(section->musical_passage);
    }
    file.write_int32(int32_t(moves.size()));
    for (const dance_form_movest *move : moves) {
        file.write_string(move->name);
        write_features(file, *move);
        file.write_int32(move->flags);
    }
}

bool dance_formst::read_file(compressed_filest &file)
{
    clear_owned_pointer_list(sections);
    clear_owned_pointer_list(moves);
    if (!file.read_int32(id) || !name.read_file(file)) return false;
    for (int32_t *v : {&musical_form_id, &musical_composition_id, &context, &originating_entity_id, &author_hfid, &flags})
        if (!file.read_int32(*v)) return false;
    if (!read_staging(file, *this)) return false;
    int32_t count = 0;
    if (!file.read_record_count(count, "dance form section")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *section = new dance_form_sectionst();
        sections.push_back(section);
        if (!read_staging(file, *section) || !file.read_int32(section->musical_passage)) return false;
    }
    if (!file.read_record_count(count, "dance form move")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *move = new dance_form_movest();
        moves.push_back(move);
        if (!file.read_string(move->name) || !read_features(file, *move) || !file.read_int32(move->flags)) return false;
    }
    return !file.failed();
}

dance_formst *new_dance_form()
{
    auto *form = new dance_formst();
    form->id = next_dance_form_global_id++;
    id_vector_insert(form, world.dance_forms);
    return form;
}

void destroy_dance_form(dance_formst *form)
{
    if (!form) return;
    std::vector<dance_formst *> &list = world.dance_forms;
    int32_t at = id_vector_search(list, form->id);
    if (at >= 0 && list[size_t(at)] == form) list.erase(list.begin() + at);
    delete form;
}
