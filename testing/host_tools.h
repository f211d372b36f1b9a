#pragma once
// Test support: the tools of the build machine that some tests use as
// independent readers (Python dbfread, Perl XBase) and the real terminal
// (tmux) are POSIX programs; a Windows build, run under wine or on Windows,
// cannot start them.

namespace testing_support {

// True where the POSIX tools of the build machine can be run.
bool host_tools_runnable();

}  // namespace testing_support
