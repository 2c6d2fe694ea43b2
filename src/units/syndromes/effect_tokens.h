#pragma once
// The effect tags of a syndrome: the 49 CE_ tags that add an effect to every
// current syndrome, CE that shapes the current effects and CDI that fills the
// interaction a CE_CAN_DO_INTERACTION effect grants.

#include <string>

class tag_cursorst;
struct syndrome_targetsst;

// True when the token is a CE_ tag, CE or CDI (also with missing or bad
// arguments, which leave error-log lines); false, changing nothing, for any
// other token.
bool parse_effect_token(const std::string &token, tag_cursorst &tag, syndrome_targetsst &targets);
