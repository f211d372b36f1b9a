#pragma once
// Running a page downloader in the working directory. The page files of an
// earlier run must be gone when the downloader starts, but they are the
// user's only copy until it has fetched new ones: they are moved aside into a
// hidden folder of the working directory first, deleted once the downloader
// has run, and put back when it could not even start.

#include <string>
#include <vector>

namespace console {
class Console;
}

namespace download {

// What became of a downloader run.
enum class DownloadOutcome {
  Ran,            // the downloader ran; the old page files are deleted
  NotFound,       // no such program; nothing was touched
  CouldNotStart,  // it is there but could not be started; the page files are back
};

// What a downloader run clears away first.
struct DownloaderRun {
  std::string program;                   // "dravo1.exe"
  char prefix = 'p';                     // page files "<prefix><digits>.htm" and ".txt"
  std::vector<std::string> other_files;  // further files to clear ("searches.txt")
};

// True for the names of page files of `prefix`: the prefix, a page number
// (digits, a minus sign before them for a negative one), ".htm" or ".txt".
// "p12.htm" and "p-3.txt" are; "plan.txt", "portfolio.htm", "p1a.htm" are not.
bool is_page_file_name(const std::string& name, char prefix);

// Locates `run.program` (working directory first, then PATH). When it is
// found: moves the other files and every page file of the prefix aside, runs
// the program through the console and waits for it, then deletes what was
// moved aside, or puts it back when the program could not be started.
DownloadOutcome run_downloader(console::Console& console, const DownloaderRun& run);

// The lines a run of the downloader ends with when it did not run.
struct DownloaderLines {
  const char* missing;      // the program was not found
  const char* not_started;  // it is there but could not be started
};

// As run_downloader; when the program is missing or could not be started,
// the line for that is printed on the console and noted in the run record.
void run_downloader_noting(console::Console& console, const DownloaderRun& run, const DownloaderLines& lines);

}  // namespace download
