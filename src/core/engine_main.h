#pragma once
// The program's main routine: brings SDL, the threads, the settings and the
// window up in order, runs the main loop and takes everything down again.

int engine_main(int argc, char **argv);
