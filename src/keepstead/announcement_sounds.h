#pragma once
// Which sound a new announcement plays: a sound definition that lists the
// announcement's type, drawn at random among all that do.

#include <cstdint>

// The default sound of alerts.
inline constexpr int32_t ALERT_SOUND_NUMBER = 10;

// The sound number of one sound definition listing `type`, drawn uniformly;
// with none, the alert sound when the type is flagged as an alert, else -1
// (no sound).
int32_t announcement_sound_number(int16_t type, bool alert);
