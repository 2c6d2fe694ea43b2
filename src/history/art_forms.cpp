/*
 * Creates, destroys, saves and loads the art forms of the world, and creates and picks the written
 * works made in them. New forms, scales and rhythms take an id from their own counter and go into
 * a world list sorted by id, which lets other records refer to them by number. Forms own their
 * parts through raw pointers and free them in their destructors. Each write function has a read
 * function that must follow the same field order, and the small helpers for shared descriptions
 * carry that rule down to the sections and parts. Works are filed first and given their form,
 * author and title afterwards.
 */
#include "history/art_forms.h"

#include <algorithm>
#include <iterator>

#include "core/id_vector.h"
#include "core/compressed_file.h"
#include "core/random.h"
#include "history/dance_form_text.h"
#include "history/histfig.h"
#include "history/musical_form_text.h"
#include "history/poetic_form.h"
#include "history/scale_rhythm.h"
#include "objects/general_ref.h"
#include "objects/title_composer.h"
#include "world/next_ids.h"
#include "world/world.h"

// A fresh context rules nothing out, so a caller that wants limits clears entries.
// generate_culture_art_forms leaves them as they are and sets just the place and the site values.
art_form_contextst::art_form_contextst()
{
    std::fill(std::begin(sphere_allowed), std::end(sphere_allowed), true);
    std::fill(std::begin(subject_allowed), std::end(subject_allowed), true);
    std::fill(std::begin(purpose_allowed), std::end(purpose_allowed), true);
    std::fill(std::begin(mood_allowed), std::end(mood_allowed), true);
}

// The form owns its parts and perspectives, so pointers to them must not outlive it.
poetic_formst::~poetic_formst()
{
    clear_owned_pointer_list(parts);
    clear_owned_pointer_list(perspectives);
}

// The caller's earlier text is discarded, not added to.
void poetic_formst::get_description(std::string &out) const
{
    out.clear();
    describe_poetic_form(*this, out);
}

// A passage frees its own melodies, so the form's destructor need not reach into its passages.
musical_form_passagest::~musical_form_passagest() { clear_owned_pointer_list(melodies); }

void musical_formst::get_description(std::string &out) const
{
    out.clear();
    describe_musical_form(*this, out);
}

// The melodies cleared here belong to the form itself and are separate from those held by its
// passages.
musical_formst::~musical_formst()
{
    clear_owned_pointer_list(passages);
    clear_owned_pointer_list(voices);
    clear_owned_pointer_list(melodies);
    clear_owned_pointer_list(structure);
}

// ---- Dance forms ----

namespace {

void write_ints(compressed_filest &file, const std::vector<int32_t> &values) { file.write_int_vector(values); }

bool read_ints(compressed_filest &file, std::vector<int32_t> &values) { return file.read_int_vector(values); }

// Works on any record with these four lists: dance_formst and its sections through write_staging,
// and the dance moves directly. The lists are written one after another, and read_features takes
// them back in the same order.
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

// The description a poem and its parts share: metre, parallelisms, then the
// mood, subject, purpose and voice.
void write_verse(compressed_filest &file, const poetic_form_descriptionst &r)
{
    // A poetic form and its parts both go through here, so a field added or moved changes the
    // layout of both and needs the same change in read_verse.
    for (int32_t v : {r.line_length, r.foot_pattern, r.caesura}) file.write_int32(v);
    file.write_int_vector(r.parallelisms);
    for (int32_t v : {r.mood, r.subject, r.subject_detail, r.purpose, r.perspective}) file.write_int32(v);
    file.write_uint32(r.features);
}

// Single values are read without a check, and a failure there is left to the file's failed state,
// which poetic_formst::read_file tests at its end. The list is checked at once.
bool read_verse(compressed_filest &file, poetic_form_descriptionst &r)
{
    for (int32_t *v : {&r.line_length, &r.foot_pattern, &r.caesura}) file.read_int32(*v);
    if (!file.read_int_vector(r.parallelisms)) return false;
    for (int32_t *v : {&r.mood, &r.subject, &r.subject_detail, &r.purpose, &r.perspective}) file.read_int32(*v);
    file.read_int32(r.features);
    return true;
}

// The description a form and its sections share, from group_kind to
// partner_cue_detail, then the partner changes and the story.
void write_staging(compressed_filest &file, const dance_form_descriptionst &r)
{
    // The order inside the braces is the order in the file, so sorting these names would break
    // reading. read_staging must list the same fields.
    for (int32_t v : {r.group_kind, r.min_dancers, r.max_dancers, r.formation, r.motion_path, r.basic_move,
                      r.partner_distance, r.partner_cue, r.partner_cue_detail})
        file.write_int32(v);
    write_ints(file, r.partner_changes);
    for (int32_t v : {r.story_flags, r.story_event_id, r.story_hfid, r.imitated_creature_id}) file.write_int32(v);
    write_features(file, r);
}

// Unlike read_verse, this stops at the first value that fails. Fields after that point keep what
// they held before.
bool read_staging(compressed_filest &file, dance_form_descriptionst &r)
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

// The output is emptied first, so a reused string does not carry over an earlier description.
void dance_formst::get_description(std::string &out) const
{
    out.clear();
    describe_dance_form(*this, out);
}

// Sections and moves are owned by the form and go with it; the musical form it names by id is left
// alone.
dance_formst::~dance_formst()
{
    clear_owned_pointer_list(sections);
    clear_owned_pointer_list(moves);
}

// The form's own staging comes before the sections, which use the same layout plus a musical
// passage. Both lists are preceded by their length, which read_file needs in order to know where
// they end.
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
    // Emptying the lists first lets a form that already has content be read again without the old
    // sections staying in front of the new ones.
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
        // The section joins the list before its fields are read. If the read then fails, the form
        // still owns it and frees it later, where a section held by the local pointer alone would
        // leak.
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

namespace {

// A record with the next id of its counter, filed at its sorted place.
template <class T>
T *new_filed_record(int32_t &counter, std::vector<T *> &list)
{
    auto *record = new T();
    record->id = counter++;
    // The id must be set before the insertion, because the list is sorted by it. The record is
    // still at its defaults when it enters the list, and the caller fills it in place.
    id_vector_insert(record, list);
    return record;
}

}  // namespace

// Counters and lists are separate for each kind, so ids are unique within a kind: poetic form 3
// and dance form 3 can exist side by side. The world list holds the returned pointer, so a caller
// must not simply delete it.
poetic_formst *new_poetic_form() { return new_filed_record(next_poetic_form_global_id, world.poetic_forms); }
musical_formst *new_musical_form() { return new_filed_record(next_musical_form_global_id, world.musical_forms); }
dance_formst *new_dance_form() { return new_filed_record(next_dance_form_global_id, world.dance_forms); }
scalest *new_scale() { return new_filed_record(next_scale_global_id, world.scales); }
rhythmst *new_rhythm() { return new_filed_record(next_rhythm_global_id, world.rhythms); }

// Takes the form out of the world list before deleting it, so that the list is not left with a
// dangling pointer. Ids of the form kept elsewhere, such as in an entity's dance_form_ids, are not
// touched.
void destroy_dance_form(dance_formst *form)
{
    if (!form) return;
    std::vector<dance_formst *> &list = world.dance_forms;
    int32_t at = id_vector_search(list, form->id);
    // The pointer is compared as well as the id, so a form that was never filed does not push out
    // another form that has the same id. Such a form is still deleted.
    if (at >= 0 && list[size_t(at)] == form) list.erase(list.begin() + at);
    delete form;
}

// ---- Poetic and musical forms in the save stream ----

namespace {

// The length comes first and the values follow, which is the layout read_uints expects.
void write_uints(compressed_filest &file, const std::vector<uint32_t> &values)
{
    file.write_int32(int32_t(values.size()));
    for (uint32_t v : values) file.write_uint32(v);
}

bool read_uints(compressed_filest &file, std::vector<uint32_t> &values)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "list")) return false;
    // The list is sized once the count has been read successfully, and the old content is
    // replaced, not extended.
    values.assign(size_t(count), 0);
    for (uint32_t &v : values)
        if (!file.read_int32(v)) return false;
    return true;
}

// Shared by a form's own melodies and those of its passages. A melody takes three values, its note
// count and two values per note, so one with four notes writes 3 + 1 + 8 = 12 values.
void write_melodies(compressed_filest &file, const std::vector<musical_form_melodyst *> &melodies)
{
    file.write_int32(int32_t(melodies.size()));
    for (const musical_form_melodyst *m : melodies) {
        file.write_int32(m->shape);
        file.write_int32(m->frequency);
        file.write_uint32(m->ornaments);
        file.write_int32(int32_t(m->notes.size()));
        for (const auto &[degree, flags] : m->notes) {
            file.write_int32(degree);
            file.write_int32(flags);
        }
    }
}

bool read_melodies(compressed_filest &file, std::vector<musical_form_melodyst *> &melodies)
{
    int32_t count = 0;
    if (!file.read_record_count(count, "melody pattern")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *m = new musical_form_melodyst();
        // Handing the melody to the list at once keeps it owned if reading its notes fails
        // halfway.
        melodies.push_back(m);
        file.read_int32(m->shape);
        file.read_int32(m->frequency);
        file.read_int32(m->ornaments);
        int32_t notes = 0;
        if (!file.read_record_count(notes, "melody note")) return false;
        m->notes.assign(size_t(notes), {0, 0});
        for (auto &[degree, flags] : m->notes) {
            file.read_int32(degree);
            file.read_int32(flags);
        }
    }
    // The unchecked reads above are covered here: a failure in any of them makes the whole list
    // count as unread.
    return !file.failed();
}

}  // namespace

// The order is the header values, the parts, the form's own verse description and last the
// perspectives. The description comes after the parts although it belongs to the form, and
// read_file relies on that.
void poetic_formst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_uint32(flags);
    name.write_file(file);
    for (int32_t v : {originating_entity_id, author_hfid, subject_hfid}) file.write_int32(v);
    file.write_int32(int32_t(parts.size()));
    for (const poetic_form_partst *p : parts) {
        for (int32_t v : {p->flags, p->min_count, p->max_count, p->stanza_lines, p->refrain_line1, p->refrain_line2,
                          p->refrain_id1, p->refrain_id2})
            file.write_int32(v);
        for (const std::vector<int32_t> *list : {&p->rhyme_scheme, &p->per_line_length, &p->per_line_foot_pattern,
                                                 &p->per_line_caesura})
            file.write_int_vector(*list);
        // These are unsigned values and need their own writer, which is why they stand between the
        // two groups of lists. Moving them into line with the others would change the file layout.
        write_uints(file, p->per_line_features);
        for (const std::vector<int32_t> *list :
             {&p->line_parallel_kinds, &p->line_parallel_first, &p->line_parallel_second, &p->per_line_mood,
              &p->per_line_subject, &p->per_line_subject_detail, &p->per_line_purpose, &p->per_line_perspective})
            file.write_int_vector(*list);
        write_verse(file, *p);
    }
    write_verse(file, *this);
    file.write_int32(int32_t(perspectives.size()));
    for (const poetic_form_perspectivest *p : perspectives)
        for (int32_t v : {p->type, p->id, p->caste}) file.write_int32(v);
}

bool poetic_formst::read_file(compressed_filest &file)
{
    // Both owned lists start empty, so reading into a used form replaces its content.
    clear_owned_pointer_list(parts);
    clear_owned_pointer_list(perspectives);
    file.read_int32(id);
    file.read_int32(flags);
    if (!name.read_file(file)) return false;
    for (int32_t *v : {&originating_entity_id, &author_hfid, &subject_hfid}) file.read_int32(*v);
    int32_t count = 0;
    if (!file.read_record_count(count, "poetic form part")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *p = new poetic_form_partst();
        // Filed before it is filled, so the early returns below cannot leak it.
        parts.push_back(p);
        for (int32_t *v : {&p->flags, &p->min_count, &p->max_count, &p->stanza_lines, &p->refrain_line1,
                           &p->refrain_line2, &p->refrain_id1, &p->refrain_id2})
            file.read_int32(*v);
        for (std::vector<int32_t> *list : {&p->rhyme_scheme, &p->per_line_length, &p->per_line_foot_pattern,
                                           &p->per_line_caesura})
            if (!file.read_int_vector(*list)) return false;
        if (!read_uints(file, p->per_line_features)) return false;
        for (std::vector<int32_t> *list :
             {&p->line_parallel_kinds, &p->line_parallel_first, &p->line_parallel_second, &p->per_line_mood,
              &p->per_line_subject, &p->per_line_subject_detail, &p->per_line_purpose, &p->per_line_perspective})
            if (!file.read_int_vector(*list)) return false;
        if (!read_verse(file, *p)) return false;
    }
    if (!read_verse(file, *this)) return false;
    if (!file.read_record_count(count, "poetic form voice")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *p = new poetic_form_perspectivest();
        perspectives.push_back(p);
        for (int32_t *v : {&p->type, &p->id, &p->caste}) file.read_int32(*v);
    }
    // The single values were read without looking at the result, so success can be reported just
    // after asking the file itself.
    return !file.failed();
}

// Passages, voices, melodies and structure are written with a length in front of each, and the
// form's overall settings follow after them. Unsigned technique masks break up the loops of signed
// values, and musical_formst::read_file splits its loops at the same places.
void musical_formst::write_file(compressed_filest &file) const
{
    file.write_int32(id);
    name.write_file(file);
    file.write_int32(originating_entity_id);
    file.write_int32(author_hfid);
    file.write_int32(int32_t(passages.size()));
    for (const musical_form_passagest *p : passages) {
        for (int32_t v : {p->type, p->theme, p->second_theme, p->min_count, p->max_count, p->poetic_form_id,
                          p->written_content_id, p->scale_id, p->subscale, p->rhythm_id, p->rhythm_composite,
                          p->rhythm_pattern})
            file.write_int32(v);
        for (const std::vector<int32_t> *list :
             {&p->voice_indices, &p->voice_roles, &p->phrase_lengths, &p->low_registers, &p->high_registers})
            file.write_int_vector(*list);
        for (int32_t v : {p->tempo, p->dynamics, p->feeling}) file.write_int32(v);
        file.write_uint32(p->techniques);
        for (int32_t v : {p->texture, p->length_min, p->length_max}) file.write_int32(v);
        // The passage's own melodies close its entry; the form's melodies are written separately
        // after the voices.
        write_melodies(file, p->melodies);
    }
    file.write_int32(int32_t(voices.size()));
    for (const musical_form_voicest *v : voices) {
        for (int32_t x : {v->instrument, v->vocal_kind}) file.write_int32(x);
        file.write_uint32(v->techniques);
        for (int32_t x : {v->min_count, v->max_count, v->dynamics, v->feeling}) file.write_int32(x);
    }
    write_melodies(file, melodies);
    file.write_int32(int32_t(structure.size()));
    // The three passage slots are written even when passage_count is lower, so a step takes six
    // values whatever its count.
    for (const musical_form_segmentst *s : structure)
        for (int32_t v : {s->passages[0], s->passages[1], s->passages[2], s->passage_count, s->min_plays, s->max_plays})
            file.write_int32(v);
    for (int32_t v : {tempo, dynamics, feeling, poetic_form_id, written_content_id, scale_id, subscale, rhythm_id,
                      rhythm_composite, rhythm_pattern})
        file.write_int32(v);
    file.write_uint32(techniques);
    for (int32_t v : {texture, purpose, deity_hfid}) file.write_int32(v);
    file.write_uint32(flags);
}

bool musical_formst::read_file(compressed_filest &file)
{
    // The four owned lists are emptied before the first read, so a form can be loaded again
    // without mixing old and new parts.
    clear_owned_pointer_list(passages);
    clear_owned_pointer_list(voices);
    clear_owned_pointer_list(melodies);
    clear_owned_pointer_list(structure);
    file.read_int32(id);
    if (!name.read_file(file)) return false;
    file.read_int32(originating_entity_id);
    file.read_int32(author_hfid);
    int32_t count = 0;
    if (!file.read_record_count(count, "musical form passage")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *p = new musical_form_passagest();
        // As with the other lists, ownership passes to the form before the first read that can
        // return early.
        passages.push_back(p);
        for (int32_t *v : {&p->type, &p->theme, &p->second_theme, &p->min_count, &p->max_count, &p->poetic_form_id,
                           &p->written_content_id, &p->scale_id, &p->subscale, &p->rhythm_id, &p->rhythm_composite,
                           &p->rhythm_pattern})
            file.read_int32(*v);
        for (std::vector<int32_t> *list :
             {&p->voice_indices, &p->voice_roles, &p->phrase_lengths, &p->low_registers, &p->high_registers})
            if (!file.read_int_vector(*list)) return false;
        for (int32_t *v : {&p->tempo, &p->dynamics, &p->feeling}) file.read_int32(*v);
        file.read_int32(p->techniques);
        for (int32_t *v : {&p->texture, &p->length_min, &p->length_max}) file.read_int32(*v);
        if (!read_melodies(file, p->melodies)) return false;
    }
    if (!file.read_record_count(count, "musical form voice")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *v = new musical_form_voicest();
        voices.push_back(v);
        file.read_int32(v->instrument);
        file.read_int32(v->vocal_kind);
        file.read_int32(v->techniques);
        for (int32_t *x : {&v->min_count, &v->max_count, &v->dynamics, &v->feeling}) file.read_int32(*x);
    }
    if (!read_melodies(file, melodies)) return false;
    if (!file.read_record_count(count, "musical form step")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto *s = new musical_form_segmentst();
        structure.push_back(s);
        for (int32_t *v : {&s->passages[0], &s->passages[1], &s->passages[2], &s->passage_count, &s->min_plays,
                           &s->max_plays})
            file.read_int32(*v);
        // A step has three passage slots, so a count of 4 would send later loops past them. Counts
        // 0 to 3 are accepted and anything else marks the file as damaged.
        if (s->passage_count < 0 || s->passage_count > 3) return file.fail_damaged("musical form step passage count");
    }
    for (int32_t *v : {&tempo, &dynamics, &feeling, &poetic_form_id, &written_content_id, &scale_id, &subscale,
                       &rhythm_id, &rhythm_composite, &rhythm_pattern})
        file.read_int32(*v);
    file.read_int32(techniques);
    for (int32_t *v : {&texture, &purpose, &deity_hfid}) file.read_int32(*v);
    file.read_int32(flags);
    // Like the poetic form, this reports the single values that failed along the way in one final
    // test.
    return !file.failed();
}

// A work owns its references, so a reference placed in refs must not be shared with another owner.
written_contentst::~written_contentst()
{
    for (general_refst *ref : refs) delete ref;
}

// The work is in the world list by the time it is returned, with its type as a placeholder for the
// caller to replace.
written_contentst *written_content_new()
{
    auto *work = new written_contentst();
    work->id = next_written_content_global_id++;
    work->type = 10;  // an essay until its form is chosen
    // A negative result means the work was not inserted. If the counter gave 5 while the list
    // holds 5 and ends at 40, the work becomes 41 and the counter moves to 42. The last entry has
    // the highest id because the list is sorted, so the second insertion cannot clash.
    if (id_vector_insert(work, world.written_contents) < 0) {
        // An id the list already holds: the counter fell behind the list.
        work->id = world.written_contents.empty() ? 0 : world.written_contents.back()->id + 1;
        next_written_content_global_id = work->id + 1;
        id_vector_insert(work, world.written_contents);
    }
    return work;
}

// Takes over the subject: it ends up in the work's refs and is deleted with the work. It must
// therefore come from new and have no other owner. A null subject is allowed and leaves the work
// without references.
written_contentst *create_written_content(history_figurest &author, int16_t form, general_refst *subject)
{
    written_contentst *work = written_content_new();
    work->type = form;
    work->author_hfid = author.global_id;
    work->title.clear();
    if (subject) {
        subject->get_title_words(form, work->title);
        work->refs.push_back(subject);
        // refs and ref_styles run side by side, so a reference added without a style would shift
        // the pairing.
        work->ref_styles.push_back(-1);
    } else {
        // With no subject to draw words from, the title is composed from two noun placeholders.
        compose_title(work->title, form, "[NOUN]", "[NOUN]");
    }
    return work;
}

written_contentst *compose_written_content(history_figurest &figure, int32_t type, int32_t detail, unitst *,
                                           int32_t topic_kind, int32_t topic_category, int32_t topic_flag)
{
    constexpr int32_t ESSAY = 10, LAST_FORM = 25;
    if (type == -1) type = ESSAY;
    // The range is tested before anything is created, so a refused type files no work and uses up
    // no id. Type -1 has already become 10 at this point, while 26 gives null.
    if (type < 0 || type > LAST_FORM) return nullptr;
    general_refst *subject = nullptr;
    // Topic kind 0 alone builds a reference. For other kinds the category and flag are ignored and
    // the work gets a title without a subject.
    if (topic_kind == 0) {
        // The cast is unchecked and relies on make_general_ref returning the class that belongs to
        // this kind.
        auto *topic = static_cast<general_ref_knowledge_scholar_flagst *>(make_general_ref(GENERAL_REF_KNOWLEDGE_SCHOLAR_FLAG));
        topic->knowledge_category = topic_category;
        topic->knowledge_flags = topic_flag;
        subject = topic;
    }
    written_contentst *work = create_written_content(figure, int16_t(type), subject);
    // For these three types detail is the id of the form the work is written in. For other types
    // it is dropped and form_id keeps its default.
    if (type == WRITTEN_CONTENT_POEM || type == WRITTEN_CONTENT_MUSICAL_COMPOSITION ||
        type == WRITTEN_CONTENT_CHOREOGRAPHY)
        work->form_id = detail;
    return work;
}

// Walks the whole list of works, so the cost grows with the world and not with the author's
// output. The pointers still belong to the world and come back in the order of its list.
std::vector<const written_contentst *> authored_written_contents(int32_t hfid)
{
    std::vector<const written_contentst *> works;
    // Without this test, -1 would match works that have no author.
    if (hfid == -1) return works;
    for (const written_contentst *work : world.written_contents)
        if (work && work->author_hfid == hfid) works.push_back(work);
    return works;
}

// Null is an ordinary result here, not an error, and callers must expect it: four times in five no
// work is looked for at all.
const written_contentst *draw_authored_work(const history_figurest *creator, int16_t type)
{
    // The tests run from left to right, so the one-in-five draw is not made for a missing creator
    // or one without info. Changing their order would alter the sequence of random numbers.
    if (!creator || !creator->info || !random_one_in(5)) return nullptr;
    const std::vector<const written_contentst *> works = authored_written_contents(creator->global_id);
    if (works.empty()) return nullptr;
    // Draws come from all the creator's works, with repeats, and not from those of the wanted
    // type. If one work in four fits, ten draws miss it about 6 times in 100, so null does not
    // prove that there is none.
    for (int draw = 0; draw < 10; ++draw) {
        const written_contentst *work = works[size_t(random_below_int(int32_t(works.size())))];
        if (work->type != type) continue;
        // A composition counts only while its musical form can still be found. Poems and
        // choreographies are returned without such a check.
        if (type == WRITTEN_CONTENT_MUSICAL_COMPOSITION &&
            !find_in_id_vector_or_null(world.musical_forms, work->form_id))
            continue;
        return work;
    }
    return nullptr;
}
