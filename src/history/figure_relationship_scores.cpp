// The character's colouring of a new relationship's scores.
#include <algorithm>

#include "defs/personality_vocab.h"
#include "history/figure_personality_profile.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"

namespace {

// A facet as the character acts on it now, within 0..100.
int32_t acting_facet(const personalityst &p, int32_t facet)
{
    // The change is added on top of the stored facet, and the sum can leave the range: 90 with a
    // change of 20 counts as 100.
    int32_t v = p.facets[facet];
    if (p.uwss_pers_change) v += (*p.uwss_pers_change)[size_t(facet)];
    return std::clamp(v, 0, 100);
}

// value * num / den, truncated, within the limit.
int32_t scaled(int32_t value, int32_t num, int32_t den, int32_t limit)
{
    // Multiplying first keeps the fraction: 30 * 5 / 4 gives 37, while 5 / 4 alone would truncate
    // to 1.
    return std::min(value * num / den, limit);
}

} // namespace

void temper_relationship_scores(const history_figurest &owner, attitude_recordst &scores, const unitst *unit)
{
    // The soul of a unit at hand goes before the figure's stored personality; with neither, the
    // scores stay as they are.
    const personalityst *p = unit && unit->current_soul ? &unit->current_soul->personality
                             : owner.info && owner.info->personality ? &owner.info->personality->personality
                                                                     : nullptr;
    if (!p) return;
    if (scores.love > 0) {
        const int32_t f = acting_facet(*p, FACET_LOVE_PROPENSITY);
        // A love of 40 becomes 80 at facet 95, 60 at 80 and 50 at 70; at 60 or below it is
        // unchanged.
        if (f > 90) scores.love = scaled(scores.love, 2, 1, 100);
        else if (f > 75) scores.love = scaled(scores.love, 3, 2, 100);
        else if (f > 60) scores.love = scaled(scores.love, 5, 4, 100);
    } else if (scores.love < 0 && acting_facet(*p, FACET_HATE_PROPENSITY) > 90) {
        // Doubling -60 gives -120, which is held at -100.
        scores.love = std::max(scores.love * 2, -100);
    }
    if (scores.fear > 0) {
        const int32_t b = acting_facet(*p, FACET_BRAVERY);
        // Low bravery raises fear and high bravery cuts it: 40 becomes 60 at facet 20 and 10 at
        // 95.
        if (b < 10) scores.fear = scaled(scores.fear, 2, 1, 100);
        else if (b < 25) scores.fear = scaled(scores.fear, 3, 2, 100);
        else if (b < 40) scores.fear = scaled(scores.fear, 5, 4, 100);
        else if (b <= 60) {
        } else if (b <= 75) scores.fear /= 2;
        else if (b <= 90) scores.fear /= 3;
        else scores.fear /= 4;
    }
    if (scores.loyalty > 0) {
        // The stronger facet decides, so gratitude 5 with dutifulness 70 counts as 70.
        const int32_t g = std::max(acting_facet(*p, FACET_GRATITUDE), acting_facet(*p, FACET_DUTIFULNESS));
        if (g < 10) scores.loyalty = 0;
        else if (g < 25) scores.loyalty /= 3;
        else if (g < 40) scores.loyalty /= 2;
        else if (g <= 60) {
        } else if (g <= 75) scores.loyalty = scaled(scores.loyalty, 5, 4, 100);
        else if (g <= 90) scores.loyalty = scaled(scores.loyalty, 3, 2, 100);
        else scores.loyalty = scaled(scores.loyalty, 2, 1, 100);
    }
    const int32_t t = acting_facet(*p, FACET_TRUST);
    int32_t shift = 0;
    if (t < 10) shift = -50;
    else if (t < 25) shift = -25;
    else if (t < 40) shift = -10;
    else if (t <= 60) shift = 0;
    else if (t <= 75) shift = 10;
    else if (t <= 90) shift = 25;
    else shift = 50;
    // Trust is shifted, not scaled, so even 0 moves: facet 95 makes it 50.
    scores.trust = std::clamp(scores.trust + shift, -100, 100);
}
