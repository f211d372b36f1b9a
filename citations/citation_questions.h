#pragma once
// The two questions of the citation phase: whether to run the citation
// downloader kordel3.exe first, and the page number to begin with.

#include <optional>
#include <string>

namespace console {
class Console;
}

namespace citations {

// Shown when the answer is "Y" but kordel3.exe is neither in the working
// directory nor on PATH; nothing is deleted then.
inline constexpr const char* kDownloaderMissing =
    "The downloader kordel3.exe was not found; the citation pages present are used.";
// Shown when kordel3.exe is there but cannot be started; the citation pages
// present are kept.
inline constexpr const char* kDownloaderNotStarted =
    "The downloader kordel3.exe could not be started; the citation pages present are used.";

// Clears the screen and asks "Run kordel3.exe first ...?" (default "Y");
// returns the answer upper-cased.
std::string ask_download(console::Console& console);
// Clears the citation pages q<N>.htm and q<N>.txt away and runs kordel3.exe
// to its end; when the program cannot be found or started, the pages stay
// and kDownloaderMissing or kDownloaderNotStarted is printed.
void run_citation_downloader(console::Console& console);
// Clears the screen and asks "Begin with number" (default 1), again with the
// default until the number fits the page key; a number that does not is
// refused with kStartNumberRefusal on row 19.
long long ask_start_number(console::Console& console);

// Answers given before the run (on the command line); each one replaces its
// question.
struct GivenCitationAnswers {
  std::optional<bool> download;          // run kordel3.exe first
  std::optional<long long> start_number;  // within the page key's range
};

// The whole dialogue: both questions, with the downloader run between them
// when the first answer is "Y"; the answers given replace their questions.
// Returns the start number. An interrupt stops it after the form or the
// downloader it arrived in.
long long ask_citation_questions(console::Console& console, const GivenCitationAnswers& given = {});

}  // namespace citations
