#include "driver/command_line.h"

int main(int argc, char** argv) { return driver::program_main(argc, argv); }
