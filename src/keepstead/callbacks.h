#pragma once
// What the keepstead area plugs into the ground floor at start-up: the crash
// report's lines for a squad, and the race of the keepstead in play.
void register_keepstead_callbacks();
