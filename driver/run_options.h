#pragma once
// What the command line sets for a run: the answers given beforehand, each
// replacing its question, and who answers the error reports.

#include "citations/citation_questions.h"
#include "driver/startup_dialogue.h"
#include "tables/error_report.h"

namespace driver {

struct RunOptions {
  GivenAnswers startup;                                  // the start-up questions
  citations::GivenCitationAnswers citation;              // the citation phase's questions
  tables::ErrorAnswer on_error = tables::ErrorAnswer::Ask;  // who answers the error reports
};

}  // namespace driver
