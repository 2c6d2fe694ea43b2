#pragma once
// The offer, at most once per run, to switch on multithreading when a large
// game runs slowly without it. The keepstead and adventure main screens ask
// once per logic step.

// Set once the question has been asked; never cleared during the run.
extern bool multithread_nag_shown;

// Units on the map from which a slow game gets the offer, and the rate below
// which it counts as slow.
inline constexpr int MULTITHREAD_NAG_UNITS = 200;
inline constexpr int MULTITHREAD_NAG_FPS = 50;

void check_multithread_nag();
