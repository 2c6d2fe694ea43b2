#pragma once
// The adventure screen's description of the tile under the mouse: while the
// adventurer waits and no menu or announcement covers the map, the look list
// names what lies on the hovered tile of the view's level, rebuilt for a new
// tile at once and for a resting one every half second; otherwise it is
// emptied.

// Whether a menu or announcement of the adventure screen covers the map, so
// that nothing is described.
bool adventure_hover_blocked();

void update_adventure_hover_description();
