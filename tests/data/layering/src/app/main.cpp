// Layering check fixture: the top floor may include every area.
#include "app/engine_main.h"
#include "render/screen.h"
#include "ui/widget.h"
