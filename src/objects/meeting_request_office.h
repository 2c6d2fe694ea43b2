#pragma once
// Who receives a visitor's meeting request: the entity and the position
// responsibility a request of a kind goes to (the production manager, the
// official who meets workers, a priest of the visitor's own religion at the
// player's site). Whether someone holds such a position is
// `unitst::request_has_receiver`.

#include <cstdint>

struct unit_meeting_requestst;
struct unitst;

// Fills the entity (the keepstead's group unless a religion receives the
// request) and the responsibility (-1 when no office settles the request).
void request_office(const unit_meeting_requestst &request, const unitst *unit, int32_t &entity_id,
                    int16_t &responsibility);

inline constexpr int16_t RESPONSIBILITY_MEET_WORKERS = 3;
inline constexpr int16_t RESPONSIBILITY_MANAGE_PRODUCTION = 4;
inline constexpr int16_t RESPONSIBILITY_RELIGION = 15;
