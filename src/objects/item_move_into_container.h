#pragma once
// Putting an item into a container item: out of any container and off the
// ground first, then linked both ways at the container's place.

class itemst;

void move_item_into_container(itemst &item, itemst &container);
