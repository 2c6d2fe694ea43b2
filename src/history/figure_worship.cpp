// What a figure's worship asks of the creature that carries its personality.
#include "defs/personality_vocab.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "units/personality.h"

void history_figurest::add_worship_needs(personalityst &personality) const
{
  for (const histfig_hf_linkst *link : histfig_links) {
    if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY) continue;
    const int32_t severity = prayer_need_severity(link->link_strength);
    if (severity == 0) continue;
    personality.raise_need(NEED_PRAY_TO_HF, link->target_hf, severity);
    personality.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
  }
}
