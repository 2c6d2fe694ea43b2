/*
 * Invents the arts of one people and stores their ids on its entity. The flags of the entity
 * definition choose the stages, which run in a fixed order: instruments, poetic forms, scale,
 * rhythm, musical forms, dance forms. Instruments come first because the pitch test that decides
 * on a scale reads the entity's instrument list. One word list is passed from the scale through
 * the rhythm to the dances, so these stages share its state.
 */
#include "history/art_culture_forms.h"

#include <string>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/itemdef_flags.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/object_generation.h"
#include "defs/world_raws.h"
#include "history/art_forms.h"
#include "history/culture_word_list.h"
#include "history/dance_form.h"
#include "history/entity.h"
#include "history/musical_form.h"
#include "history/poetic_form.h"
#include "history/scale_rhythm.h"
#include "world/world.h"

namespace {

// Values of a voice's vocal_kind, which are compared whole below and not tested as bits.
constexpr int32_t VOICE_SINGER = 1, VOICE_SPEAKER = 2, VOICE_CHANTER = 4;

// The draw gives 0 to 4, so the result is 2 to 6. The loops below call this in their initialiser,
// which draws the number once per kind of form.
int32_t form_count() { return 2 + random_below_int(5); }

// A scale is worth making for a people that can sing a tune or that plays an
// instrument of definite pitch.
bool culture_has_pitch(const historical_entityst &entity)
{
  if (entity.race != -1 &&
      world.raws.creatures.creature_has_flag(entity.race, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_SPEAKS))
    return true;
  const auto &instruments = world.raws.itemdefs.instruments;
  for (int16_t index : entity.instrument_types) {
    // The entity's entries serve as positions in the instrument list, so an instrument's id has to
    // match its index there. Entries outside the list are passed over.
    if (index < 0 || size_t(index) >= instruments.size()) continue;
    const auto *instrument = dynamic_cast<const itemdef_instrumentst *>(instruments[size_t(index)]);
    // An instrument whose lowest and highest pitch are equal has a single note and cannot carry a
    // scale.
    if (instrument && !instrument->flags.is_set(ITEMDEF_INSTRUMENT_FLAG_INDEFINITE_PITCH) &&
        instrument->maximum_pitch != instrument->minimum_pitch)
      return true;
  }
  return false;
}

// The instruments a people invents, asked of the generator before its music
// so that its forms can be played on them. Each family the definition asks
// for gets one to five instruments; what the run adds is the entity's own.
void generate_culture_instruments(historical_entityst &entity, const entity_rawst &raw)
{
  const int32_t families[4] = {ENTITY_RAW_FLAG_GENERATE_KEYBOARD_INSTRUMENTS, ENTITY_RAW_FLAG_GENERATE_STRINGED_INSTRUMENTS,
                               ENTITY_RAW_FLAG_GENERATE_WIND_INSTRUMENTS, ENTITY_RAW_FLAG_GENERATE_PERCUSSION_INSTRUMENTS};
  bool any = false;
  for (int32_t flag : families) any = any || raw.flags.is_set(flag);
  if (!any) return;
  generation_request request;
  entity.name.get_translated_name(request.seed, false, false);
  // The id keeps the seeds of two entities with the same name apart, as it does for the token
  // prefix below.
  request.seed += " " + std::to_string(entity.id);
  request.token_prefix = "ENT" + std::to_string(entity.id) + " ";
  request.source_enid = entity.id;
  // The order must match families above, since the loop pairs the two arrays by index.
  int32_t *counts[4] = {&request.instrument_def_number_keyboard, &request.instrument_def_number_stringed,
                        &request.instrument_def_number_wind, &request.instrument_def_number_percussion};
  for (int32_t i = 0; i < 4; ++i)
    if (raw.flags.is_set(families[i])) *counts[i] = random_below_int(5) + 1;
  const auto &items = world.raws.itemdefs;
  // The sizes before the run mark where its additions begin, which relies on new objects being
  // appended at the end. With 30 instruments before and 33 after, positions 30 to 32 are the
  // entity's own. Taking the sizes after the run would give the entity nothing.
  const size_t tools = items.tools.size(), instruments = items.instruments.size();
  const size_t reactions = world.raws.reactions.reactions.size();
  int32_t creature_start = -1;
  generate_scripted_objects(world.world_data, request, creature_start);
  for (size_t i = tools; i < items.tools.size(); ++i) entity.tool_types.push_back(items.tools[i]->id);
  for (size_t i = instruments; i < items.instruments.size(); ++i) entity.instrument_types.push_back(items.instruments[i]->id);
  // The crafts that make the new instruments are the people's own.
  for (size_t i = reactions; i < world.raws.reactions.reactions.size(); ++i)
    entity.reaction_indices.push_back(int32_t(i));
}

}  // namespace

void generate_culture_art_forms(historical_entityst &entity, int32_t x, int32_t y, int32_t site_value1,
                                int32_t site_value2)
{
  if (!entity.entity_raw) return;
  const entity_rawst &raw = *entity.entity_raw;
  generate_culture_instruments(entity, raw);
  const bool poems = raw.flags.is_set(ENTITY_RAW_FLAG_GENERATE_POETIC_FORMS);
  const bool music = raw.flags.is_set(ENTITY_RAW_FLAG_GENERATE_MUSICAL_FORMS);
  const bool dance = raw.flags.is_set(ENTITY_RAW_FLAG_GENERATE_DANCE_FORMS);
  art_form_contextst context;
  context.x = x;
  context.y = y;
  context.site_value1 = site_value1;
  context.site_value2 = site_value2;
  if (poems) {
    // The world keeps no prosody of its languages, so the forms are made
    // without metre or rhyme of the language.
    for (int32_t n = form_count(); n > 0; --n) {
      // The form already has its id and its place in the world list before it is generated, so the
      // id can be stored on the entity afterwards.
      poetic_formst *form = new_poetic_form();
      generate_poetic_form(entity, *form, nullptr, &context, nullptr);
      entity.poetic_form_ids.push_back(form->id);
      entity.flags |= ENTITY_FLAG_HAS_POETIC_FORMS;
    }
  }
  if (!music && !dance) return;
  // Scale, rhythm and dance move names are consecutive words of one list.
  culture_word_listst words;
  if (!raw.translation_token.empty()) init_culture_word_list(words, world.language, raw.translation_token);
  // A people without pitch still gets its musical forms; it just has no scale of its own.
  if (music && culture_has_pitch(entity)) {
    scalest *scale = new_scale();
    generate_scale(&entity, *scale, words);
    entity.scale_ids.push_back(scale->id);
  }
  // Made for music and for dance alike, so a people that only dances has a rhythm too.
  rhythmst *rhythm = new_rhythm();
  generate_rhythm(&entity, *rhythm, words);
  entity.rhythm_ids.push_back(rhythm->id);
  if (music) {
    for (int32_t n = form_count(); n > 0; --n) {
      musical_formst *form = new_musical_form();
      generate_musical_form(entity, *form, nullptr, &context);
      if (form->purpose == 0 || form->purpose == 1) {
        entity.flags |= ENTITY_FLAG_HAS_FESTIVE_MUSIC;
        for (const musical_form_voicest *voice : form->voices) {
          // A voice with an instrument is played, not sung, so the voices with instrument -1 alone
          // decide the singing and speaking flags. One chanter in a form of purpose 0 is enough to
          // set ENTITY_FLAG_SINGS.
          if (!voice || voice->instrument != -1) continue;
          if (voice->vocal_kind == VOICE_SINGER || voice->vocal_kind == VOICE_CHANTER) entity.flags |= ENTITY_FLAG_SINGS;
          if (voice->vocal_kind == VOICE_SPEAKER) entity.flags |= ENTITY_FLAG_SPEAKS_TO_MUSIC;
        }
      }
      entity.musical_form_ids.push_back(form->id);
    }
  }
  if (dance) {
    for (int32_t n = form_count(); n > 0; --n) {
      dance_formst *form = new_dance_form();
      generate_dance_form(entity, *form, words, nullptr, context);
      entity.dance_form_ids.push_back(form->id);
    }
  }
}
