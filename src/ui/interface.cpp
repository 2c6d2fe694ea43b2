// The global interface object and its root screen.
#include "ui/interface.h"

interfacest::interfacest() : view(viewscreenst::root_tag{}) {}

interfacest gview;
