#pragma once
// The one-time preparation between arming the crash reports and opening the
// window: it ends by putting the first screen on the stack. Answers false when
// the program must not go on (the engine start then exits with status 1).
bool initial_preparation();
