#pragma once
// Titles of written works: the composer draws a pattern for the work's title
// form and fills its placeholders with the words a subject reference hands
// over, random pronouns, era names, language words and made-up phrases.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct language_wordst;

// What the composer reads of the loaded definitions and the world. Each part
// may be left unset: an unset phrase picker leaves the pattern empty, missing
// words give "large" and "rock", and no eras give "the Age".
struct title_sourcesst {
  // Replaces `out` with a phrase of text set 0 ("BOOK_INSTRUCTION") or 1
  // ("BOOK_ART"); leaves it as it is when that set is not loaded.
  std::function<void(int32_t text_set, std::string &out)> pick_text_set_phrase;
  const std::vector<language_wordst *> *words = nullptr;
  std::function<int32_t()> era_count;
  std::function<std::string(int32_t era)> era_name;
};

// The sources every composition uses; the game points them at the world
// with `use_world_title_sources`, tests at their own fixtures.
title_sourcesst &title_sources();
// Points the sources at the world's loaded text sets, its language words and
// the eras of its history, read afresh at each composition.
void use_world_title_sources();

// Appends the pattern of the title form (none for a letter, form 9, or a form
// outside 0 to 25) to `title` and fills its placeholders. Form 9 leaves the
// title untouched.
void compose_title(std::string &title, int32_t form, const std::string &name_word,
                   const std::string &no_article_word);
// Fills [NAME], [NO_ART_NAME], [ANY_PRONOUN], [ANY_AGE], [ADJ], [NOUN] and
// [PHRASE] in that order, then capitalises the first word.
void fill_title_placeholders(std::string &title, const std::string &name_word, const std::string &no_article_word);
// Removes every "the " when the text begins with one, then every "The " when
// it begins with that; case-sensitive and blind to word boundaries.
void remove_article_the(std::string &text);
// The shared tail of the reference kinds: the no-article word is the name word
// without its article, then the title is composed.
void compose_title_from_word(std::string &title, int32_t form, const std::string &name_word);
