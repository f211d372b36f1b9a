#!/bin/sh
# The whole-run benchmark: a scripted run of patdbf over N generated patent
# pages and N citation pages, timed against cp of the same page files, and the
# export of the tables that run left (patdbf export FILE, patdbf export --csv
# DIR), timed beside the run.
#
#   sh bench/whole_run_bench.sh [build directory]        (default: build)
#
# The build directory must hold a Release build (make build). Settings from
# the environment:
#   BENCH_SIZES   page counts to run, default "1000 10000"
#   BENCH_ROUNDS  rounds, default 5 (the medians are reported)
#   BENCH_SEED    generator seed, default 1
#   BENCH_DIR     where the work directory patdbf-whole-run is made, default
#                 ${TMPDIR:-/tmp} (about 300 KB of disk per page; removed at the end)
#   BENCH_SETTLE  seconds to wait before each timed step, default 5
#
# Every round starts alike for both measurements: the generated pages have
# been read once (they are in the page cache), the target of the copy does not
# exist, and sync has written out everything before each timed step. A round
# times, for each page count, (a) cp -R of its pages to a fresh directory and (b) the
# scripted run (no downloads, start 1, inventors; no citation download, start
# 1) in that fresh copy, under /usr/bin/time -v for the peak memory. An untimed
# round comes first. The copy of a round is deleted before the next round,
# so that the page cache does not fill up with the copies of earlier rounds
# (which slows writing down), and the round then waits BENCH_SETTLE seconds
# (default 5), since deleting a large directory keeps the disk busy for a
# while afterwards (online discard); it waits as long again after the copy,
# whose writing out can keep the disk busy beyond the end of sync. Each run
# is checked: exit status 0, one ti.dbf record per patent page, and the
# citing.dbf rows the generator expects. Then (c) patdbf export study.sqlite
# and (d) patdbf export --csv csv run in the run's directory, each after sync
# and the settle time, and each is checked: exit status 0 and one row per
# patent page in ti.
set -eu

build=${1:-build}
sizes=${BENCH_SIZES:-"1000 10000"}
rounds=${BENCH_ROUNDS:-5}
seed=${BENCH_SEED:-1}
settle=${BENCH_SETTLE:-5}
work=${BENCH_DIR:-${TMPDIR:-/tmp}}/patdbf-whole-run

patdbf=$(cd "$build" && pwd)/patdbf
generator=$(cd "$build" && pwd)/bench/page_generator
for program in "$patdbf" "$generator"; do
  [ -x "$program" ] || { echo "whole_run_bench: $program is missing; run make build first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "whole_run_bench: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
if ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "whole_run_bench: warning: $build is not a Release build" >&2
fi

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The record count of a table file (bytes 4 to 7 of its header).
records() { od -An -tu4 -j4 -N4 "$1" | tr -d ' '; }

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

# Both page sets are generated first, and every round times each size in
# turn, so that the sizes are measured under the same conditions (on a
# shared machine the speed of the disk and of the processor drifts over
# minutes) and the per-page ratio compares like with like.
for n in $sizes; do
  pages=$work/pages-$n
  mkdir "$pages"
  "$generator" --citations "$pages" 1 "$n" "$seed" > "$work/generated-$n"
  echo "N = $n: $(du -sm "$pages" | cut -f1) MB of pages"
  sed 's/^/  /' "$work/generated-$n"
  : > "$work/times-$n"
done
echo

round=0
while [ "$round" -le "$rounds" ]; do
  for n in $sizes; do
    pages=$work/pages-$n
    expected_rows=$(awk '/^citing rows/ { print $3 }' "$work/generated-$n")
    cat "$pages"/* > /dev/null
    run=$work/run
    rm -rf "$run"
    sync
    sleep "$settle"
    start=$(now)
    cp -R "$pages" "$run"
    end=$(now)
    copy=$(elapsed "$start" "$end")
    sync
    sleep "$settle"
    start=$(now)
    status=0
    (cd "$run" && printf 'n1\rinvn1\r' | /usr/bin/time -v -o "$work/time" "$patdbf" > "$work/console") || status=$?
    end=$(now)
    whole=$(elapsed "$start" "$end")
    peak=$(awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time")
    cpu=$(awk -F: '/User time|System time/ { s += $2 } END { printf "%.3f", s }' "$work/time")
    if [ "$status" -ne 0 ]; then
      echo "whole_run_bench: patdbf ended with status $status" >&2
      exit 1
    fi
    if [ "$(records "$run/ti.dbf")" != "$n" ] || [ "$(records "$run/citing.dbf")" != "$expected_rows" ]; then
      echo "whole_run_bench: the run left $(records "$run/ti.dbf") patent records and" \
        "$(records "$run/citing.dbf") citing rows, expected $n and $expected_rows" >&2
      exit 1
    fi
    exports=""
    for target in study.sqlite "--csv csv"; do
      sync
      sleep "$settle"
      start=$(now)
      # $target is split on purpose: "--csv csv" is two words.
      (cd "$run" && "$patdbf" export $target > "$work/export") || status=$?
      end=$(now)
      if [ "$status" -ne 0 ] || ! grep -qx "ti: $n rows" "$work/export"; then
        echo "whole_run_bench: patdbf export $target ended with status $status and printed:" >&2
        cat "$work/export" >&2
        exit 1
      fi
      exports="$exports $(elapsed "$start" "$end")"
    done
    set -- $exports
    if [ "$round" -eq 0 ]; then
      echo "untimed round, N = $n: (a) cp $copy s, (b) patdbf $whole s, (c) export FILE $1 s, (d) export --csv $2 s"
    else
      echo "round $round, N = $n: (a) cp $copy s, (b) patdbf $whole s (processor $cpu s), peak memory $peak MB," \
        "(c) export FILE $1 s, (d) export --csv $2 s"
      echo "$copy $whole $peak $1 $2" >> "$work/times-$n"
    fi
    rm -rf "$run"
  done
  round=$((round + 1))
done
echo

summary=$work/summary
: > "$summary"
for n in $sizes; do
  copy=$(median $(cut -d' ' -f1 "$work/times-$n"))
  whole=$(median $(cut -d' ' -f2 "$work/times-$n"))
  peak=$(median $(cut -d' ' -f3 "$work/times-$n"))
  database=$(median $(cut -d' ' -f4 "$work/times-$n"))
  csv=$(median $(cut -d' ' -f5 "$work/times-$n"))
  echo "$n $copy $whole $peak $database $csv" >> "$summary"
done

awk '
  { n[NR] = $1; a[NR] = $2; b[NR] = $3; m[NR] = $4; c[NR] = $5; d[NR] = $6 }
  END {
    print "summary (medians)"
    for (i = 1; i <= NR; i++)
      printf "  N = %6d: (a) cp %.3f s, (b) patdbf %.3f s, b / a = %5.2f   %6.0f pages/s   %.3f ms a page   peak memory %6.1f MB\n",
        n[i], a[i], b[i], b[i] / a[i], n[i] / b[i], 1000 * b[i] / n[i], m[i]
    for (i = 1; i <= NR; i++)
      printf "  N = %6d: (b) patdbf %.3f s beside (c) patdbf export FILE %.3f s (c / b = %.3f) and (d) patdbf export --csv %.3f s (d / b = %.3f)\n",
        n[i], b[i], c[i], c[i] / b[i], d[i], d[i] / b[i]
    if (NR >= 2)
      printf "  per-page ratio (time per page at N = %d / at N = %d): %.2f\n",
        n[NR], n[1], (b[NR] / n[NR]) / (b[1] / n[1])
  }' "$summary"
