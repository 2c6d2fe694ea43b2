#pragma once
// identityst: an assumed identity a figure or unit may act under, either a
// made-up persona or an impersonation of another figure. Declared so far: its
// id, the name it goes by, the race and caste it presents, the figure it
// impersonates, the profession and entity it claims; and the phrase that
// names it in history and conversation text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/figure_profiles.h"
#include "history/name.h"

struct history_figurest;
struct history_text_contextst;

struct identityst {
    int32_t id = -1;
    namest name;
    int32_t race = -1;              // used as a 16-bit race index
    int16_t caste = -1;
    int32_t impersonated_hf = -1;   // -1: a made-up identity
    int16_t profession = -1;        // -1: the identity claims none
    int32_t entity_id = -1;         // the civilisation or group it claims
    // What entities think of whoever acted under the identity, by entity id
    // ascending.
    std::vector<std::unique_ptr<entity_reputationst>> entity_reputations;
    // Who made the identity and goes by it, how it was made (3 an agent's
    // cover), and the birth it claims.
    int32_t user_hfid = -1;
    int32_t kind = 0;
    int32_t birth_year = -1000000001;
    int32_t birth_tick = 0;
    // The belief system the identity professes; -1 none. Saved (3562 on).
    int32_t belief_system_id = -1;

    // The name shown for the identity: the impersonated figure's when that
    // figure has a name, else its own.
    const namest &get_name() const;

    // Appends the phrase for identity `identity_id` of the world's list:
    // "a secret identity" for one that is not there, the impersonated
    // figure's phrase, or the persona by name (quoted when the speaker does
    // not see through it), race, profession and entity. `grammar_case` and
    // `form` are those of append_figure_name; `speaker_view` tells it as the
    // context's speaker sees it.
    static void describe(std::string &out, int32_t identity_id, const history_text_contextst &context,
                         int16_t grammar_case, int16_t form, bool speaker_view);
};

// The identity of that id in the world's list, or null.
const identityst *find_identity(int32_t identity_id);
// The name a figure goes by: that of the identity it currently uses, else its
// own.
const namest &figure_shown_name(const history_figurest &figure);
