#pragma once
// history_figurest: a person, creature, deity or force that world history
// remembers. Declared so far: the identity fields, the figure flags and the
// years of its death, its profile (body and curse records), the figure's links
// to entities and to other figures with the questions asked of them, and its
// lost masterpieces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "core/record_utils.h"
#include "defs/histfig_vocab.h"
#include "history/histfig_links.h"
#include "history/name.h"
#include "units/creature_body_deleter.h"

class compressed_filest;
struct entity_position_assignmentst;
struct entity_positionst;
struct historical_entityst;
struct unitst;
struct world_sitest;
struct abstract_buildingst;
struct building_recordst;
struct interactionst;
struct reputation_recordst;
struct attitude_recordst;
struct relationship_viewst;
struct relationship_resultst;
using relationship_evaluationst = relationship_resultst;
struct value_contextst;
using world_view_filterst = value_contextst;

// What the figure's body has lost.
struct histfig_body_infost {
    uint32_t flags = 0;  // bit 0: it can no longer breed
};

// What interactions did to the figure: the creature properties and life
// properties (tag and life words) its curses add and remove, the name a
// reanimation gave it, and, in parallel, each (interaction, effect) that acted
// on it with the year and season count it did.
struct histfig_curse_infost {
    uint32_t added_tags = 0, removed_tags = 0;
    uint32_t added_life = 0, removed_life = 0;
    std::string name;
    std::vector<int32_t> interaction_ids, effect_numbers, years, season_counts;
    int32_t secondary_figure_id = -1;
    int16_t previous_race = -1, previous_caste = -1;
    int32_t root_part = -1;
    // Set while the curse holds the figure in an undead state, with the
    // value kept with that state; and the kinds of the curse's typed entries.
    bool undead_state = false;
    int16_t undead_value = 0;
    std::vector<int16_t> entry_kinds;
    // What the lasting effects left: a display name (`name` above is the
    // name of an animated corpse), the interactions the figure may use (ids,
    // ascending), and the effects that transform it under the moon and that
    // its body's material carries (ids, ascending).
    uint8_t name_set = 0;
    std::string display_name, name_plural, name_adjective;
    std::vector<int32_t> interactions;
    std::vector<int32_t> periodic_transformations;
    std::vector<int32_t> material_interaction_effects;
    // The experimenter's record, made with its first experiment creature: the
    // experiment kinds made so far and, in parallel, the creature made for
    // each, so one creature serves every later captive of that kind.
    bool has_experiment_record = false;
    std::vector<int32_t> experiment_kinds, experiment_creatures;
};

struct dated_referencest;
struct itemst;
struct incident_reportst;

// What the figure has learned: the incidents it knows of and the topics it
// has heard about; both lists owned.
struct histfig_knowledgest {
    std::vector<incident_reportst *> incident_reports;
    std::vector<dated_referencest *> known_topics;
    // The news the figure carries to the next site it reaches; owned, and
    // saved with the rest of what it learned.
    std::vector<dated_referencest *> news;
    // What it learned from writings: the works it has read
    // (ascending), the poetic, musical and dance forms and the secrets
    // (interaction ids) it knows, one word of topic bits per scholarly
    // category, and the topic it is researching (category -1: none).
    std::vector<int32_t> known_written_contents;
    std::vector<int32_t> known_poetic_forms, known_musical_forms, known_dance_forms;
    std::vector<int32_t> known_secrets;
    int32_t topic_words[14] = {};
    int32_t research_goal_category = -1;
    int32_t research_goal_bits = 0;
    // The work put into the topic being researched; reset when the next
    // topic is taken up.
    int32_t research_points = 0;

    histfig_knowledgest() = default;
    ~histfig_knowledgest();
    histfig_knowledgest(const histfig_knowledgest &) = delete;
    histfig_knowledgest &operator=(const histfig_knowledgest &) = delete;
};

// Where the figure is: its whereabouts state (0 wandering, 1 settled, 2
// refugee, 3 in an army, 4 camping with an army, 5 visiting), the place, and
// the moment of the last change; positions in map blocks of 16 tiles. Where its
// body lies: the burial state (hf_body_state) and the two ids that place it
// (site and building, subregion, or feature layer; -1 none).
struct histfig_state_profilest {
    uint8_t body_state = HF_BODY_STATE_ACTIVE;
    int32_t body_state_id = -1, body_state_sub_id = -1;
    int16_t state = -1;
    int32_t site_id = -1;
    int32_t subregion_id = -1;
    int32_t feature_layer_id = -1;
    int32_t army_id = -1;
    int32_t cz_id = -1, cz_bld_num = -1;  // the saved zone and its building
    int32_t abs_smm_x = -1, abs_smm_y = -1;
    int32_t site_position_flags = 0;  // bit 0 set inside a realized site, bit 1 in a saved zone
    int32_t year = -1, season_count = -1;
};

// What a figure keeps of another it has met: the rapport built by meetings
// (-100..100; 50 a friend, below -49 a grudge), how often and when they last
// met, and where the other was last seen (-1000000 none).
struct histfig_relationshipst {
    int32_t figure_id = -1;
    int32_t rapport = 0;
    int32_t meeting_count = 0;
    int32_t last_meeting_year = -1, last_meeting_tick = -1;
    int32_t last_seen_x = -1000000, last_seen_y = -1000000, last_seen_z = -1000000;
    // How much the figure fears and respects the other, -100..100.
    int32_t fear = 0, respect = 0;
    // What the other is to the figure (13 friend, 14 grudge, 16 long-term and
    // 17 passing acquaintance, 18 bonded ...), first the strongest.
    std::vector<int16_t> kinds;
    // Counts the two figures built up by kind (1: the bond a trainer forms
    // with an animal it tamed often).
    counter_mapst counters;
    // How the two came to know each other (HISTFIG_RELATIONSHIP_ORIGIN_*,
    // -1 unknown) and when.
    int16_t origin = -1;
    int32_t origin_year = -1, origin_tick = -1;
};
// The origin of a relationship between settlers who set out together.
inline constexpr int16_t HISTFIG_RELATIONSHIP_ORIGIN_FELLOW_SETTLER = 30;

// The relation code the record gives the other figure: 13 (friend) at a
// rapport of 50 or more, 14 (grudge) at -50 or less, else the record's first
// kind; -1 when it holds none.
int32_t figure_relationship_code(const histfig_relationshipst &record);
// The record's count under the key; 0 when it holds none.
int32_t figure_relationship_get_counter(const histfig_relationshipst &record, int32_t key);
inline constexpr int32_t FIGURE_COUNTER_TRAINING_BOND = 1;

struct history_figure_skill_profilest;
struct history_figure_artistic_profilest;
struct history_figure_kill_profilest;
struct history_figure_outfit_profilest;
struct history_figure_reputation_profilest;
struct history_figure_relationship_profilest;
struct history_figure_inventory_profilest;
struct history_figure_personality_profilest;
struct personalityst;
struct history_figure_knowledge_profilest;
struct history_figure_interaction_profilest;
struct physical_form_recordst;

// The divinations and the few values of a deity, force or other figure of
// myth; its spheres are the figure's own list.
struct history_figure_mppst {
    std::vector<int32_t> associated_divination_set_id;
    std::unique_ptr<physical_form_recordst> physical_form;  // may be null
    int32_t values[5] = {0, 0, 0, 0, -1};

    history_figure_mppst();
    ~history_figure_mppst();
    history_figure_mppst(const history_figure_mppst &) = delete;
    history_figure_mppst &operator=(const history_figure_mppst &) = delete;

    // The figure's portrait: its looks, rolled once from the seed
    // (units/sphere_portrait.cpp), and the picture composed from them while
    // portrait_dirty asks for it.
    std::unique_ptr<creature_bodyst, creature_body_deleter> portrait_body;
    int32_t portrait_strength = 0;
    int32_t portrait_recuperation = 0;
    int32_t portrait_age_days = 0;
    int32_t portrait_seed = 0;
    int32_t portrait_civ = -1;  // whose customs and armour it shows
    int32_t portrait_texture = 0;
    uint8_t portrait_dirty = 1;

    // Rolls the looks for the race and caste once; the same seed always
    // gives the same body.
    void roll_portrait_body(int32_t race, int32_t caste);
    // In graphics display: composes the portrait again when it is dirty, in
    // the deity frame the figure's spheres choose (null: the plain one).
    void update_portrait(int32_t race, int32_t caste, const std::vector<int16_t> *spheres);
    // The metal the portrait's borrowed armour is shown in: the civilisation's
    // first metal, else -1 (drawn as an unknown material).
    static int32_t portrait_armour_material(int32_t civ);
};

// The figure's body parts as history keeps them, the ones missing marked.
struct history_figure_body_profilest {
    std::vector<int32_t> entries;
    std::vector<bool> missing;  // parallel to entries
    int32_t values[3] = {-1, -1, 0};
};

// The figure's profile; its records are made on demand.
struct histfig_infost {
    std::unique_ptr<history_figure_mppst> mpp;
    std::unique_ptr<history_figure_skill_profilest> skills;
    std::unique_ptr<std::vector<int16_t>> pets;  // creature races of its journey pets
    std::unique_ptr<history_figure_artistic_profilest> artistic;
    std::unique_ptr<history_figure_kill_profilest> kills;
    std::unique_ptr<history_figure_body_profilest> body_profile;
    std::unique_ptr<history_figure_reputation_profilest> reputation;
    std::unique_ptr<history_figure_relationship_profilest> relationship;
    // What the figure carries while it has no unit; handed to the unit when
    // one is brought onto the map.
    std::unique_ptr<history_figure_inventory_profilest> inventory;
    std::unique_ptr<history_figure_personality_profilest> personality;
    std::unique_ptr<history_figure_knowledge_profilest> knowledge_profile;
    std::unique_ptr<history_figure_interaction_profilest> interaction;
    histfig_body_infost *body = nullptr;    // owned
    histfig_curse_infost *curse = nullptr;  // owned
    histfig_knowledgest *knowledge = nullptr;  // owned
    histfig_state_profilest *whereabouts = nullptr;  // owned
    std::vector<histfig_relationshipst *> relationships;  // owned, by figure id
    int32_t current_identity_id = -1;  // the identity the figure goes by, -1 its own
    // How the figure is dressed when it is brought onto the map; null for
    // the ordinary outfit of its entity.
    std::unique_ptr<history_figure_outfit_profilest> outfit;

    histfig_infost();
    ~histfig_infost();
    histfig_infost(const histfig_infost &) = delete;
    histfig_infost &operator=(const histfig_infost &) = delete;
};

// The figures another has grown close to (at most six), with a value each.
inline constexpr int32_t HISTFIG_CLOSE_RELATIONS_MAX = 6;
struct histfig_close_relationsst {
    int32_t count = 0;
    int32_t figure_ids[HISTFIG_CLOSE_RELATIONS_MAX] = {-1, -1, -1, -1, -1, -1};
    int16_t values[HISTFIG_CLOSE_RELATIONS_MAX] = {};
};

struct history_figurest {
    int16_t u_type = -1; // profession
    int16_t race = -1;
    int16_t caste = -1;
    int8_t gender = -1;
    int32_t sexual_orientation_flag = 1;
    int32_t appeared = -1;
    int32_t birth_year = -1, birth_season_count = -1;
    int32_t frozen_age_year = -1, frozen_age_season_count = -1;
    int32_t credit_age_year = 0, credit_age_season_count = 0;
    int32_t age_death_season_count = -1;
    int32_t died_season_count = -1;
    namest name;
    int32_t quick_entity_id = -1;
    int32_t entity_population_id = -1;
    int32_t breed_id = -1;
    // Inherited from the parent at birth with the population and the breed.
    int32_t inherited_group_id = -1;
    int32_t family_source_hfid = -1;
    histfig_close_relationsst *close_relations = nullptr;  // owned
    int32_t unit_id = -1;
    int32_t nemesis_id = -1;
    int32_t global_id = -1; // the figure's id
    int32_t visit_mark = 0;  // the generation of the last search that reached it; not saved
    flagarrayst flags;      // histfig_flag numbers (defs/histfig_vocab.h)
    int32_t died_year = -1;
    int32_t age_death_year = -1;  // when it dies of age; negative when it does not age
    histfig_infost *info = nullptr;  // owned
    int32_t art_count = 0;          // works of art the figure has made
    std::vector<int16_t> spheres;   // a deity's or a force's themes, usually none
    std::vector<histfig_entity_linkst *> entity_links;  // owned
    std::vector<histfig_hf_linkst *> histfig_links;     // owned
    std::vector<histfig_site_linkst *> site_links;      // owned
    // The making events of the figure's masterworks that were destroyed.
    std::vector<int32_t> lost_masterpieces;
    // The making events of the figure's masterpieces.
    std::vector<int32_t> masterpieces;
    // The structure records the figure carries while travelling, handed over
    // when it settles (owned).
    std::vector<building_recordst *> carried_building_records;

    history_figurest() = default;
    ~history_figurest();
    history_figurest(const history_figurest &) = delete;
    history_figurest &operator=(const history_figurest &) = delete;

    // The strength of the first link of that kind (and to that entity or
    // figure, unless -1); 0 when there is none.
    int32_t get_entity_link_strength(histfig_entity_link_type kind, int32_t entity) const;
    int32_t get_hf_link_strength(histfig_hf_link_type kind, int32_t figure) const;
    // The position of highest precedence (lowest value) the figure holds in
    // the entity (any entity for -1), with its entity and assignment; null
    // when it holds none.
    const entity_positionst *get_highest_position(int32_t entity, historical_entityst **entity_out,
                                                  entity_position_assignmentst **assignment_out) const;
    // ---- weight in history (history/histfig_importance.cpp) ----
    // 200 for one of the world's great figures (the first seat of an entity,
    // a caste of power, a titan, megabeast, forgotten beast or unique demon,
    // a deity or a force), else 0.
    int32_t get_importance() const;
    // How dangerous the figure's kind is, full grown: the caste's strength
    // against no particular target; 1 for a kind the definitions lack.
    int32_t get_strength_value() const;
    // How much the figure counts within the entity, from its links to it, the
    // seats it holds there, its profession and its fame as a hero there; 0
    // for a null entity.
    int32_t get_entity_standing(const historical_entityst *entity) const;
    // Adds the event id to the lost masterpieces unless it is there already.
    void note_lost_masterpiece(int32_t event_id);
    // Adds the event id to the masterpieces unless it is there already.
    void note_masterpiece(int32_t event_id);
    // The curse record, made (with the profile) when missing.
    histfig_curse_infost &ensure_curse_info();
    // The record kept of the other figure; made (in figure order) when
    // missing and create is set, else null.
    histfig_relationshipst *get_relationship(int32_t figure_id, bool create);
    // The knowledge record, made (with the profile) when missing.
    histfig_knowledgest &ensure_knowledge();
    // Whether the item holds something the figure does not know: a slab's
    // secret or true names, or a written work on its pages or in its writing
    // not yet read (units/scholar_knowledge.cpp).
    bool lacks_knowledge_in(const itemst &item) const;
    // Experience in the skill, scaled by the caste's learning rate and held
    // at `cap` (history/figure_skills.cpp): the skill's place in the skill
    // profile (made from the caste's natural skills when missing), or -1 when
    // the figure cannot learn or a new skill would get nothing.
    int32_t add_skill_experience(int16_t skill, int32_t amount, int32_t cap);
    // The curse record, or null.
    const histfig_curse_infost *get_curse_info() const { return info ? info->curse : nullptr; }
    // The save record; links are read through their kind factories, and an
    // unknown kind or a count out of range marks the stream damaged.
    void write_file(compressed_filest &file) const;
    bool read_file(compressed_filest &file, int32_t file_version);
    // Deletes every link to an entity.
    void remove_entity_links();
    histfig_hf_linkst *add_hf_link(histfig_hf_link_type kind, int32_t figure, int16_t strength);
    // The first link of the kind to the entity or figure (any for -1), or null.
    histfig_entity_linkst *find_entity_link(histfig_entity_link_type kind, int32_t entity) const;
    // Whether the figure serves the entity: it holds one of its positions or
    // a place in one of its squads, or its culture counts as the entity's
    // people.
    bool is_tied_to_entity(int32_t entity_id) const;
    // Whether the figure holds a seat of the responsibility toward the entity
    // (-1 any) at that site and structure (-1 any).
    bool has_entity_role(int32_t responsibility, int32_t entity_id, int32_t site_id, int32_t structure_id) const;
    // Whether it holds a land holder's position toward the entity (-1 any).
    bool holds_flagged_position(int32_t entity_id) const;
    // Brings the figure's unit up to date as it comes onto the map: its
    // syndromes catch up on the time since they were contracted.
    void update_unit(unitst &unit) const;
    histfig_hf_linkst *find_hf_link(histfig_hf_link_type kind, int32_t figure) const;
    // Adds to the personality the need to pray to each deity the figure
    // worships, as strong as its worship (history/figure_worship.cpp).
    void add_worship_needs(personalityst &personality) const;
    // Deletes every link of the kind (any for -1) to the figure (any for -1),
    // last first.
    void remove_hf_links(int16_t kind, int32_t figure);

    // ---- links and whereabouts (history/histfig_entity_links.cpp) ----
    // Adds a link of the kind to the entity, or strengthens the one there is
    // (a membership takes over the strength of its former kind, which goes);
    // an enemy or criminal link first ends every other tie to the entity.
    // The entity's member lists follow the memberships.
    // Answers the link, or null for a kind outside the vocabulary.
    histfig_entity_linkst *add_entity_link(histfig_entity_link_type kind, int32_t entity_id, int16_t strength);
    // Ends the links of the kind (-1 any) to the entity (-1 any), last first:
    // a membership, position, squad or occupation becomes its former kind,
    // an enemy, criminal or claim link goes, the former kinds stay. The
    // entity's member lists drop the figure once no membership is left.
    void remove_entity_links(int32_t kind, int32_t entity_id);
    // Removes the site link at that place; nothing outside the list.
    void remove_site_link(size_t index);
    // Sets the whereabouts (made on first need): the position from the site's
    // centre when one is given, else from the world square (x, y); the state
    // and place, with the date, only when any of them changes.
    void change_state(int16_t state, int32_t site_id, int32_t subregion_id, int32_t feature_layer_id, int16_t x,
                      int16_t y, const world_sitest *site);
    const histfig_state_profilest *get_whereabouts() const { return info ? info->whereabouts : nullptr; }

    // ---- nature, stance and fame (history/histfig_nature.cpp, figure_reputation.cpp) ----
    // Whether the caste flag applies to the figure now: an animated corpse
    // and a ghost force some flags on and others off, then the caste with
    // the tags its curse removes and adds.
    bool has_caste_flag(int32_t flag) const;
    // A death that leaves nothing to bury (fire, boiling, melting, being fed
    // to beasts ...) marks the skin, meat and bones destroyed.
    void mark_remains_destroyed(int16_t death_cause);
    // The figure's stance toward an entity: 6 it serves in it, 9 hated (an
    // enemy, a criminal, or serving one at war with it), 10 hostile (held
    // there as a slave or prisoner), 57 outlaws (a settled figure toward a
    // wandering band that raids), else the stance its culture handed down,
    // a hatred turning to 10 when what the figure knows of the entity and its
    // courage allow. The world view is filled when needed; the form without
    // one uses a fresh view.
    int32_t get_entity_stance(int32_t entity_id, world_view_filterst &view);
    int32_t get_entity_stance(int32_t entity_id);
    // ---- world view (history/figure_world_view.cpp) ----
    // Gathers, once, what the figure can draw on: its personality, its own
    // knowledge, its unit's, its culture's and that of the groups it serves.
    void fill_world_view(world_view_filterst &view) const;
    // The stance the figure's culture hands down toward the entity, drawn
    // from the culture's weighted opinions the first time and kept in the
    // knowledge profile; 5 without a culture's opinion.
    int32_t get_default_entity_stance(int32_t entity_id);
    // The stance as the figure tells it to the asking unit: a visitor keeps
    // a hostile stance toward its host to itself, and so does a figure that
    // does not favour the asker (or whose asker serves the entity) unless it
    // is thoughtless or values truth.
    int32_t get_stated_entity_stance(int32_t entity_id, unitst *asker);
    // The figure's response to the ethic of killing a member of one's own
    // entity: its own conviction, its culture's, its civilisation's, those of
    // the groups it serves; -1 when nothing answers.
    int32_t get_killing_ethic_response() const;
    // What creatures the figure knows: its own kind always; around a site,
    // those living there (met there), the beasts of the regions about it
    // (heard of, old locals) with the region.
    void learn_local_creatures(const world_sitest *site);
    // Whether the figure holds a seat or a squad place in the entity, or its
    // culture counts the entity's people as its own.
    bool counts_entity_as_own(int32_t entity_id) const;
    // ---- kills (history/figure_kills.cpp) ----
    // The death event of a figure it killed joins its kill list; its first
    // kill names it and its fifth gives it an epithet, each only into name
    // words not yet taken (in `language` when the name has none), and the
    // honours it holds with its own entities count the kill.
    void add_killed_figure(int32_t death_event_id, int32_t language);
    // Kills of creatures that were no figures: the tally of the same kind
    // (generated night creatures are one kind), region, site and undeadness
    // grows, else a new one; the honours count them too. `activity` is what
    // the killing was part of and is not kept.
    void add_kill_tally(int16_t race, int16_t caste, int32_t region, int32_t activity, int32_t site,
                        int16_t undead_flags, int32_t count);
    // The entity the figure belongs to most strongly (member, mercenary,
    // slave or prisoner), a tie drawn at random; null without one.
    historical_entityst *get_main_entity() const;
    // ---- kinship (history/figure_kinship.cpp) ----
    // What the other figure is to this one, from the mother, father, spouse
    // and child links of the two and their parents: 0 mother, 1 father, 5
    // spouse, 42 child, 45 to 48 grandparents, 58 cousin, 59 aunt, 60 uncle,
    // 61 niece, 62 nephew, 63 sibling, 64 grandchild, 71 half-sibling; -1 none.
    int32_t get_kinship_code(int32_t other_id) const;
    // The code refined: a spouse as husband or wife, a child or sibling by
    // its place among the figure's relatives ("eldest son", "older sister").
    int32_t get_kinship(int32_t other_id) const;
    // Appends the figure's relatives, parallel: their ids, kinship codes and
    // whether the code names the only such relative.
    void get_relatives(std::vector<int32_t> &ids, std::vector<int16_t> &codes, std::vector<bool> &single) const;
    // ---- the records that apply to a person (history/figure_relationship_view.cpp) ----
    // Resolves the view once (the figure's memory of the one it sees, what
    // it heard of the one it believes it deals with, what it heard of the
    // identity shown) and, each call, the kinship and the relation of kin or
    // of one of its own people; answers the scores that apply, or null.
    const attitude_recordst *get_relationship_view(relationship_viewst &view) const;
    // ---- opinion (history/figure_opinion.cpp) ----
    // How the figure regards a person: `known` whom it believes it deals
    // with, `seen` who is there (either may be null), `identity_id` the
    // identity shown (-1 none). From the figure's records of the person,
    // kinship and its love of family, the incidents its world view knows,
    // the groups both belong to, the kinds of creature both are and the
    // figure-to-figure links between them. Incidents are weighed at depths 0
    // and 1 only.
    void evaluate_relationship_with(relationship_evaluationst &result, const history_figurest *known,
                                    int32_t identity_id, const history_figurest *seen, int32_t depth,
                                    world_view_filterst &view);
    void evaluate_relationship_with(relationship_evaluationst &result, const history_figurest *known,
                                    int32_t identity_id, const history_figurest *seen, int32_t depth);
    // The same with both figures named by id; nothing when both are -1.
    void evaluate_relationship_by_ids(relationship_evaluationst &result, int32_t known_id, int32_t identity_id,
                                      int32_t seen_id, int32_t depth, world_view_filterst &view);
    // The evaluation a unit with a figure hands over: `m` the figure the
    // other is taken for, `o` the identity it shows, `t` its own figure.
    void evaluate_relationship(relationship_resultst &result, int32_t m, int32_t o, int32_t t, int32_t depth,
                               value_contextst &context);
    // The relation code of the other figure as seen, showing its identity.
    int32_t get_relation_code(const history_figurest &other);
    // The library a scholar of one of the learned professions works in: the
    // first intact library of its current site; null otherwise.
    const abstract_buildingst *find_scholar_library() const;
    // The research of each learned profession (history/figure_research.cpp):
    // take up a topic of the field, work on it for experience and now and
    // then discover it with its event.
    void research_philosophy();
    void research_mathematics();
    void research_history();
    void research_astronomy();
    void research_nature();
    void research_chemistry();
    void research_geography();
    void research_medicine();
    void research_engineering();
    // The routine of the figure's profession; nothing for any other.
    void research_by_profession();
    // The first interaction the figure may use whose animate effect names a
    // corpse target (its curse's grants, then its interaction profile's);
    // null when none.
    const interactionst *get_animate_corpse_interaction() const;
    // The personality kept in the profile, made from the race and caste
    // when the figure has none.
    personalityst &ensure_personality();
    // The figure's reputation with the entity, made (with the profile) on
    // first use.
    reputation_recordst &add_entity_reputation(int32_t entity_id);
    // The figure's fame as a hero with the entity; 0 when it has none.
    int32_t get_hero_reputation(int32_t entity_id) const;
    // Before a save: turns what the figure heard of stale incidents (the ids
    // ascending) into reputations of those involved and forgets it, and
    // forgets every rumour marked for discarding.
    void settle_stale_rumors(const std::vector<int32_t> &stale_incident_ids);
};

struct world_historyst;
// A new figure with the next figure id, listed in the history's figures by id.
history_figurest *history_figurest_create(world_historyst &history);
