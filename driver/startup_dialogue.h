#pragma once
// The start-up dialogue of MAIN: whether to run the patent downloader first,
// the page number to begin with and whose places to map.

#include <optional>
#include <string>

namespace console {
class Console;
}

namespace driver {

// The answers, under the names the settings snapshot stores them by.
struct StartupAnswers {
  std::string download_answer = "Y";  // V2: one character, upper-cased
  long long start_number = 1;         // V3: the first page number
  std::string map_choice = "inv";     // V4: "inv" or "ass", lower-cased
  long long page_counter = 1;         // N: the start number once the form is accepted
};

// Answers given before the run (on the command line); each one replaces its
// question, and the answers hold it as the dialogue would have left it.
struct GivenAnswers {
  std::optional<std::string> download_answer;  // "Y" or "N"
  std::optional<long long> start_number;       // within the page key's range
  std::optional<std::string> map_choice;       // "inv" or "ass"
};

// The first screen: the download question at row 15. Returns the answer
// upper-cased ("Y" after Esc or when the input has run out).
std::string ask_download_answer(console::Console& console);

// Clears searches.txt and the page files p<N>.htm and p<N>.txt away, runs
// dravo1.exe (working directory first, then PATH) and waits for it. When
// dravo1.exe is nowhere to be found, or cannot be started, the files stay
// and one line says so.
void download_pages(console::Console& console);

// The second screen: start number and map choice, asked again with the
// defaults over the same places until the map choice is "inv" or "ass" and
// the start number fits the page key (a number that does not is refused with
// kStartNumberRefusal on row 19). A field whose answer is given is not shown;
// with both given there is no form. Fills start_number, map_choice and
// page_counter.
void ask_start_and_map(console::Console& console, StartupAnswers& answers, const GivenAnswers& given = {});

// The whole dialogue: first screen, the download when the answer is "Y",
// second screen; the answers given replace their questions. An interrupt
// stops it after the form or the downloader it arrived in.
StartupAnswers run_startup_dialogue(console::Console& console, const GivenAnswers& given = {});

// The line printed when the downloader is missing.
extern const char* const kDownloaderMissingLine;
// The line printed when the downloader is there but cannot be started.
extern const char* const kDownloaderNotStartedLine;

}  // namespace driver
