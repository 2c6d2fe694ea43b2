#pragma once
// unit_soulst: the mind of a unit: who it is as a person (name, race, sex,
// caste), its mental attributes, skills, likes and personality, and the
// artistic forms it knows. A unit owns its souls (unitst::souls) and acts
// through unitst::current_soul. Also the soul's save record and the knowledge
// record with its two update operations.
#include <cstdint>
#include <vector>

#include "defs/attributes.h"
#include "units/unit_attribute.h"
#include "history/name.h"
#include "units/personality.h"

class compressed_filest;

inline constexpr int32_t SOUL_EXTRA_FIELD_COUNT = 8;
inline constexpr int32_t SOUL_KNOWLEDGE_LIST_COUNT = 4;

// One skill of a soul.
struct unit_skill {
    int16_t skill = -1;  // the skill enumeration (defs/skills.h)
    int32_t rating = 0;
    int32_t experience = 0;
    int32_t idle_counter = 0;
    int32_t rust = 0;
    int32_t rust_counter = 0;
    int32_t demotion_counter = 0;
    int32_t natural_rating = 0;  // the rating below which the skill never decays
};

struct art_imagest;

enum : int16_t {
    UNIT_PREFERENCE_MATERIAL = 0,  // ids[2] the material type (low 16 bits), ids[3] its index
    UNIT_PREFERENCE_CREATURE = 1,  // ids[0] the race (low 16 bits), -1 any
};
inline constexpr int8_t UNIT_PREFERENCE_NOTICED = 1;  // bit of `flags`: met in play

// A like of the soul.
struct unit_preference {
    int16_t type = 0;
    int32_t ids[4] = {-1, -1, -1, -1};
    int16_t value16 = 0;
    int8_t flags = 0;
    int32_t value32 = 0;

    // Shows the like in an image beside the element (`subject_index`) of the
    // soul's own figure: a liked creature embraced, a food devoured, a hated
    // creature around a terrified subject ... One element and one or two verb
    // properties are appended; kinds that cannot be shown add nothing.
    void add_to_art_image(art_imagest &image, int32_t subject_index) const;
};

// One known form: a musical instrument (list 0, by definition index) or a
// poetic, musical or dance form (lists 1 to 3, by form id).
struct soul_knowledge_entryst {
    int32_t form_id = -1;
    int32_t level = 0;
    int32_t progress = 0;
};

struct soul_knowledgest {
    std::vector<soul_knowledge_entryst *> lists[SOUL_KNOWLEDGE_LIST_COUNT];  // owned, ascending form id

    soul_knowledgest() = default;
    ~soul_knowledgest();
    soul_knowledgest(const soul_knowledgest &) = delete;
    soul_knowledgest &operator=(const soul_knowledgest &) = delete;
};

struct unit_soulst {
    int32_t id = -1;
    namest name;
    int32_t race = -1;
    int8_t sex = -1;
    int16_t caste = -1;
    // Bits 1-2: the first orientation triple of the caste, bits 3-4 the
    // second; bit 0 only in a fresh record.
    int32_t orientation = 1;
    // Kept and saved as they stand.
    int32_t extra_fields[SOUL_EXTRA_FIELD_COUNT] = {-1, -1, -1, -1, 0, 0, -1, -1};
    unit_attribute mental_attrs[MENTAL_ATTRIBUTE_COUNT];
    std::vector<unit_skill *> skills;             // owned, ascending skill, one per skill
    std::vector<unit_preference *> preferences;  // owned
    personalityst personality;
    soul_knowledgest *knowledge = nullptr;        // owned; null until the soul knows a form
    int32_t hardening = 0;  // 0 to 100: how used to tragedy the unit has become
    // Rain and snow felt so far; once 10000 the soul is settled to the
    // weather (`weather_settled` 1) and stops counting.
    int32_t weather_count = 0;
    int32_t weather_settled = 0;

    // A soul for a new unit takes next_soul_global_id (which then grows); one
    // built to be read from a file leaves the counter alone.
    explicit unit_soulst(bool id_from_file = false);
    ~unit_soulst();
    unit_soulst(const unit_soulst &) = delete;
    unit_soulst &operator=(const unit_soulst &) = delete;

    void write_file(compressed_filest &file) const;
    // False on a damaged record (the stream's failure is set).
    bool read_file(compressed_filest &file, int32_t version);

    // Inserts the record in skill order into the list; a record for a skill
    // already present is not inserted (the caller keeps ownership then).
    static bool add_skill_record(unit_skill *record, std::vector<unit_skill *> &skills);
    // Experience in a skill, scaled by the caste's learn rate, wearing rust
    // away first; every (rating + 5) x 100 of it is one more rating, up to
    // 3000. True when the rating rose below the cap.
    bool add_skill_experience(int16_t skill, int32_t amount);
    // One step of disuse, run every 1200 status ticks: idle skills and
    // mental attributes rust on the caste's schedule (skill rust stops at 6,
    // attribute rust at 100) and in time lose a point; a skill at or below
    // its natural rating never decays.
    void decay_skills_and_attributes();
    // 5000 experience spread in ten draws of 500 over the social skills the
    // personality allows; nothing when it allows none.
    void seed_social_skills();

    // Raises the form's level in list k to `level` (progress back to 0) when
    // it is below; a level of 0 or less does nothing.
    void raise_knowledge_level(int32_t list, int32_t form_id, int32_t level);
    // Adds progress; every (level + 5) x 100 of it is one more level.
    void add_knowledge_progress(int32_t list, int32_t form_id, int32_t amount);
    // The entry of the form in list k, or null.
    soul_knowledge_entryst *find_knowledge(int32_t list, int32_t form_id) const;

private:
    soul_knowledge_entryst *knowledge_entry(int32_t list, int32_t form_id);
};
