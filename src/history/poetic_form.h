#pragma once
// Poetic forms: generate_poetic_form invents the rules of a culture's or a
// poet's form (parts and stanzas, metre, rhyme and refrains, devices,
// parallelism, subjects, purposes, moods and voices, and its name);
// describe_poetic_form writes them as prose for the legends and the sheets.

#include <cstdint>
#include <string>

struct art_form_contextst;
struct historical_entityst;
struct history_figurest;
struct language_prosodyst;
struct poetic_formst;

// Fills a freshly made form (id set). `creator` may be null (a culture's
// own form); `prosody` is the culture's language's, or null (no metre, no
// rhyme, no alliteration); `context` may be null (the first plan stands).
void generate_poetic_form(const historical_entityst &entity, poetic_formst &form, const history_figurest *creator,
                          const art_form_contextst *context, const language_prosodyst *prosody);

// Appends the description of the form.
void describe_poetic_form(const poetic_formst &form, std::string &out);
// Appends the words of one subject kind (0-20) with its detail.
void append_poetic_subject(std::string &out, int32_t subject, int32_t detail);
