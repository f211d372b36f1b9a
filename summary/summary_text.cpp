/*
 * Turns the facts gathered about a run into the summary text. summary_text calls one helper per
 * section in a fixed order and appends what each returns; a section with nothing to report may
 * come back as an empty string and then leaves no line. page_loop_lines serves both page loops and
 * puts its sentences together from the smaller wording helpers. Sentences are folded by wrapped,
 * while table_records folds its own list.
 */
#include "summary/summary_text.h"

namespace summary {

namespace {

constexpr std::size_t kWidth = 80;
// Detail lines and messages also begin with two blanks written out in their strings, so a change
// here has to be made there as well.
constexpr std::size_t kIndent = 2;

// A negative number keeps its sign: 'p' and -3 give "p-3.htm".
std::string page_name(char prefix, long long number) { return prefix + std::to_string(number) + ".htm"; }

std::string count_of(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "p1.htm", "p1.htm to p3.htm", "P1.HTM and P2.HTM".
std::string span(const std::string& first, const std::string& last, const char* joint = " to ") {
  return first == last ? first : first + joint + last;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// The pages read: "3 read, p1.htm to p3.htm", "none read".
std::string pages_read(const PageLoopReach& reach) {
  // With nothing read there is no first or last page to name, so those two fields are not looked
  // at.
  if (reach.pages_read == 0) return "none read";
  return std::to_string(reach.pages_read) + " read, " +
         span(page_name(reach.prefix, reach.first_read), page_name(reach.prefix, reach.last_read));
}

// Why the loop ended where it did.
std::string stop_clause(const PageLoopReach& reach, const UnreadPages& unread) {
  const std::string stop = page_name(reach.prefix, reach.stopped_at);
  // This case comes first because the page file exists: either sentence below would wrongly say
  // that it is missing, also when no page was read.
  if (unread.stop_page_present) {
    return "; " + stop + " is there but its text " + reach.prefix + std::to_string(reach.stopped_at) +
           ".txt is not, which ended the reading.";
  }
  if (reach.pages_read == 0) return "; there is no " + stop + " in the directory.";
  return "; there is no " + stop + ".";
}

// Only the count and the two end names are known here, so numbers missing between them do not
// show. With a count of 1 both names are expected to be the same, and span then gives just that
// one.
std::string higher_pages(const UnreadPages& unread) {
  if (unread.higher_count == 0) return {};
  const bool one = unread.higher_count == 1;
  return count_of(unread.higher_count, "page file with a higher number was", "page files with higher numbers were") +
         " not read: " + span(unread.lowest_higher, unread.highest_higher, one ? " to " : " up to ") + ".";
}

// Relies on the names being sorted, since only the front and back ones are shown: two names are
// joined by " and ", three or more by " to ".
std::string capital_names(char prefix, const UnreadPages& unread) {
  const std::vector<std::string>& names = unread.capital_names;
  if (names.empty()) return {};
  const std::string rule = ": page files are named in lower case, as " + page_name(prefix, 1) + ".";
  if (names.size() == 1) return names.front() + " is not read" + rule;
  return std::to_string(names.size()) + " files named in capitals are not read (" +
         span(names.front(), names.back(), names.size() == 2 ? " and " : " to ") + ")" + rule;
}

// Three outcomes: the loop never ran, it was cut off by the run stopping, or it came to its own
// end. Only the last one has a meaningful stop page, so only there are the stop clause and the
// higher pages worded.
std::string page_loop_lines(const char* label, const PageLoopReach& reach, const UnreadPages& unread,
                            bool run_stopped) {
  std::string lines;
  if (!reach.ran) {
    lines = wrapped(std::string(label) + ": none read" + (run_stopped ? "; the run stopped before them." : "."),
                    kWidth, kIndent);
  } else if (!reach.ended) {
    lines = wrapped(std::string(label) + ": " + pages_read(reach) + ", before the run stopped.", kWidth, kIndent);
  } else {
    lines = wrapped(std::string(label) + ": " + pages_read(reach) + stop_clause(reach, unread), kWidth, kIndent);
    const std::string higher = higher_pages(unread);
    if (!higher.empty()) lines += wrapped("  " + higher, kWidth, kIndent);
  }
  // Names in capitals are reported in all three outcomes, as they do not depend on how far the
  // loop came.
  const std::string capitals = capital_names(reach.prefix, unread);
  if (!capitals.empty()) lines += wrapped("  " + capitals, kWidth, kIndent);
  return lines;
}

std::string named_files(const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return {};
  return wrapped(std::string(what) + ": " + joined(names) + ".", kWidth, kIndent);
}

// A table's name and its count stay on one line.
std::string table_records(const std::vector<TableRecords>& tables) {
  if (tables.empty()) return wrapped("Records per table: no table was written.", kWidth, kIndent);
  std::string lines;
  std::string line = "Records per table:";
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::string item =
        tables[i].file + " " + std::to_string(tables[i].records) + (i + 1 < tables.size() ? "," : ".");
    // The 1 is the blank put before the item. A line of 65 columns takes " litref.dbf 2," and
    // reaches 79; " usclass.dbf 6," would make 94 and starts a new line.
    if (line.size() + 1 + item.size() > kWidth) {
      lines += line + "\n";
      // One blank fewer than the indent, because the item brings its own blank in front.
      line.assign(kIndent - 1, ' ');
    }
    line += " " + item;
  }
  return lines + line + "\n";
}

std::string messages(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string text = "Messages:\n";
  // Continued lines are indented by four blanks, so they stand apart from the next message, which
  // starts at two.
  for (const std::string& line : lines) text += wrapped("  " + line, kWidth, 2 * kIndent);
  return text;
}

}  // namespace

// Runs of blanks inside a line are kept (an error message has two after its
// code); a line break takes the place of the run where it falls.
std::string wrapped(const std::string& text, std::size_t width, std::size_t indent) {
  // Leading blanks belong to the first line only; later lines get the indent instead.
  const std::size_t lead = text.find_first_not_of(' ');
  if (lead == std::string::npos) return text + "\n";
  std::string out;
  std::string line = text.substr(0, lead);
  // Keeps a first word wider than the line from being pushed down and leaving an empty line above
  // it.
  bool line_has_word = false;
  for (std::size_t at = lead; at < text.size();) {
    const std::size_t word_end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, word_end - at);
    const std::size_t next = std::min(text.find_first_not_of(' ', word_end), text.size());
    // The line already carries the blanks after its last word, so they count towards the width.
    // They are stripped if the break falls here.
    if (line_has_word && line.size() + word.size() > width) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line + "\n";
      line.assign(indent, ' ');
    }
    line += word;
    line_has_word = true;
    // Blanks at the very end of the text are dropped, since no word follows them.
    if (next < text.size()) line += text.substr(word_end, next - word_end);
    at = next;
  }
  return out + line + "\n";
}

std::string summary_text(const SummaryFacts& facts) {
  const RunFacts& run = facts.run;
  // An empty stopped_by is what marks a run that was not stopped.
  const bool stopped = !run.stopped_by.empty();
  std::string text = "Summary of the run\n";
  if (stopped) text += wrapped("The run stopped early: " + run.stopped_by + ".", kWidth, kIndent);
  text += page_loop_lines("Patent pages", run.patent_pages, facts.patent_unread, stopped);
  text += page_loop_lines("Citation pages", run.citation_pages, facts.citation_unread, stopped);
  text += named_files("Page files that could not be read", run.pages_not_readable);
  text += named_files("Page texts that could not be written", run.page_texts_not_written);
  text += named_files("Page texts read as they already stood", run.page_texts_as_they_stood);
  text += named_files("List files that could not be replaced", run.lists_not_replaced);
  text += named_files("Files not written whole", run.files_not_written);
  text += table_records(facts.tables);
  text += messages(run.messages);
  text += wrapped("Tables and lists are in " + facts.results_directory, kWidth, kIndent);
  return text;
}

}  // namespace summary
