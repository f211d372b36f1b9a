#!/bin/sh
# One whole scripted run of the Linux build and one of the Windows build
# (under wine) on the bundled sample pages: the two must leave the same files
# with the same bytes, the date of the last update in each .dbf header
# (bytes 2 to 4) aside, and show the same screen lines; the CSV export of
# the tables each run left is the same too.
#
#   sh testing/compare_windows_run.sh [linux-build] [windows-build]
set -eu
cd "$(dirname "$0")/.."
linux=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-windows}" && pwd)
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Keys: no download, start at page 1, inventors; no citation download, page 1.
keys='n1\rinvn1\r'
for side in linux windows; do
  mkdir "$work/$side"
  cp samples/*.htm "$work/$side/"
done
status_linux=0
(cd "$work/linux" && printf "$keys" | "$linux/patdbf" >../linux.out 2>../linux.err) || status_linux=$?
status_windows=0
(cd "$work/windows" && printf "$keys" |
  WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all "$wine" "$windows/patdbf.exe" >../windows.out 2>../windows.err) ||
  status_windows=$?

differ=0
if [ "$status_linux" != "$status_windows" ]; then
  echo "exit status: Linux $status_linux, Windows $status_windows"
  differ=1
fi
# The summary's last line names the directory of each run, which differs
# (and wraps at a different place): it is left out of the comparison.
for side in linux windows; do
  sed '/^Tables and lists are in /,$d' "$work/$side.err" >"$work/$side.err.cut"
  mv "$work/$side.err.cut" "$work/$side.err"
done
for stream in out err; do
  if ! cmp -s "$work/linux.$stream" "$work/windows.$stream"; then
    echo "standard $stream differs"
    differ=1
  fi
done
(cd "$work/linux" && ls) >"$work/linux.files"
(cd "$work/windows" && ls) >"$work/windows.files"
if ! cmp -s "$work/linux.files" "$work/windows.files"; then
  echo "the runs left different files:"
  diff "$work/linux.files" "$work/windows.files" || true
  differ=1
fi
files=0
while read -r name; do
  [ -f "$work/windows/$name" ] || continue
  files=$((files + 1))
  a="$work/linux/$name"
  b="$work/windows/$name"
  case "$name" in
    *.dbf)
      same=1
      [ "$(head -c 1 "$a" | od -An -tx1)" = "$(head -c 1 "$b" | od -An -tx1)" ] || same=0
      tail -c +5 "$a" >"$work/a.rest"
      tail -c +5 "$b" >"$work/b.rest"
      cmp -s "$work/a.rest" "$work/b.rest" || same=0
      ;;
    *)
      same=1
      cmp -s "$a" "$b" || same=0
      ;;
  esac
  if [ "$same" = 0 ]; then
    echo "differs: $name"
    differ=1
  fi
done <"$work/linux.files"

# The CSV export of each run's tables: the same files, the time of the
# export in run.csv aside.
(cd "$work/linux" && "$linux/patdbf" export --csv ../linux-csv >/dev/null)
(cd "$work/windows" &&
  WINEPREFIX="$windows/wineprefix" WINEDEBUG=-all "$wine" "$windows/patdbf.exe" export --csv ../windows-csv >/dev/null)
for side in linux windows; do
  sed 's/^[0-9T:Z-]*,//' "$work/$side-csv/run.csv" >"$work/$side-run.csv"
  rm "$work/$side-csv/run.csv"
done
if ! diff -r "$work/linux-csv" "$work/windows-csv" >/dev/null || ! cmp -s "$work/linux-run.csv" "$work/windows-run.csv"; then
  echo "the CSV exports differ"
  differ=1
fi

if [ "$differ" != 0 ]; then
  echo "The Windows run differs from the Linux run."
  exit 1
fi
echo "The Windows run left the same $files files as the Linux run (exit status $status_linux), and the same CSV export."
