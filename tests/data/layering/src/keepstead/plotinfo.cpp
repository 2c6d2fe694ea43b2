// Layering check fixture: the play state may use the definitions.
#include "defs/labors.h"
