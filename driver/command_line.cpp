/*
 * Turns the words of the command line into a CommandLine with CLI11. add_run_options ties the
 * options to the fields of OptionValues, the parse fills these, and run_options_of passes on the
 * answers that were given, telling most of them by how often an option occurred. The word "export"
 * hands the rest of the line over unread. Help, version and errors leave the parse as exceptions,
 * which read_command_line turns into text on one of its streams and an Exit action.
 */
#include "driver/command_line.h"

#include <charconv>
#include <iostream>

#include <CLI/CLI.hpp>

#include "driver/run_driver.h"
#include "extract/page_context.h"

namespace driver {

namespace {

constexpr const char* kVersionLine = "patdbf 1.0";
constexpr int kBadCommandLine = 2;

constexpr const char* kDescription =
    "patdbf reads the patent pages p1.htm, p2.htm, ... and the citation pages\n"
    "q1.htm, q2.htm, ... of the current directory into dBASE tables and text lists.";
constexpr const char* kFooter =
    "Without options patdbf asks its questions on the screen. Each option answers\n"
    "one question, which is then not asked; given all five answers (--download or\n"
    "--no-download, --start, --map, --citation-download or --no-citation-download,\n"
    "--citation-start) patdbf asks nothing. N is a whole number from -99999999 to\n"
    "999999999.";

// Start numbers as the page key holds them: a whole number whose key "n<N>"
// fits the ten characters of the key field.
std::string check_start_number(std::string& value) {
  const char* first = value.data();
  const char* last = value.data() + value.size();
  // std::from_chars takes a minus sign but no plus.
  if (first != last && *first == '+') ++first;
  long long number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // A number too large for long long still has its digits consumed, so end equals last and it gets
  // the message about the range below; "12x" stops at the x and is no whole number. At the limits,
  // -99999999 and 999999999 each make ten characters with the n.
  if (first == last || end != last || error == std::errc::invalid_argument) return value + " is not a whole number";
  if (error == std::errc::result_out_of_range || !extract::fits_page_key(number)) {
    return value + " does not fit the page key, which holds -99999999 to 999999999";
  }
  return {};
}

// The empty description keeps the check out of the help, where the type name already stands.
const CLI::Validator start_number_check(check_start_number, "");

// The option pair --X / --no-X as one answer; nullopt when neither is given.
std::optional<bool> yes_or_no(const CLI::Option* yes, const CLI::Option* no) {
  // The counts keep "not given" apart from "no", which the flags' values could not. The exception
  // is a CLI::ParseError and is reported like other bad command lines, as long as the caller stays
  // inside the try block.
  if (yes->count() > 0 && no->count() > 0) {
    throw CLI::ValidationError(yes->get_name() + " and " + no->get_name() + " answer the same question");
  }
  if (yes->count() > 0) return true;
  if (no->count() > 0) return false;
  return std::nullopt;
}

// A choice of words, in either case; the help names them in the type.
CLI::Validator one_of(std::vector<std::string> words) {
  // Used with transform, IsMember also replaces the word by its listed spelling: INV is stored as
  // inv, so later comparisons can be exact.
  CLI::Validator check = CLI::IsMember(std::move(words), CLI::ignore_case);
  check.description("");
  return check;
}

// The words arrive checked and in small letters; what remains is "ask", also the value when the
// option is not given.
tables::ErrorAnswer error_answer_of(const std::string& word) {
  if (word == "quit") return tables::ErrorAnswer::Quit;
  if (word == "default") return tables::ErrorAnswer::Default;
  return tables::ErrorAnswer::Ask;
}

// The values the options are read into; CLI11 writes them while it parses.
struct OptionValues {
  // CLI11 keeps references to these fields, so the struct must stay in place from add_run_options
  // until the parse is over.
  bool download = false;
  bool no_download = false;
  bool citation_download = false;
  bool no_citation_download = false;
  long long start = 0;
  std::string map;
  long long citation_start = 0;
  std::string on_error = "ask";
};

// The options of a run, each replacing one question of the dialogue.
struct RunOptionSet {
  // The CLI::App owns the options, so these pointers are valid only while it lives.
  CLI::Option* download = nullptr;
  CLI::Option* no_download = nullptr;
  CLI::Option* start = nullptr;
  CLI::Option* map = nullptr;
  CLI::Option* citation_download = nullptr;
  CLI::Option* no_citation_download = nullptr;
  CLI::Option* citation_start = nullptr;
};

RunOptionSet add_run_options(CLI::App& app, OptionValues& values) {
  RunOptionSet set;
  set.download = app.add_flag("--download", values.download, "Run dravo1.exe first (the old patent pages go)");
  set.no_download = app.add_flag("--no-download", values.no_download, "Read the patent pages present");
  set.start = app.add_option("--start", values.start, "Begin with the patent page p<N>.htm")
                  ->type_name("N")
                  ->check(start_number_check);
  set.map = app.add_option("--map", values.map, "Map the places of the inventors or the assignees")
                ->type_name("inv|ass")
                ->transform(one_of({"inv", "ass"}));
  set.citation_download = app.add_flag("--citation-download", values.citation_download,
                                       "Run kordel3.exe first (the old citation pages go)");
  set.no_citation_download =
      app.add_flag("--no-citation-download", values.no_citation_download, "Read the citation pages present");
  set.citation_start = app.add_option("--citation-start", values.citation_start, "Begin with the citation page q<N>.htm")
                           ->type_name("N")
                           ->check(start_number_check);
  // Not kept in the set: the preset "ask" serves when the option is absent, so its count is not
  // needed.
  app.add_option("--on-error", values.on_error,
                 "Answer every error report: ask shows it (the\n"
                 "default), quit ends the run, default goes on\n"
                 "where \"Default\" is offered and quits elsewhere")
      ->type_name("ask|quit|default")
      ->transform(one_of({"ask", "quit", "default"}));
  return set;
}

RunOptions run_options_of(const RunOptionSet& set, const OptionValues& values) {
  RunOptions options;
  if (const std::optional<bool> download = yes_or_no(set.download, set.no_download)) {
    options.startup.download_answer = *download ? "Y" : "N";
  }
  // The count decides, not the value: 0 can be asked for as a start number and is also what
  // values.start holds untouched.
  if (set.start->count() > 0) options.startup.start_number = values.start;
  if (set.map->count() > 0) options.startup.map_choice = values.map;
  options.citation.download = yes_or_no(set.citation_download, set.no_citation_download);
  if (set.citation_start->count() > 0) options.citation.start_number = values.citation_start;
  options.on_error = error_answer_of(values.on_error);
  return options;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CLI::App app(kDescription, "patdbf");
  app.set_help_flag("-h,--help", "Show this help and end");
  app.set_version_flag("--version", kVersionLine, "Show the version and end");
  app.footer(kFooter);
  app.get_formatter()->column_width(28);
  OptionValues values;
  const RunOptionSet set = add_run_options(app, values);
  // The export reads its own arguments: every word after "export" is its.
  CLI::App* export_command = app.add_subcommand(
      "export",
      "Write this directory's tables as one SQLite\n"
      "database (export FILE) or as CSV files\n"
      "(export --csv DIR); runs nothing");
  export_command->prefix_command();
  export_command->footer(
      "  patdbf export FILE       one SQLite database FILE, replaced whole\n"
      "  patdbf export --csv DIR  one CSV file per table in DIR (made if missing)\n"
      "Read are the tables ti, inv, ass, kordel, litref, usclass, intclass,\n"
      "cpcclass, words and citing that a run left here; none of them changes.");

  CommandLine result;
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
    // Stays inside the try block because contradictory flags throw here. It precedes the look at
    // export, so they are refused for an export as well.
    result.options = run_options_of(set, values);
    if (export_command->parsed()) {
      result.action = CommandLine::Action::Export;
      result.export_arguments = export_command->remaining();
    }
  } catch (const CLI::CallForHelp&) {
    // Requests for help and version are ParseErrors too in CLI11, so their handlers must come
    // before the general one, which would report them as mistakes with status 2.
    out << app.help();
    result.action = CommandLine::Action::Exit;
    return result;
  } catch (const CLI::CallForVersion&) {
    out << kVersionLine << "\n";
    result.action = CommandLine::Action::Exit;
    return result;
  } catch (const CLI::ParseError& error) {
    err << "patdbf: " << error.what() << "\n" << app.help();
    result.action = CommandLine::Action::Exit;
    result.exit_status = kBadCommandLine;
    return result;
  }
  return result;
}

}  // namespace driver
