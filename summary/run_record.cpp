/*
 * Collects the facts of a run under one mutex, so that several threads can note at once. Notes go
 * into a single facts value, which is handed out as a copy; the current page is kept beside it and
 * added to the text of answers. The mutex is not recursive, so a public method must not call
 * another while it holds the lock.
 */
#include "summary/run_record.h"

#include <algorithm>

namespace summary {

// Any prefix other than 'q' counts as patent pages. The reference points into facts_, so the
// caller must already hold the lock.
PageLoopReach& RunRecord::reach(char prefix) { return prefix == 'q' ? facts_.citation_pages : facts_.patent_pages; }

void RunRecord::add_once(std::vector<std::string>& names, const std::string& name) {
  // Keeps the order of first noting; a name noted again changes nothing.
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

void RunRecord::page_loop_started(char prefix, long long start) {
  const std::lock_guard<std::mutex> lock(mutex_);
  PageLoopReach& r = reach(prefix);
  // Replaces the whole entry, so a second loop with the same prefix does not add to the first
  // one's counts.
  r = PageLoopReach{prefix};
  r.ran = true;
  r.start = start;
  // Holds the start number until page_loop_ended sets the real end.
  r.stopped_at = start;
}

void RunRecord::page_read(char prefix, long long number) {
  const std::lock_guard<std::mutex> lock(mutex_);
  PageLoopReach& r = reach(prefix);
  // Tested before the count goes up, so only the first page sets first_read.
  if (r.pages_read == 0) r.first_read = number;
  r.last_read = number;
  ++r.pages_read;
}

void RunRecord::page_loop_ended(char prefix, long long first_missing) {
  const std::lock_guard<std::mutex> lock(mutex_);
  PageLoopReach& r = reach(prefix);
  r.stopped_at = first_missing;
  r.ended = true;
}

void RunRecord::set_current_page(const std::string& page_file) {
  const std::lock_guard<std::mutex> lock(mutex_);
  current_page_ = page_file;
}

std::string RunRecord::current_page() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return current_page_;
}

void RunRecord::message(const std::string& line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  facts_.messages.push_back(line);
}

void RunRecord::default_answer(const std::string& error_message) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::string line = error_message + ", answered \"Default\"";
  // With page p7.htm the line ends in: answered "Default" at p7.htm. The member is read directly
  // because current_page() would lock again.
  if (!current_page_.empty()) line += " at " + current_page_;
  facts_.messages.push_back(line);
}

void RunRecord::quit_answer(const std::string& error_message) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Shares stopped_by with run_stopped, so whichever notes first gives the reason and later ones
  // are ignored.
  if (!facts_.stopped_by.empty()) return;
  facts_.stopped_by = error_message + ", answered \"Quit\"";
  if (!current_page_.empty()) facts_.stopped_by += " at " + current_page_;
}

void RunRecord::run_stopped(const std::string& reason) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (facts_.stopped_by.empty()) facts_.stopped_by = reason;
}

void RunRecord::page_text_not_written(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  add_once(facts_.page_texts_not_written, name);
}

void RunRecord::page_text_read_as_it_stood(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  add_once(facts_.page_texts_as_they_stood, name);
}

void RunRecord::page_not_readable(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  add_once(facts_.pages_not_readable, name);
}

void RunRecord::list_file_not_replaced(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  add_once(facts_.lists_not_replaced, name);
}

void RunRecord::file_not_written(const std::string& name) {
  const std::lock_guard<std::mutex> lock(mutex_);
  add_once(facts_.files_not_written, name);
}

bool RunRecord::claim_summary() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Test and set happen under one lock, so two threads ending the run together cannot both get
  // true.
  if (summary_claimed_) return false;
  summary_claimed_ = true;
  return true;
}

RunFacts RunRecord::facts() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return facts_;
}

void RunRecord::clear() {
  const std::lock_guard<std::mutex> lock(mutex_);
  facts_ = RunFacts{};
  current_page_.clear();
  summary_claimed_ = false;
}

RunRecord& run_record() {
  // Never destroyed: the conversion's threads may note while the process ends.
  static RunRecord* const record = new RunRecord;
  return *record;
}

}  // namespace summary
