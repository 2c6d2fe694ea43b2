#include "keepstead/game.h"

gamest game;
