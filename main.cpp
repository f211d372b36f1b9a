#include "driver/run_driver.h"

int main() { return driver::run_program(); }
