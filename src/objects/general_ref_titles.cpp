// Title words of the reference kinds that look at no target: each hands the
// composer its own fixed pair of words.

#include <string>

#include "objects/general_ref.h"
#include "objects/title_composer.h"

namespace {

void compose_fixed(std::string &out, int32_t form, const char *name_word, const char *no_article_word)
{
  out.clear();
  compose_title(out, form, name_word, no_article_word);
}

}  // namespace

void general_ref_entity_popst::get_title_words(int32_t form, std::string &out)
{
  compose_fixed(out, form, "the Creatures", "Creatures");
}

void general_ref_creaturest::get_title_words(int32_t form, std::string &out)
{
  compose_fixed(out, form, "the Creature", "Creature");
}

void general_ref_item_typest::get_title_words(int32_t form, std::string &out)
{
  compose_fixed(out, form, "the Treasure", "Treasure");
}

void general_ref_coinbatchst::get_title_words(int32_t form, std::string &out)
{
  compose_fixed(out, form, "the Coins", "Coins");
}

void general_ref_entity_art_imagest::get_title_words(int32_t form, std::string &out)
{
  compose_fixed(out, form, "the Art", "Art");
}
