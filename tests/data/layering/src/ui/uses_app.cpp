// Layering check fixture: an area that includes the top floor, once by a
// relative path.
#include "app/engine_main.h"
#include "../app/hooks.h"
#include "ui/widget.h"
