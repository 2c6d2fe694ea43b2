#pragma once
// Putting an item into a container item. A container that already lies,
// however deep, inside the item is first taken out and put where the item
// is, so that nothing ends up inside itself; the item then leaves the
// ground, its container, its holder and its riders, is linked both ways with
// the container, and the artifacts it is or holds follow it to the unit that
// ends up carrying them or to the container's place.

struct itemst;

void move_item_into_container(itemst &item, itemst &container);
