// Names and the phrases built from them: generating names from a language of
// a realistic size (100,000 names must take at most a second), and one link
// phrase naming a figure (at most 5 microseconds).

#include <benchmark/benchmark.h>

#include <string>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/name_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/language.h"
#include "history/link_phrases.h"
#include "history/name.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// 2,000 words in every position, a dozen symbols of 150 words, one language.
void fill_language(language_tablesst &tables)
{
  tables.clear();
  const uint32_t all_places = LANGUAGE_WORD_FRONT_COMPOUND_NOUN_SING | LANGUAGE_WORD_REAR_COMPOUND_NOUN_SING |
                              LANGUAGE_WORD_THE_NOUN_SING | LANGUAGE_WORD_THE_NOUN_PLUR |
                              LANGUAGE_WORD_THE_COMPOUND_NOUN_SING | LANGUAGE_WORD_OF_NOUN_SING |
                              LANGUAGE_WORD_OF_NOUN_PLUR | LANGUAGE_WORD_FRONT_COMPOUND_ADJ;
  language_translationst *language = tables.new_language_translation();
  language->token = "BENCH";
  for (int i = 0; i < 2000; ++i) {
    language_wordst *word = tables.new_language_word();
    word->token = "W" + std::to_string(i);
    word->forms[WORD_FORM_NOUN_SING] = "word" + std::to_string(i);
    word->forms[WORD_FORM_NOUN_PLUR] = "words" + std::to_string(i);
    word->forms[WORD_FORM_ADJ] = "wordy" + std::to_string(i);
    word->flags = all_places;
    word->adj_dist = int8_t(i % 7);
    // One spelling is pushed for each word in the same pass, so spelling i belongs to word i.
    language->spellings.push_back("spell" + std::to_string(i));
  }
  const char *symbols[] = {"DOMESTIC", "EVIL", "HOLY", "UGLY", "SUBORDINATE", "NEGATIVE",
                           "NAME_CAVE", "NAME_SWAMP", "VIOLENT", "PROTECT", "NAME_WAR", "DEATH"};
  int offset = 0;
  for (const char *token : symbols) {
    language_symbolst *symbol = tables.new_language_symbol();
    symbol->token = token;
    // Steps of 7 keep a symbol's 150 words distinct, since the last lies 149 * 7 = 1043 past the
    // first, less than 2000. The modulo wraps later symbols: the twelfth starts at 11 * 131 = 1441
    // and ends at 2484, which becomes word 484.
    for (int i = 0; i < 150; ++i) symbol->words.push_back((offset + i * 7) % 2000);
    offset += 131;
  }
  // Comes last, once the words and symbols it works from are in the tables.
  build_naming_contexts(tables);
}

void BM_GenerateNames(benchmark::State &state)
{
  language_tablesst tables;
  fill_language(tables);
  // The fixed seed makes runs repeatable. It is set outside the loop, so later batches go on along
  // the same random sequence.
  push_random_seed(1);
  const int16_t types[] = {NAME_TYPE_UNIT, NAME_TYPE_ENTITY_SITE, NAME_TYPE_ITEM, NAME_TYPE_CAVE, NAME_TYPE_SQUAD};
  for (auto _ : state) {
    // The time reported is for the whole batch, so the limit of one second shows as 1,000 ms, or
    // 10 microseconds a name.
    for (int i = 0; i < 100000; ++i) {
      namest name;
      make_name_from_word_set(tables, name, -1, types[i % 5], i % NAMING_CONTEXT_COUNT);
      benchmark::DoNotOptimize(name.words[0]);
    }
  }
  pop_random_generator();
}
BENCHMARK(BM_GenerateNames)->Unit(benchmark::kMillisecond);

void BM_FigureLinkPhrase(benchmark::State &state)
{
  // The phrase call below takes an id but no tables, so the language, creature and figures go into
  // the global world.
  fill_language(world.language);
  auto *creature = new creature_rawst();
  creature->name[0] = "dwarf";
  world.raws.creatures.creatures.push_back(creature);
  for (int32_t id = 0; id < 5000; ++id) {
    auto *figure = new history_figurest();
    figure->global_id = id;
    // Race 0 and language 0 are the single creature and the single language made above.
    figure->race = 0;
    figure->name.has_name = true;
    figure->name.firstname = "urist";
    figure->name.language = 0;
    // The modulo keeps both indices inside the 2,000 words: figure 1999 gets words 1999 and 0.
    figure->name.words[NAME_WORD_SLOT_FRONT_COMPOUND] = id % 2000;
    figure->name.words[NAME_WORD_SLOT_REAR_COMPOUND] = (id + 1) % 2000;
    world.history.figures.push_back(figure);
  }
  history_text_contextst context;
  init_history_text_context(context);
  context.flags = HISTORY_TEXT_LINK_MARKUP;
  int32_t id = 0;
  std::string out;
  for (auto _ : state) {
    out.clear();
    append_figure_name(out, id, context, 0, 0);
    benchmark::DoNotOptimize(out.data());
    // 7 and 5000 share no factor, so all 5,000 figures come up before one repeats: after 4998
    // comes 5.
    id = (id + 7) % 5000;
  }
  // The world outlives this function, which the library may call several times; left filled, it
  // would gain a second set of figures with the same ids.
  world.history.clear();
  world.raws.creatures.clear_creatures();
  world.language.clear();
}
BENCHMARK(BM_FigureLinkPhrase);

}  // namespace
