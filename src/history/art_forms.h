#pragma once
// Art forms and written works: the poetic, musical and dance forms of the
// world's cultures and the written contents (poems, compositions,
// choreographies ...) that follow them, with the context their generators
// read. Poetic forms are generated and described in history/poetic_form.h.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "history/name.h"

class compressed_filest;

enum written_content_type : int16_t {
    WRITTEN_CONTENT_POEM = 7,
    WRITTEN_CONTENT_MUSICAL_COMPOSITION = 12,
    WRITTEN_CONTENT_CHOREOGRAPHY = 13,
};

struct general_refst;
struct history_figurest;
struct unitst;

struct written_contentst {
    int32_t id = -1;
    std::string title;
    int16_t type = -1;
    int32_t form_id = -1;  // the art form the work follows
    int32_t author_hfid = -1;  // the figure who wrote it, -1 none
    std::string description;
    // What the work is about (owned) with the style each is treated in, and
    // how strongly it argues its values.
    std::vector<general_refst *> refs;
    std::vector<int32_t> ref_styles;
    int32_t persuasion = 0;
    // The pages it fills in its book (both -1 on a tool item), a mark set to
    // -1 again when the work is bound, the style codes it is written in with
    // their strengths (0 to 2), and how well its author wrote it.
    int32_t page_start = 1, page_end = 1;
    int64_t bound_mark = -1;
    std::vector<int32_t> styles, style_strengths;
    int32_t author_roll = 0;

    written_contentst() = default;
    ~written_contentst();
    written_contentst(const written_contentst &) = delete;
    written_contentst &operator=(const written_contentst &) = delete;

    void get_description(std::string &out) const { out = description; }
};

// A new work (an essay of no form yet) with the next written content id,
// entered in the world's list at its place by id.
written_contentst *written_content_new();
// A new work of the title form (0 to 25) by the figure, about the subject
// when there is one (the work takes it over): the subject's title words name
// it, or without a subject the composer alone with random nouns.
written_contentst *create_written_content(history_figurest &author, int16_t form, general_refst *subject);

// The figure composes a new work of the kind (0 to 25; -1 the composer's
// choice, an essay) in the form `detail` names (-1 none), about a scholarly
// topic when topic_kind is 0 (its category and flag mask), else about nothing
// in particular; the unit is the figure's own while it writes. Null when the
// kind is out of range.
written_contentst *compose_written_content(history_figurest &figure, int32_t type, int32_t detail, unitst *unit,
                                           int32_t topic_kind, int32_t topic_category, int32_t topic_flag);

// The works of the world naming the figure as their author, in the world's
// order.
std::vector<const written_contentst *> authored_written_contents(int32_t hfid);
// A work of the kind an art form may take from its creator: for a figure
// with a profile, on one chance in five and when it wrote anything, the
// first of up to ten draws among its works that is of the kind (a musical
// composition also needs its musical form to exist); null otherwise.
const written_contentst *draw_authored_work(const history_figurest *creator, int16_t type);

// The booleans of an art-form generator call: which spheres, subjects,
// purposes and moods the culture allows (all in a new context), and the
// creator's place (x -1: none) with two values of its site.
struct art_form_contextst {
    bool sphere_allowed[130];
    bool subject_allowed[21];
    bool purpose_allowed[23];
    bool mood_allowed[7];
    int32_t x = -1, y = -1;
    int32_t site_value1 = 0, site_value2 = 0;
    // For the musical and dance generators, kept across the forms one culture
    // makes with the context: the scales and rhythms to pick among with how
    // often each was used, and which musical purposes the culture allows
    // with their use counts.
    struct scale_candidatest {
        int32_t scale_id = -1, subscale = -1, uses = 0;
    };
    struct rhythm_candidatest {
        int32_t rhythm_id = -1, composite = -1, pattern = -1, uses = 0;
    };
    std::vector<scale_candidatest> scale_candidates;
    std::vector<rhythm_candidatest> rhythm_candidates;
    bool purpose_allowed_music[4] = {true, true, true, true};
    int32_t purpose_uses[4] = {0, 0, 0, 0};
    // For the dance generator: what every caste of the race can do, the
    // culture's value strengths (by value number), which of the six dance
    // contexts the culture allows with their use counts, and the musical
    // forms danced to so far with their use counts.
    struct race_capabilitiesst {
        int32_t stance_parts = 2;
        int32_t free_limbs = 2;
        bool walk = true, jump = true, facial_expressions = true, hand_gestures = true, independent_movement = true,
             grasp = true, light_touch = true, see = true, speak = true;
    } race;
    int32_t values[33] = {};
    bool dance_context_allowed[6] = {true, true, true, true, true, true};
    int32_t dance_context_uses[6] = {0, 0, 0, 0, 0, 0};
    std::vector<std::pair<int32_t, int32_t>> musical_form_uses;  // (musical form id, uses)

    art_form_contextst();
};

// The prosody of one language: bit 0 tonal, bit 1 a stress metre is
// possible, bit 2 metre by syllable weight; rhyme 0 none, 1 or 2.
inline constexpr int32_t PROSODY_TONAL = 1, PROSODY_STRESS_METRE = 2, PROSODY_SYLLABLE_WEIGHT = 4;
struct language_prosodyst {
    std::string token;  // the translation's
    int32_t flags = 0;
    int32_t rhyme = 0;
};

// poetic_formst::flags
inline constexpr uint32_t POETIC_FORM_TONE_METRE = 1;
inline constexpr uint32_t POETIC_FORM_PRODUCES_POEMS = 2;
// poetic_form_partst::flags
inline constexpr int32_t POETIC_PART_RHYME_ACROSS_POEM = 1;
inline constexpr int32_t POETIC_PART_VERSE_PARAGRAPH = 2;
inline constexpr int32_t POETIC_PART_RHYME_EACH_STANZA = 4;
// A rhyme scheme entry of a refrain line.
inline constexpr int32_t POETIC_RHYME_REFRAIN = 1000;
// Device bits of the form's, a part's or a line's features.
inline constexpr uint32_t POETIC_FEATURE_IMPERFECT_RHYME = 2;
inline constexpr uint32_t POETIC_FEATURE_SYLLABLE_WEIGHT = 16384;

// What a whole poem and each of its parts say alike: the metre of a line,
// the parallelisms, and the mood, subject, purpose and voice.
struct poetic_form_descriptionst {
    int32_t line_length = 0;
    int32_t foot_pattern = -1;
    int32_t caesura = -1;
    std::vector<int32_t> parallelisms;
    int32_t mood = -1;
    int32_t subject = -1;
    int32_t subject_detail = -1;
    int32_t purpose = -1;
    int32_t perspective = -1;
    uint32_t features = 0;
};

// One part of a poem: one or more stanzas (or verse paragraphs) of
// stanza_lines lines, with what the part and each of its first lines must do.
struct poetic_form_partst : poetic_form_descriptionst {
    int32_t flags = 0;
    int32_t min_count = 1;  // stanzas
    int32_t max_count = 1;
    int32_t stanza_lines = 1;
    int32_t refrain_line1 = -1, refrain_line2 = -1;  // 1-based lines that are refrains
    int32_t refrain_id1 = -1, refrain_id2 = -1;      // which refrain each carries
    std::vector<int32_t> rhyme_scheme;  // per line: letter 0-25, or POETIC_RHYME_REFRAIN
    std::vector<int32_t> per_line_length;
    std::vector<int32_t> per_line_foot_pattern;
    std::vector<int32_t> per_line_caesura;
    std::vector<uint32_t> per_line_features;
    std::vector<int32_t> line_parallel_kinds;
    std::vector<int32_t> line_parallel_first;
    std::vector<int32_t> line_parallel_second;
    std::vector<int32_t> per_line_mood;
    std::vector<int32_t> per_line_subject;
    std::vector<int32_t> per_line_subject_detail;
    std::vector<int32_t> per_line_purpose;
    std::vector<int32_t> per_line_perspective;
};

// A voice a poem is written in: 0 the author, 1 a soldier, 2 a traveler, 3 a
// relative of the author, 4 a party to a debate, 5 a fictional poet, 6 a
// historical figure (id), 7 an animal (id the creature, caste).
struct poetic_form_perspectivest {
    int32_t type = 0;
    int32_t id = -1;
    int32_t caste = -1;
};

struct poetic_formst : poetic_form_descriptionst {
    int32_t id = -1;
    uint32_t flags = 0;
    namest name;
    int32_t originating_entity_id = -1;
    int32_t author_hfid = -1;
    int32_t subject_hfid = -1;
    std::vector<poetic_form_partst *> parts;  // owned
    // The description of the whole poem is in the base.
    std::vector<poetic_form_perspectivest *> perspectives;  // owned

    ~poetic_formst();
    // The form's prose (describe_poetic_form), replacing out.
    void get_description(std::string &out) const;
    // The stored form of a save and a world file.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// Passage types: 0 simple, 1 introduction, 2 exposition, 3 recapitulation,
// 4 synthesis, 5 verse, 6 chorus, 7 finale, 8 coda, 9 bridge-passage,
// 10 theme, 11 series of variations.
enum musical_passage_type : int32_t {
    MUSICAL_PASSAGE_SIMPLE,
    MUSICAL_PASSAGE_INTRODUCTION,
    MUSICAL_PASSAGE_EXPOSITION,
    MUSICAL_PASSAGE_RECAPITULATION,
    MUSICAL_PASSAGE_SYNTHESIS,
    MUSICAL_PASSAGE_VERSE,
    MUSICAL_PASSAGE_CHORUS,
    MUSICAL_PASSAGE_FINALE,
    MUSICAL_PASSAGE_CODA,
    MUSICAL_PASSAGE_BRIDGE,
    MUSICAL_PASSAGE_THEME,
    MUSICAL_PASSAGE_VARIATIONS,
};
// musical_formst::flags
inline constexpr uint32_t MUSICAL_FORM_COMPOSED = 1;
inline constexpr uint32_t MUSICAL_FORM_REPEATS_AS_NEEDED = 2;

// A melody pattern for improvisation: a shape (0 rising, 1 falling, 2
// rising-falling, 3 falling-rising), how often it is used, its ornaments and
// its notes (degree from 1, flags: 1 on the rise, 2 flattened, 4 sharpened).
struct musical_form_melodyst {
    int32_t shape = 0;
    int32_t frequency = 0;
    uint32_t ornaments = 0;
    std::vector<std::pair<int32_t, int32_t>> notes;
};

// A sung, spoken or chanted voice (instrument -1; vocal_kind 1 singer, 2
// speaker, 4 chanter) or an instrument.
struct musical_form_voicest {
    int32_t instrument = -1;
    int32_t vocal_kind = 0;
    uint32_t techniques = 0;
    int32_t min_count = 1, max_count = 1;
    int32_t dynamics = -1;
    int32_t feeling = -1;
};

struct musical_form_passagest {
    int32_t type = MUSICAL_PASSAGE_SIMPLE;
    int32_t theme = -1;         // the theme passage it develops, by position
    int32_t second_theme = -1;  // synthesis only
    int32_t min_count = 1, max_count = 1;
    int32_t poetic_form_id = -1;
    int32_t written_content_id = -1;
    int32_t scale_id = -1;
    int32_t subscale = -1;
    int32_t rhythm_id = -1;
    int32_t rhythm_composite = -1;
    int32_t rhythm_pattern = -1;
    // Parallel: the voices sounding in the passage (positions in the form's
    // voices), their roles (0 melody, 1 counterpoint, 2 harmony, 3 rhythm,
    // 4 spoken), phrase lengths and registers.
    std::vector<int32_t> voice_indices, voice_roles, phrase_lengths, low_registers, high_registers;
    int32_t tempo = -1;
    int32_t dynamics = -1;
    int32_t feeling = -1;
    uint32_t techniques = 0;
    int32_t texture = -1;
    int32_t length_min = 4, length_max = 4;
    std::vector<musical_form_melodyst *> melodies;  // owned

    ~musical_form_passagest();
};

// One step of the order in which passages are played: up to three passages,
// the step played min_plays to max_plays times.
struct musical_form_segmentst {
    int32_t passages[3] = {-1, -1, -1};
    int32_t passage_count = 0;
    int32_t min_plays = 1, max_plays = 1;
};

// What a voice does in a passage of a musical form; -1 for a silent voice.
enum musical_role : int32_t { ROLE_SILENT = -1, ROLE_MELODY, ROLE_COUNTERPOINT, ROLE_HARMONY, ROLE_RHYTHM, ROLE_SPOKEN };

struct musical_formst {
    int32_t id = -1;
    namest name;
    int32_t originating_entity_id = -1;
    int32_t author_hfid = -1;
    std::vector<musical_form_passagest *> passages;   // owned
    std::vector<musical_form_voicest *> voices;       // owned
    std::vector<musical_form_melodyst *> melodies;    // owned
    std::vector<musical_form_segmentst *> structure;  // owned
    int32_t tempo = -1;
    int32_t dynamics = -1;
    int32_t feeling = -1;
    int32_t poetic_form_id = -1;      // the form of the words sung to it
    int32_t written_content_id = -1;  // or the poem itself
    int32_t scale_id = -1;
    int32_t subscale = -1;
    int32_t rhythm_id = -1;
    int32_t rhythm_composite = -1;
    int32_t rhythm_pattern = -1;
    uint32_t techniques = 0;
    int32_t texture = -1;
    int32_t purpose = 0;  // 0 entertainment, 1 commemoration, 2 devotion, 3 marches
    int32_t deity_hfid = -1;
    uint32_t flags = 0;

    ~musical_formst();
    // The form's prose (describe_musical_form), replacing out.
    void get_description(std::string &out) const;
    // The stored form of a save and a world file.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// What a whole dance and each of its parts say alike: who dances, in what
// formation and motion, with which partner cues, the story told and the
// parallel feature vectors (kind, quality, amount, flags).
struct dance_form_descriptionst {
    int32_t group_kind = 0;
    int32_t min_dancers = 1, max_dancers = 1;
    int32_t formation = -1;
    int32_t motion_path = -1;
    int32_t basic_move = -1;
    int32_t partner_distance = -1;
    int32_t partner_cue = -1;
    int32_t partner_cue_detail = -1;
    std::vector<int32_t> partner_changes;
    int32_t story_flags = 0;
    int32_t story_event_id = -1;
    int32_t story_hfid = -1;
    int32_t imitated_creature_id = -1;
    std::vector<int32_t> feature_kinds, feature_qualities, feature_amounts, feature_flags;
};

// The parts a dance is built from, each set to a passage of its music.
struct dance_form_sectionst : dance_form_descriptionst {
    int32_t musical_passage = -1;
};

// dance_form_movest::flags
enum : int32_t {
    DANCE_MOVE_BASIC = 1,
    DANCE_MOVE_POSITION = 2,
    DANCE_MOVE_FUNDAMENTAL = 4,
};

struct dance_form_movest {
    std::string name;
    std::vector<int32_t> feature_kinds, feature_qualities, feature_amounts, feature_flags;
    int32_t flags = 0;
};

struct dance_formst : dance_form_descriptionst {
    int32_t id = -1;
    namest name;
    int32_t musical_form_id = -1;         // the form of the music it is danced to
    int32_t musical_composition_id = -1;  // or a composition (written content)
    int32_t context = -1;
    int32_t originating_entity_id = -1;
    int32_t author_hfid = -1;
    int32_t flags = 0;
    // The description of the whole dance is in the base.
    std::vector<dance_form_sectionst *> sections;  // owned
    std::vector<dance_form_movest *> moves;        // owned

    dance_formst() = default;
    ~dance_formst();
    dance_formst(const dance_formst &) = delete;
    dance_formst &operator=(const dance_formst &) = delete;

    // The form's prose (describe_dance_form), replacing out.
    void get_description(std::string &out) const;
    // The stored form of a save and a world file; the count of forms is the
    // container's.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file);
};

// A new form for play: its id from the world's counter, filed in the world's
// list at its sorted place, every field at its new-record value.
poetic_formst *new_poetic_form();
musical_formst *new_musical_form();
dance_formst *new_dance_form();
// Takes the form out of the world's list (when it is there) and frees it.
void destroy_dance_form(dance_formst *form);
