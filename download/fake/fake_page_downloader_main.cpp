// A stand-in for a page downloader: leaves two pages of the prefix it is
// named after ("kordel3.exe" leaves q1.htm and q2.htm, any other name p1.htm
// and p2.htm), and lists in "downloader_saw.txt" the names of the files it
// found in the directory when it started.

#include <filesystem>
#include <fstream>
#include <string>

int main(int, char** argv) {
  namespace fs = std::filesystem;
  const std::string name = fs::path(argv[0]).filename().string();
  const char prefix = name.rfind("kordel3", 0) == 0 ? 'q' : 'p';
  {
    std::ofstream saw("downloader_saw.txt", std::ios::binary);
    for (const auto& entry : fs::directory_iterator(".")) saw << entry.path().filename().string() << '\n';
  }
  for (int n = 1; n <= 2; ++n) {
    std::ofstream page(std::string(1, prefix) + std::to_string(n) + ".htm", std::ios::binary);
    page << "downloaded page " << n << '\n';
  }
  return 0;
}
