#pragma once
// What the ui area plugs into the ground floor at start-up: the warning modal
// as the warning window of the error log and the path code, the yes/no modal
// for the settings' start-up question, and the crash report's lines for the
// widget phases.
void register_ui_callbacks();
