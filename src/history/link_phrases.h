#pragma once
// The phrases with which every history, legends and conversation text puts a
// thing of the world into a sentence: a date, an entity, a figure, a site, a
// structure or property of a site, a world construction, an artifact, a
// region or underground region, a population, a creature kind, a secret and
// an agreement topic. Each appends to the caller's string and never clears it. When the
// caller asks for links (the flags value HISTORY_TEXT_LINK_MARKUP), the phrase
// is wrapped in "[LPAGE:kind:id]" ... "[/LPAGE]"; a missing record gives a
// fixed phrase, never wrapped.

#include <cstdint>
#include <string>

struct artifact_recordst;
struct namest;
struct person_referencest;
struct history_text_contextst;

// Grammatical case of the figure phrases.
enum : int16_t {
  FIGURE_CASE_SUBJECT = 0,
  FIGURE_CASE_OBJECT = 1,
  FIGURE_CASE_POSSESSIVE = 2,
  FIGURE_CASE_REFLEXIVE = 3,
};
// Where a figure phrase may put the race word.
enum : int16_t {
  FIGURE_FORM_RACE_BEFORE = 0,
  FIGURE_FORM_NO_RACE = 1,
  FIGURE_FORM_RACE_AFTER = 2,
};

void append_date_phrase(std::string &out, int32_t year, int32_t tick);
void append_entity_name(std::string &out, int32_t entity_id, int32_t flags);
void append_site_name(std::string &out, int32_t site_id, int32_t flags);
void append_region_name(std::string &out, int32_t region_id, int32_t flags);
void append_underground_region_name(std::string &out, int32_t region_id, int32_t flags);
void append_figure_name(std::string &out, int32_t figure_id, const history_text_contextst &context, int16_t grammar_case,
                        int16_t form);
void append_population_name(std::string &out, int32_t population_id, int32_t flags);
void append_creature_name(std::string &out, int32_t race, bool adjective, int16_t caste, bool plural);
void append_agreement_topic_phrase(std::string &out, int16_t topic);
// A person as the speaker knows them: the speaker in the first person when
// allowed, else the figure under whose name the person is known, the identity
// they were seen under, or the kind of creature seen.
void append_person_phrase(std::string &out, const person_referencest &person, const history_text_contextst &context,
                          int16_t grammar_case, bool first_person_allowed);
// The name record to use for the person, or null.
const namest *get_person_reference_name(const person_referencest &person);
// The structure's name when `use_name` is set and it has one, else its kind.
void append_structure_name(std::string &out, int32_t site_id, int32_t structure_id, bool use_name, int32_t flags);
void append_site_property_name(std::string &out, int32_t site_id, int32_t property_id, int32_t flags);
void append_world_construction_name(std::string &out, int32_t construction_id);
// Written works (books, slabs, writing tools) link as BOOK, others as ARTIFACT.
void append_artifact_name(std::string &out, int32_t artifact_id, int32_t flags);
void append_artifact_name_by_item(std::string &out, int32_t item_id);
// The first source name of the interaction at that position.
void append_secret_name(std::string &out, int32_t interaction_index);

// The newest artifact record whose item exists and has that id, or null.
artifact_recordst *find_artifact_by_item_id(int32_t item_id);
// Whether the artifact's item carries writing: a book, a slab or a tool for
// writing.
bool artifact_is_written_work(const artifact_recordst &artifact);
// Its translated name; when that is empty, "Untitled" for a written work (a
// book, a slab, a writing tool), else the item's full display name, and
// `used_item_name` says so.
void append_artifact_title(std::string &out, const artifact_recordst &artifact, bool &used_item_name);
