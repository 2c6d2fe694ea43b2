#pragma once
// Puts chosen SKY and CHASM looks into the play settings for one test and the
// old ones back afterwards.

#include "defs/d_init.h"

struct sky_settings_override {
  d_init_tilest saved_sky = d_init.sky, saved_chasm = d_init.chasm;

  sky_settings_override(d_init_tilest sky, d_init_tilest chasm)
  {
    d_init.sky = sky;
    d_init.chasm = chasm;
  }
  ~sky_settings_override()
  {
    d_init.sky = saved_sky;
    d_init.chasm = saved_chasm;
  }
  sky_settings_override(const sky_settings_override &) = delete;
  sky_settings_override &operator=(const sky_settings_override &) = delete;
};
