/*
 * Asks the opening questions of the citation phase on the console and returns the page number to
 * start from. ask_citation_questions leads: an answer given beforehand skips its form, and the
 * downloader runs between the two questions so that its pages are there before the start number is
 * chosen. A safe point follows each form and the downloader run, so an interrupt is acted on
 * before the next step.
 */
#include "citations/citation_questions.h"

#include <optional>
#include <vector>

#include "console/console.h"
#include "download/downloader_run.h"
#include "extract/page_context.h"
#include "tables/safe_point.h"
#include "tables/text_rules.h"

namespace citations {
namespace {

constexpr const char* kDownloaderName = "kordel3.exe";
constexpr const char* kDownloadQuestion = "Run kordel3.exe first for downloading citation data? ";
constexpr const char* kStartPrompt = "Begin with number ";
constexpr const char* kAnyKeyLabel = "Any key >> ";

constexpr int kQuestionRow = 15;
constexpr int kPromptColumn = 2;
// The question's 53 characters fill columns 2 to 54, so the field stands one blank after it; a
// longer text needs a new column.
constexpr int kDownloadFieldColumn = 56;
constexpr int kStartFieldColumn = 21;
constexpr int kStartFieldWidth = 10;
constexpr int kRefusalRow = 19;
constexpr int kAnyKeyRow = 22;

}  // namespace

std::string ask_download(console::Console& console) {
  console.clear();
  console.write_at(kQuestionRow, kPromptColumn, kDownloadQuestion);
  std::vector<console::EditField> fields(1);
  fields[0].row = kQuestionRow;
  fields[0].col = kDownloadFieldColumn;
  fields[0].width = 1;
  fields[0].kind = console::EditField::Kind::Text;
  fields[0].value = "Y";
  console.run_form(fields);
  return text::upper(fields[0].value);
}

void run_citation_downloader(console::Console& console) {
  const download::DownloaderRun run{kDownloaderName, 'q', {}};
  download::run_downloader_noting(console, run, {kDownloaderMissing, kDownloaderNotStarted});
}

long long ask_start_number(console::Console& console) {
  console.clear();
  // The screen is cleared once, before the loop, so a refusal stays visible while the question is
  // asked again.
  for (;;) {
    console.write_at(kQuestionRow, kPromptColumn, kStartPrompt);
    std::vector<console::EditField> fields(1);
    fields[0].row = kQuestionRow;
    fields[0].col = kStartFieldColumn;
    fields[0].width = kStartFieldWidth;
    fields[0].kind = console::EditField::Kind::Numeric;
    fields[0].number = 1;
    console.write_at(kAnyKeyRow, kPromptColumn, kAnyKeyLabel);
    console.run_form(fields);
    // Comes before the range check, so an interrupt takes effect even when the number would be
    // refused.
    tables::safe_point();
    if (extract::fits_page_key(fields[0].number)) return fields[0].number;
    console.write_at(kRefusalRow, kPromptColumn, extract::kStartNumberRefusal);
  }
}

long long ask_citation_questions(console::Console& console, const GivenCitationAnswers& given) {
  // The answer keeps the field's width of one, so it is compared exactly.
  bool download = false;
  if (given.download) {
    download = *given.download;
  } else {
    download = text::exactly_equal(ask_download(console), "Y");
    tables::safe_point();
  }
  if (download) {
    run_citation_downloader(console);
    tables::safe_point();
  }
  // A given number skips the range check made in the form, so the caller must have checked it.
  return given.start_number ? *given.start_number : ask_start_number(console);
}

}  // namespace citations
