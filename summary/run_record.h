#pragma once
// The run record: what a run read, where its page loops stopped, and every
// message, fault and "Default" answer along the way, kept for the summary
// written when the run ends. Every subsystem notes into the one record of the
// process; the page conversion notes from its worker threads too.

#include <mutex>
#include <string>
#include <vector>

namespace summary {

// The reach of one page loop (patent pages 'p' or citation pages 'q').
struct PageLoopReach {
  char prefix = 'p';           // 'p' or 'q'
  bool ran = false;            // the loop began
  long long start = 0;         // the start number
  long long pages_read = 0;    // pages loaded into the line table
  long long first_read = 0;    // number of the first page read (when pages_read > 0)
  long long last_read = 0;     // number of the last page read (when pages_read > 0)
  long long stopped_at = 0;    // the first number without a page, which ended the loop
  bool ended = false;          // the loop reached stopped_at (false: the run stopped within it)
};

// Everything noted so far, as one value.
struct RunFacts {
  PageLoopReach patent_pages{'p'};
  PageLoopReach citation_pages{'q'};
  std::vector<std::string> messages;                  // lines the run showed, and the "Default" answers with their page
  std::vector<std::string> page_texts_not_written;    // p<N>.txt / q<N>.txt that could not be written whole
  std::vector<std::string> page_texts_as_they_stood;  // page text files read as they already stood
  std::vector<std::string> pages_not_readable;        // page files that are no regular file or cannot be read
  std::vector<std::string> lists_not_replaced;        // list files that could not be replaced
  std::vector<std::string> files_not_written;         // any other output that was not written whole
  std::string stopped_by;                             // why the run ended early; "" when it ran to its end
};

class RunRecord {
 public:
  RunRecord() = default;
  RunRecord(const RunRecord&) = delete;
  RunRecord& operator=(const RunRecord&) = delete;

  // A page loop over `prefix` pages begins at `start`.
  void page_loop_started(char prefix, long long start);
  // Page `number` was loaded into the line table.
  void page_read(char prefix, long long number);
  // The loop ended because page `first_missing` has no page.
  void page_loop_ended(char prefix, long long first_missing);

  // The page file the run is working on ("p7.htm"), named with a "Default"
  // answer; "" between pages.
  void set_current_page(const std::string& page_file);
  // The page file set last ("" between pages).
  std::string current_page() const;
  // A line the run showed the user (a downloader not found, ...).
  void message(const std::string& line);
  // An error report answered "Default": its message, with the current page.
  void default_answer(const std::string& error_message);
  // An error report answered "Quit": the run stops there.
  void quit_answer(const std::string& error_message);
  // The run stops before its end for `reason` ("Interrupted at page 7"); the
  // first reason noted is kept.
  void run_stopped(const std::string& reason);

  void page_text_not_written(const std::string& name);
  void page_text_read_as_it_stood(const std::string& name);
  void page_not_readable(const std::string& name);
  void list_file_not_replaced(const std::string& name);
  void file_not_written(const std::string& name);

  // True on the first call of a run only: the summary is written once,
  // whichever way of ending the run gets to it first.
  bool claim_summary();

  RunFacts facts() const;
  // Forgets everything (for tests that run several runs in one process).
  void clear();

 private:
  PageLoopReach& reach(char prefix);
  static void add_once(std::vector<std::string>& names, const std::string& name);

  mutable std::mutex mutex_;  // the conversion's threads note beside the loop
  RunFacts facts_;
  std::string current_page_;  // "" between pages
  bool summary_claimed_ = false;
};

// The record of this process.
RunRecord& run_record();

}  // namespace summary
