#include <string>
#include <string_view>
#include <vector>

#include "driver/run_driver.h"
#include "export/export_command.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "export") {
    return dataset::export_main(std::vector<std::string>(argv + 2, argv + argc));
  }
  return driver::run_program();
}
