#pragma once
// The end-of-run summary on the standard error stream: written however the
// run ends (at its end, after "Quit" in an error report, when interrupted),
// after the screen is released, so that it stays in the terminal's scrollback
// above the shell's next prompt. A scripted run's standard output and every
// file stay as they are.

namespace console {
class Console;
}

namespace summary {
struct SummaryFacts;
}

namespace driver {

// Gathers the run record and what the working directory holds (page files
// not read, the records of each output table from its file header) and
// writes the summary, once per run: a second call does nothing. Depends on no
// table engine state: tables may still be open when it is called.
void write_run_summary(console::Console& console);

// The facts write_run_summary() words, gathered from the run record and the
// current directory.
summary::SummaryFacts gather_summary_facts();

}  // namespace driver
