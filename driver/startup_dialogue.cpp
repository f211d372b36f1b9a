/*
 * Asks for the start-up answers on two console screens and, on a "Y", runs the downloader between
 * them. run_startup_dialogue fills one StartupAnswers step by step: a given answer is copied in,
 * any other is read back from the form's fields and brought to one letter case. The second screen
 * is repeated until the start number fits the page key and the map choice is known. Each form and
 * the downloader is followed by a call of tables::safe_point, where an interrupt can end the
 * dialogue.
 */
#include "driver/startup_dialogue.h"

#include <cstring>
#include <optional>
#include <vector>

#include "console/console.h"
#include "download/downloader_run.h"
#include "extract/page_context.h"
#include "tables/safe_point.h"
#include "tables/text_rules.h"

namespace driver {

const char* const kDownloaderMissingLine =
    "The downloader dravo1.exe was not found; the pages present are used.";
const char* const kDownloaderNotStartedLine =
    "The downloader dravo1.exe could not be started; the pages present are used.";

namespace {

using console::EditField;

// The screen places of the dialogue: rows and columns from 0 at the top-left;
// each field stands one column after its prompt.
constexpr int kDownloadRow = 15;
constexpr int kStartRow = 16;
constexpr int kMapRow = 17;
constexpr int kRefusalRow = 19;
constexpr int kAnyKeyRow = 22;
constexpr int kPromptCol = 2;
// The column is the prompt's start, its length and one blank: 2 + 48 + 1 = 51 here, 2 + 49 + 1 =
// 52 on the second form. A prompt of another length needs another column.
constexpr int kDownloadFieldCol = 51;
constexpr int kSecondFormFieldCol = 52;

constexpr const char* kDownloadPrompt = "Run downloading of patents by dravo1.exe first? ";
constexpr const char* kStartPrompt = "Begin with number                                ";
constexpr const char* kMapPrompt = "Map addresses of (inv)entors or (ass)ignees?     ";
constexpr const char* kAnyKeyLabel = "Any key >> ";

constexpr const char* kDownloaderName = "dravo1.exe";

// The field is as wide as its default, so the default also limits the answer: "Y" allows one
// character, "inv" three.
EditField text_field(int row, int col, const std::string& value) {
  EditField field;
  field.row = row;
  field.col = col;
  field.width = static_cast<int>(value.size());
  field.kind = EditField::Kind::Text;
  field.value = value;
  return field;
}

EditField number_field(int row, int col, int width, long long value) {
  EditField field;
  field.row = row;
  field.col = col;
  field.width = width;
  field.kind = EditField::Kind::Numeric;
  field.number = value;
  return field;
}

// The answers are compared exactly: the fields keep the width of their
// defaults, so "as " is not "ass".
bool is_valid_map_choice(const std::string& choice) {
  return text::exactly_equal(choice, "inv") || text::exactly_equal(choice, "ass");
}

}  // namespace

std::string ask_download_answer(console::Console& console) {
  console.clear();
  std::string answer = "Y";
  console.write_at(kDownloadRow, kPromptCol, kDownloadPrompt);
  std::vector<EditField> fields{text_field(kDownloadRow, kDownloadFieldCol, answer)};
  console.run_form(fields);
  return text::upper(fields[0].value);
}

// The page files are the user's only copy until the downloader has fetched
// new ones, so they are kept when dravo1.exe is missing or cannot start.
void download_pages(console::Console& console) {
  const download::DownloaderRun run{kDownloaderName, 'p', {"searches.txt"}};
  download::run_downloader_noting(console, run, {kDownloaderMissingLine, kDownloaderNotStartedLine});
}

// A given value must already be acceptable: it has no field here, so asking again could not change
// it. page_counter follows start_number on both ways out.
void ask_start_and_map(console::Console& console, StartupAnswers& answers, const GivenAnswers& given) {
  if (given.start_number && given.map_choice) {
    answers.start_number = *given.start_number;
    answers.page_counter = answers.start_number;
    answers.map_choice = *given.map_choice;
    return;
  }
  console.clear();
  bool refused = false;  // the refusal line stands on the screen
  for (;;) {
    // Both defaults are restored on each round, so 25 typed beside an unknown map choice comes
    // back as 1.
    answers.start_number = given.start_number.value_or(1);
    answers.map_choice = given.map_choice.value_or("inv");
    std::vector<EditField> fields;
    if (!given.start_number) {
      console.write_at(kStartRow, kPromptCol, kStartPrompt);
      fields.push_back(number_field(kStartRow, kSecondFormFieldCol, 10, answers.start_number));
    }
    if (!given.map_choice) {
      console.write_at(kMapRow, kPromptCol, kMapPrompt);
      fields.push_back(text_field(kMapRow, kSecondFormFieldCol, answers.map_choice));
    }
    console.write_at(kAnyKeyRow, kPromptCol, kAnyKeyLabel);
    console.run_form(fields);
    tables::safe_point();
    // The number field is pushed first and the map field last, so front and back are right whether
    // the form has one field or two.
    if (!given.start_number) answers.start_number = fields.front().number;
    if (!given.map_choice) answers.map_choice = text::lower(fields.back().value);
    answers.page_counter = answers.start_number;
    // The number is tested first, so a form wrong in both answers shows the refusal; a wrong map
    // choice alone asks again without a message.
    if (!extract::fits_page_key(answers.start_number)) {
      console.write_at(kRefusalRow, kPromptCol, extract::kStartNumberRefusal);
      refused = true;
      continue;
    }
    if (!is_valid_map_choice(answers.map_choice)) continue;
    // The screen is not cleared between rounds, so the refusal is overwritten with as many spaces
    // as it has characters.
    if (refused) console.write_at(kRefusalRow, kPromptCol, std::string(std::strlen(extract::kStartNumberRefusal), ' '));
    return;
  }
}

StartupAnswers run_startup_dialogue(console::Console& console, const GivenAnswers& given) {
  StartupAnswers answers;
  if (given.download_answer) {
    answers.download_answer = *given.download_answer;
  } else {
    answers.download_answer = ask_download_answer(console);
    tables::safe_point();
  }
  if (text::exactly_equal(answers.download_answer, "Y")) {
    download_pages(console);
    tables::safe_point();
  }
  ask_start_and_map(console, answers, given);
  return answers;
}

}  // namespace driver
