#pragma once
// The building tick: once a simulation tick every building in play takes its
// turn (its contents' weather, position and heat, then the kind's own
// update), with the upkeep that goes with buildings: storage checks for
// items newly on the ground, the bridge and machine support checks, the
// power networks, and wear on clothing left on refuse piles.

// Runs one tick of every building in play and of the upkeep above.
void update_building_states();

// The refuse-pile wear step: every armour, trousers, helm, glove or shoe item
// lying on (or in a container on) a tile of a pile that takes refuse but
// neither finished goods nor armour gains one full wear level's ticks.
void wear_refuse_pile_clothing();
