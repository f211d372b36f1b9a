#!/bin/sh
# The terminal benchmark: the same scripted run of patdbf over N generated
# patent and citation pages, once with standard input and output a pipe and
# once in an 80x25 tmux pane, where every line the lists echo goes through the
# ncurses screen.
#
#   sh bench/terminal_bench.sh [build directory]        (default: build)
#
# Settings from the environment:
#   BENCH_PAGES   patent pages (and as many citation pages), default 5000
#   BENCH_ROUNDS  rounds, default 5 (the medians are reported)
#   BENCH_SEED    generator seed, default 1
#   BENCH_DIR     where the work directory patdbf-terminal is made, default
#                 ${TMPDIR:-/tmp} (about 300 KB of disk per page; removed at the end)
#   BENCH_SCREEN  when set, the file that receives the pane's last screen
#                 (the rows a person sees when the run has stopped)
#
# Both runs answer: no download, start 1, inventors; no citation download,
# start 1. The piped run gets the keys on standard input. In the pane the keys
# are sent with tmux send-keys as a person would type them: the first ones
# when the first question shows, the last ones when the citation question
# shows (keys typed ahead would make ncurses put off its screen updates, which
# a person who waits does not see). The time in the pane runs from the first
# keys sent to the end of the program; the wait for the citation question on
# the screen is part of it (about a hundredth of a second).
#
# The pane's terminal description is tmux's own without the alternate screen,
# so that the program's last screen stays in the pane after it ends. Each run
# is checked: exit status 0, and the tables of the pane run equal those of the
# piped run.
set -eu

build=${1:-build}
pages_wanted=${BENCH_PAGES:-5000}
rounds=${BENCH_ROUNDS:-5}
seed=${BENCH_SEED:-1}
work=${BENCH_DIR:-${TMPDIR:-/tmp}}/patdbf-terminal

patdbf=$(cd "$build" && pwd)/patdbf
generator=$(cd "$build" && pwd)/bench/page_generator
for program in "$patdbf" "$generator"; do
  [ -x "$program" ] || { echo "terminal_bench: $program is missing; run make build first" >&2; exit 1; }
done
command -v tmux > /dev/null || { echo "terminal_bench: tmux is missing" >&2; exit 1; }
command -v tic > /dev/null || { echo "terminal_bench: tic is missing (Debian package ncurses-bin)" >&2; exit 1; }
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "terminal_bench: warning: $build is not a Release build" >&2
fi

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

tmux_server="tmux -L patdbf-bench-$$ -f /dev/null"
rm -rf "$work"
mkdir -p "$work"
trap '$tmux_server kill-server > /dev/null 2>&1 || true; rm -rf "$work"' EXIT

# tmux's terminal description without the alternate screen (smcup, rmcup).
infocmp -x screen | sed -e 's/smcup=[^,]*,//' -e 's/rmcup=[^,]*,//' \
  -e 's/^screen|/patdbf-bench|/' > "$work/terminal.src"
mkdir "$work/terminfo"
tic -x -o "$work/terminfo" "$work/terminal.src"

pages=$work/pages
mkdir "$pages"
"$generator" --citations "$pages" 1 "$pages_wanted" "$seed" > "$work/generated"
echo "N = $pages_wanted: $(du -sm "$pages" | cut -f1) MB of pages"
sed 's/^/  /' "$work/generated"
echo

# Waits until the pane shows `text`, polling every hundredth of a second for
# up to ten minutes.
wait_for_screen() {
  tries=0
  until $tmux_server capture-pane -p -t bench 2>/dev/null | grep -q "$1"; do
    tries=$((tries + 1))
    [ "$tries" -lt 60000 ] || { echo "terminal_bench: the pane never showed \"$1\"" >&2; exit 1; }
    sleep 0.01
  done
}

fresh_copy() {
  rm -rf "$1"
  cp -R "$pages" "$1"
  sync
}

piped_run() {
  fresh_copy "$work/piped"
  start=$(now)
  status=0
  (cd "$work/piped" && printf 'n1\rinvn1\r' | "$patdbf" > "$work/console" 2>&1) || status=$?
  end=$(now)
  [ "$status" -eq 0 ] || { echo "terminal_bench: the piped run ended with status $status" >&2; exit 1; }
  piped=$(elapsed "$start" "$end")
}

pane_run() {
  fresh_copy "$work/pane"
  rm -f "$work/pane-end"
  $tmux_server new-session -d -s bench -x 80 -y 25 \
    "cd '$work/pane' && TERMINFO='$work/terminfo' TERM=patdbf-bench '$patdbf'; echo \"\$? \$(date +%s.%N)\" > '$work/pane-end'; sleep 100000"
  wait_for_screen "dravo1.exe first?"
  start=$(now)
  $tmux_server send-keys -t bench n 1 Enter i n v
  wait_for_screen "kordel3.exe first"
  $tmux_server send-keys -t bench n 1 Enter
  tries=0
  until [ -s "$work/pane-end" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 60000 ] || { echo "terminal_bench: the pane run never ended" >&2; exit 1; }
    sleep 0.01
  done
  read -r status end < "$work/pane-end"
  [ "$status" -eq 0 ] || { echo "terminal_bench: the pane run ended with status $status" >&2; exit 1; }
  pane=$(elapsed "$start" "$end")
  $tmux_server capture-pane -p -t bench > "$work/screen"
  $tmux_server kill-session -t bench
  for table in "$work/piped"/*.dbf "$work/piped"/*.dbt "$work/piped"/*.txt; do
    cmp -s "$table" "$work/pane/$(basename "$table")" ||
      { echo "terminal_bench: $(basename "$table") differs between the piped and the pane run" >&2; exit 1; }
  done
}

: > "$work/times"
round=0
while [ "$round" -le "$rounds" ]; do
  piped_run
  pane_run
  if [ "$round" -eq 0 ]; then
    echo "untimed round: piped $piped s, pane $pane s"
  else
    echo "round $round: piped $piped s, pane $pane s"
    echo "$piped $pane" >> "$work/times"
  fi
  round=$((round + 1))
done
[ -z "${BENCH_SCREEN:-}" ] || cp "$work/screen" "$BENCH_SCREEN"

piped=$(median $(cut -d' ' -f1 "$work/times"))
pane=$(median $(cut -d' ' -f2 "$work/times"))
awk -v n="$pages_wanted" -v a="$piped" -v b="$pane" 'BEGIN {
  printf "summary (medians), N = %d: piped %.3f s, 80x25 tmux pane %.3f s, pane / piped = %.2f\n", n, a, b, b / a
}'
