/*
 * Supplies the merchant's words for the trade screen: a full reply chosen by the number in
 * panel.reply, and a short mood phrase chosen by a willingness score. Replies vary with the
 * merchant civilization's ethics, with its ties to the keepstead, and in one case with a past
 * robbery. Nothing is stored here; each call builds its text from the panel and the global
 * plotinfo and world, so the same reply number can read differently once those change.
 */
#include "keepstead/trade_speech.h"

#include "defs/converters/ethic_tables.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/trade_screen.h"
#include "keepstead/visit_records.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

int16_t civ_ethic(const historical_entityst *civ, int32_t action)
{
  // A missing civilization or raw definition counts as having no response. action is used as an
  // index without a check, so it must be a valid ethic.
  if (!civ || !civ->entity_raw) return ETHIC_RESPONSE_NONE;
  return civ->entity_raw->base_ethic[action];
}

bool own_civ(const trade_panelst &panel)
{
  return panel.merchant_entity && panel.merchant_entity->id == plotinfo.civ_id;
}

std::string greeting(const trade_panelst &panel)
{
  const historical_entityst *civ = panel.merchant_entity;
  // Order decides the greeting: the own civilization comes first, then ethical ones, then those of
  // the keepstead's race. An ethical civilization of the same race therefore gets the ethical
  // greeting.
  if (own_civ(panel))
    return std::string(plotinfo.is_capital ? "Greetings from the outer lands.  " : "Greetings from the Vudizurododus.  ") +
           "Your efforts are legend there.  Let us trade!";
  if (trade_civ_is_ethical(civ)) return "Greetings.  We are enchanted by your more ethical works.  We've come to trade.";
  if (civ && civ->race == plotinfo.race_id)
    return "Greetings from our mountain halls to yours.  Let us strengthen our bonds in trade.";
  std::string craft;
  // The broker's race and caste may have their own word for a craftsman. If the lookup fails,
  // anything it wrote is dropped, and an empty result falls back to "craftsman", which the
  // sentence below turns into "craftsmanship".
  if (panel.broker &&
      !world.raws.creatures.get_profession_name(craft, panel.broker->race, panel.broker->caste, PROFESSION_CRAFTSMAN,
                                                false, false))
    craft.clear();
  if (craft.empty()) craft = "craftsman";
  std::string race;
  get_creature_name(plotinfo.race_id, race, true, -1);
  return "Greetings.  The " + craft + "ship of the " + race + " is unparalleled.  Let's make a deal!";
}

} // namespace

// One objection is enough, to killing either animals or plants. For animals, accepting it only in
// self-defense or for an extreme reason also counts; for plants only outright disapproval does.
bool trade_civ_is_ethical(const historical_entityst *civ)
{
  const int16_t animal = civ_ethic(civ, ETHIC_KILL_ANIMAL);
  return ethic_response_is_disapproval(animal) || animal == ETHIC_RESPONSE_JUSTIFIED_IF_EXTREME_REASON ||
         animal == ETHIC_RESPONSE_JUSTIFIED_IF_SELF_DEFENSE ||
         ethic_response_is_disapproval(civ_ethic(civ, ETHIC_KILL_PLANT));
}

// The words come without quotation marks, which the screen adds. Numbers with no case, such as -1
// and 21 to 23, give an empty string.
std::string trade_reply_words(const trade_panelst &panel)
{
  const bool ethical = trade_civ_is_ethical(panel.merchant_entity);
  switch (panel.reply) {
    case 0: return greeting(panel);
    case 1: return "These goods are too heavy and cheap for me to consider.";
    case 2: return "I cannot take so much -- and at such cost!";
    case 3: return "Do not tempt me!  My beasts of burden cannot possibly haul such a load.";
    case 4: return "I wish I could take so much, but my animals...";
    case 5: return "I must make a profit.  There is simply not enough value here.";
    case 6: return "I won't trade at a loss.";
    case 7: return "Ah, wonderful.  Thank you for your business.";
    case 8: return ethical ? "You are too kind." : "I will see that our leader gets this offering.";
    case 9: return "Take what you wish.  I can't stop you.";
    case 10:
      return ethical ? "You wish to make an offering?  We love gifts."
                     : "You wish to make an offering to our leader?  This would please us greatly.  What do you offer?";
    case 11:
      return ethical ? "[Chuckles]  How droll."
                     : "[Laughs uproariously]  You had me going there.  Obviously, your copious wit is matched only by "
                       "your industry!";
    case 12: return "I am a merchant, yes.  You see, I wish to trade.  Which of my goods do you desire?";
    case 13:
      return "Yes, and trade we will!  Simply tell me what interests you and what you're prepared to offer in exchange.";
    case 14: return "Ah, but my goods are not free!  What do you offer in trade?";
    case 15: return "These _are_ fine items, aren't they?  Now, what do offer for them?";
    case 16: return "For me?  At no price?  I can accept your offer, or perhaps you wish to trade.";
    // Sharing either the civilization or the race is enough for the familiar wording, so this test
    // is wider than own_civ alone.
    case 17:
      if (own_civ(panel) || (panel.merchant_entity && panel.merchant_entity->race == plotinfo.race_id))
        return "My stones, are you giving me those?  Do you wish to trade or to make an offering to our leader?";
      return "Are these gifts?  Do you wish to trade?";
    case 18:
      return "You truly despise life, don't you?  I am beside myself with grief.  Perhaps we will show you how they "
             "suffered.";
    case 19: return "I see your low race still revels in death.  That poor, gentle creature...";
    case 20: return "Once a beautiful tree, and now?  It is a rude bauble, fit only for your kind.";
    case 24:
      return "Please understand the journey must be profitable.  Perhaps you'd consider tossing in a little extra?";
    case 25: return "You'll need more goods to make this arrangement.  All I see here is not enough.";
    case 26:
      return "Even with your combined trade goods, such as they are, I can't fathom you ending up with the items you "
             "desire.";
    // The bitter line needs both an ethical civilization and a robbed caravan; otherwise the
    // merchant just asks what is wanted.
    case 27:
      // The caravan robbed before is the one that comes back offended.
      if (ethical && panel.caravan && (panel.caravan->flags & CARAVAN_FLAG_ROBBED))
        return "A hairy drunkard has come hither to once more disrespect the sanctity of life, I see.";
      return "What do you want?";
    case 28:
      return ethical ? "Leave it to the besotted dullard to miss the finer points of discourse.  I'm leaving.  Do reflect."
                     : "Your childish games have made me tired.  Perhaps next time I visit you'll take this seriously.";
    default: return std::string();
  }
}

trade_mood_phrasest trade_mood_phrase(int32_t mood)
{
  // The verb has to fit the phrase chosen below, so its limit must move together with the 20
  // threshold. A mood of 20 gives " seems to be rapidly losing patience", while 19 gives " is not
  // going to take much more of this". The spaces around the verb let the caller join name, verb
  // and phrase directly.
  const char *verb = mood <= 19 ? " is " : " seems ";
  // The thresholds are tested from high to low, so each needs only a lower bound. A mood of 79
  // fails the first two and reads as pleased; 0 and below fall through to unwilling.
  if (mood >= 100) return {verb, "ecstatic with the trading", 2, true};
  if (mood >= 80) return {verb, "very happy about the trading", 3, true};
  if (mood >= 60) return {verb, "pleased with the trading", 1, true};
  if (mood >= 40) return {verb, "willing to trade", 7, true};
  if (mood >= 20) return {verb, "to be rapidly losing patience", 6, true};
  if (mood >= 1) return {verb, "not going to take much more of this", 4, true};
  return {verb, "unwilling to trade", 5, true};
}
