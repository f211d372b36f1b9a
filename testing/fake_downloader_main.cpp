// A stand-in for the companion downloaders in tests, copied into place as
// dravo1.exe or kordel3.exe. Like the real ones it works in the current
// directory: it notes every name it finds there in seen.txt (sorted, one a
// line, as ls shows them: seen.txt itself and names beginning with "." left
// out) and then leaves one new page, named after the downloader it stands
// for: p1.htm ("fresh page" and LF) for dravo1, q1.htm ("new page") for
// kordel3.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void write_bytes(const char* name, const std::string& bytes) {
  if (std::FILE* out = std::fopen(name, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
}

std::string names_seen() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name != "seen.txt" && name.front() != '.') names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argc > 0 ? std::filesystem::path(argv[0]).stem().string() : "";
  write_bytes("seen.txt", names_seen());
  if (self == "kordel3") {
    write_bytes("q1.htm", "new page");
  } else {
    write_bytes("p1.htm", "fresh page\n");
  }
  return 0;
}
