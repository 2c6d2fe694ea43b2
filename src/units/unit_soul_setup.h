#pragma once
// Filling the soul of a unit made for play: its personality, the natural
// skills of its caste, the experience its profession, its background in its
// civilisation and its social life give it, and its labors.

struct historical_entityst;
struct history_figurest;
struct unitst;

// Sets up the soul's contents. `with_background` adds the background and
// social skills; `stop_after_labors` ends after the labors are set; a unit
// made from a template (`from_template`) keeps the personality and skills
// the template gave it. A unit without a soul only has its labors set.
void unit_set_up_soul_contents(unitst &unit, bool with_background, bool stop_after_labors, bool from_template);

// The draws of experience a profession gives, main and secondary; -1 for
// the professions whose counts are drawn at random (units/unit_soul_setup.cpp).
void profession_skill_draws(int16_t profession, int32_t &main_draws, int32_t &secondary_draws);

// Gives the unit's soul its culture's forms: the instruments its people play
// and their poetic, musical and dance forms, 500 progress each; nothing
// without the grant of skills, a civilisation or a soul.
void unit_seed_form_knowledge(unitst &unit, const historical_entityst *civ, bool grant);

// A unit's figure takes over the entity's culture: the poetic, musical and
// dance forms its people know, each once.
void learn_entity_culture(history_figurest &figure, const historical_entityst &entity);
