// Vortik's entry point: the command line, then the IDE in its start-up order (program/StartUp).
#include "program/StartUp.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
