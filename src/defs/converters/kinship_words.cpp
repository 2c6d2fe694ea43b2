/*
 * Builds English words for kinship and reputation from tables indexed by the numeric kind. The
 * kinship word is put together in order: article, word, plural ending. The article and plural
 * rules refer to table positions by number, so moving an entry means changing those numbers as
 * well.
 */
#include "defs/converters/kinship_words.h"

#include <algorithm>
#include <iterator>

namespace {

// The position is the kinship value, so the order is fixed: 6 is "eldest son" and 64 is
// "grandchild".
constexpr const char *KINSHIP_WORDS[] = {
    "mother", "father", "parent", "husband", "wife", "spouse",
    "eldest son", "second eldest son", "third eldest son", "fourth eldest son", "fifth eldest son",
    "sixth eldest son", "seventh eldest son", "eighth eldest son", "ninth eldest son", "tenth eldest son",
    "son", "youngest son", "only son",
    "eldest daughter", "second eldest daughter", "third eldest daughter", "fourth eldest daughter",
    "fifth eldest daughter", "sixth eldest daughter", "seventh eldest daughter", "eighth eldest daughter",
    "ninth eldest daughter", "tenth eldest daughter", "daughter", "only daughter", "youngest daughter",
    "eldest child", "second eldest child", "third eldest child", "fourth eldest child", "fifth eldest child",
    "sixth eldest child", "seventh eldest child", "eighth eldest child", "ninth eldest child",
    "tenth eldest child", "child", "youngest child", "only child",
    "paternal grandmother", "paternal grandfather", "maternal grandmother", "maternal grandfather",
    "grandmother", "grandfather", "grandparent",
    "older brother", "older sister", "older sibling", "younger brother", "younger sister", "younger sibling",
    "cousin", "aunt", "uncle", "niece", "nephew", "sibling", "grandchild",
    "older half-brother", "older half-sister", "older half-sibling",
    "younger half-brother", "younger half-sister", "younger half-sibling", "half-sibling",
};
// Stops the build when a word is added or dropped, but can't notice two that changed places.
static_assert(std::size(KINSHIP_WORDS) == 72);

// The kinds whose word begins with a vowel.
constexpr int16_t TAKES_AN[] = {6, 13, 18, 19, 26, 30, 32, 39, 44, 52, 53, 54, 59, 60, 65, 66, 67};

constexpr const char *REPUTATION_WORDS[] = {
    "hero", "animal partner", "brawler", "psycho", "trade partner", "friendly", "killer", "murderer",
    "comrade", "respected group", "hated group", "enemy fighter", "friendly fighter", "bully", "brigand",
    "loyal soldier", "monster", "storyteller", "poet", "bard", "dancer", "quarreler", "flatterer", "hunter",
    "protector of weak", "treasure hunter", "thief", "information source", "preserver of knowledge",
    "intruder", "preacher",
};
// Guards the count only; the order must still match the reputation values.
static_assert(std::size(REPUTATION_WORDS) == 31);

constexpr int16_t KINSHIP_WIFE = 4, KINSHIP_GRANDCHILD = 64;

}  // namespace

void get_kinship_word(int16_t kinship, std::string &out, bool article, bool plural)
{
  out.clear();
  if (article) out += std::find(std::begin(TAKES_AN), std::end(TAKES_AN), kinship) != std::end(TAKES_AN) ? "an " : "a ";
  const bool known = kinship >= 0 && size_t(kinship) < std::size(KINSHIP_WORDS);
  // The one irregular plural that no added ending can make, so it is written whole and returns
  // before the endings below.
  if (kinship == KINSHIP_WIFE && plural) {
    out += "wives";
    return;
  }
  out += known ? KINSHIP_WORDS[kinship] : "no relationship";
  if (!plural) return;
  // Kinds 32 to 44 and 64 end in "child" and take "ren", giving "eldest children" or
  // "grandchildren". The noun stands last in the table's words, so an ending added to the whole
  // phrase is enough.
  const bool child = (kinship >= 32 && kinship <= 44) || kinship == KINSHIP_GRANDCHILD;
  out += child ? "ren" : "s";
}

void get_reputation_word(int32_t reputation, std::string &out)
{
  // The lower bound is tested first, so a negative value yields "NONE" without being used as an
  // index.
  out = reputation >= 0 && size_t(reputation) < std::size(REPUTATION_WORDS) ? REPUTATION_WORDS[reputation] : "NONE";
}
