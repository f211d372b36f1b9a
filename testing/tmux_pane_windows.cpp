#include "testing/tmux_pane.h"

// There is no tmux on Windows: the tests of the real terminal skip themselves
// there, and a pane is never made.

namespace testing_support {

bool have_tmux() { return false; }

TmuxPane::TmuxPane(const std::string&, int, int rows) : rows_(rows) {}
TmuxPane::~TmuxPane() = default;
std::vector<std::string> TmuxPane::rows() const { return {}; }
std::string TmuxPane::rows_with_colours() const { return {}; }
void TmuxPane::send(const std::string&) const {}
bool TmuxPane::ended() const { return true; }
std::string TmuxPane::cursor() const { return {}; }

}  // namespace testing_support
