#!/usr/bin/env bash
# Builds the test binaries that show no windows (the XBase engine's, the
# catalog's and the SQL storage's), those of the insert and text roads for
# their hostile-input tables only, the admin and shell binaries for their
# failing-write tables only, and the journeys for a few that walk the program's
# own windows, with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them. The engine's
# and the catalog's runs start as soon as their binaries are built, beside the
# rest of the build. Any sanitizer report fails the run. Extra arguments are
# passed to every test binary (for example --gtest_repeat=2). JOBS sets the
# build's parallel jobs (default: every processor).
#
# The catalog and SQL binaries start wxWidgets, so they run under Xvfb like the
# rest of the suite. Leaks that belong to the libraries below us are listed, each
# with its reason, in scripts/sanitize.supp.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

SANITIZE_DIR="${SANITIZE_DIR:-$ROOT/build-sanitize}"
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

# Optimised at -O1, the sanitizers' own advice: their reports stay as exact,
# and the build takes about a quarter less compiler time than at -O2. Line
# tables only (-g1, as the normal build): the reports name file and line.
sanitize_configure() {
  configure_build "$SANITIZE_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DLUMIVAULT_BUILD_BENCH=OFF -DLUMIVAULT_FUZZ_TARGETS=OFF \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
}

# Builds the given test binaries. While runs of binaries already built go on
# beside it, the compile yields the processors to them (nice): the runs are
# the phase's longest path, the compile only its bulk.
sanitize_build() {
  nice -n 10 cmake --build "$SANITIZE_DIR" -j "${JOBS:-$(nproc)}" --target "$@"
}

timed install install_packages
timed "sanitizer configure" sanitize_configure
# The engine's and the catalog's binaries first: their runs, the damaged-index
# table above all, start while the window modules are still compiling.
timed "sanitizer build of the engine and catalog tests" sanitize_build xbase_tests catalog_tests

# allocator_may_return_null: a damaged file may make the engine ask for an
# impossible size, which it must refuse, not abort on. abort_on_error: the GUI
# tests' main keeps standard error in a file while it looks for toolkit
# messages and copies it out when the process aborts, not when a sanitizer ends
# it with a plain exit; so the report reaches this log. NO_AT_BRIDGE: GTK's accessibility bridge
# (started by wxWidgets' initialisation) keeps D-Bus buffers for the whole
# process; the tests need no accessibility.
ASAN_BASE="detect_leaks=1:allocator_may_return_null=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
export NO_AT_BRIDGE=1

# One run: binary, gtest filter, extra sanitizer options. Runs go side by
# side, each on a display of its own, as many at once as there are
# processors; each one's output is printed whole when it ends.
RUN_LOGS=$(mktemp -d)
# A failed build leaves no run behind it.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$RUN_LOGS"' EXIT
runs=0
run() {
  local t=$1 filter=$2 extra=$3
  shift 3
  while [ "$(jobs -rp | wc -l)" -ge "${JOBS:-$(nproc)}" ]; do wait -n || true; done
  runs=$((runs + 1))
  (
    log="$RUN_LOGS/$runs"
    binary=$(find "$SANITIZE_DIR/tests" -type f -name "$t" -perm -u+x | head -n 1)
    start=$(date +%s)
    {
      echo "== $t $filter (address and undefined-behaviour sanitizers)"
      if (cd "$(dirname "$binary")" &&
          ASAN_OPTIONS="$ASAN_BASE$extra" "$ROOT/scripts/own-display.sh" \
            "$binary" "--gtest_filter=$filter" "$@"); then
        echo 0 > "$log.status"
      else
        echo "== $t $filter FAILED under the sanitizers"
        echo 1 > "$log.status"
      fi
      # A journey that builds on another's catalogs skips when that one did
      # not pass: here that is a failure too, as in the suite.
      if grep -q "builds on the" "$log"; then
        echo "== $t $filter skipped a journey"
        echo 1 > "$log.status"
      fi
      echo "== $t $filter took $(($(date +%s) - start)) s"
    } > "$log" 2>&1
    cat "$log"
  ) &
}

runs_start=$SECONDS
# Left to the normal suite: the engine's fuzz target, which is built with both
# sanitizers already, and the kill test whose kills come a few milliseconds after
# the child starts (tuned to the normal build: under the sanitizers the child is
# often killed before its first change, and the test then has nothing to check).
run xbase_tests "-FuzzTarget.*:CrashSafety.ChildKilledAtRandomMomentsLosesNoFinishedChange" "" "$@"
# The damaged-index table is the longest of the catalog's tests: a run of its own.
run catalog_tests "XbDamagedIndex.*" "" "$@"
run catalog_tests "-XbDamagedIndex.*" "" "$@"
timed "sanitizer build of the rest" sanitize_build sqlstore_tests intake_tests textio_tests admin_tests app_tests
run sqlstore_tests "-OdbcDriver.*" "" "$@"
# The ODBC driver is loaded and unloaded by the driver manager, so the fast
# unwinder cannot see through its frames: these few tests walk the stacks
# slowly, which lets the suppression of the driver's own leaks match.
run sqlstore_tests "OdbcDriver.*" ":fast_unwind_on_malloc=0" "$@"
# Hostile input on the insert road (a picture bomb, a file changed between
# read-ahead and commit, cut JPEGs, damaged bitmaps, hostile names and values
# too long for their fields) and on the text import (a named pipe, NUL bytes in
# names, too-long values and other hostile lines, unreadable files). Their
# binaries need the shell and the window modules built under the sanitizers:
# measured without a compiler cache, that build costs about 2,500 CPU seconds
# beside the 1,700 of the three binaries above (some 5 minutes more on 8 idle
# cores, 20 on 2), while these filtered runs take about 25 CPU seconds.
INTAKE_HOSTILE="*PictureDeclaringMorePixels*:*FileCutAfterItWasRead*:*CutJpeg*"
INTAKE_HOSTILE+=":*MetaDataValueLongerThanItsField*:*DamagedBlock*:InsertReadAheadMemory.*"
INTAKE_HOSTILE+=":*HostileFileNameIsRefused*:*ChangesNothingOnBadInput*:*FailuresAreLoggedByName*"
run intake_tests "$INTAKE_HOSTILE" "" "$@"
run textio_tests "*NamedPipe*:*HostileLines*:*RefusesBadSettingsAndUnreadableFiles*:*AFailedCloseIsReportedAndKeepsTheOldFile*" "" "$@"
# Writers whose close fails on a full disk, and keywords that cannot be written.
run admin_tests "DefinitionFiles.AFailedCloseIsReportedAndKeepsTheOldFile:*KeywordWrites.*" "" "$@"
run app_tests "MapFile.AFailedCloseIsReportedAndKeepsTheOldFile" "" "$@"
# The program's own windows, as the journeys walk them in this process: the
# start-up dialog and File > New of an SQL and an XBase Photheca, File > Open
# of the SQL one and the insert wizard over a folder, File > Open of an XBase
# Photheca whose insert is refused over a damaged index, the main frame
# closed (as File > Exit closes it) and the program started again; the slide
# show through Tools > Slide Show; Photheca Properties with the custom-field
# dialog, whose Ok refuses a value in a box. Every idle time, dialog, frame
# and box of these runs the program's own code under both sanitizers. The
# program's modules are built for the binaries above already: the journeys
# add only their own sources (measured without a compiler cache: about 240
# processor seconds, 2 minutes on 2 cores), and their run takes about 90 s,
# most of it waiting on the toolkit.
timed "sanitizer build of the journeys" sanitize_build journeys_tests
JOURNEYS="FirstStart.*:Insert.*:Commands.SlideShowOpensWalksThePicturesWithTheKeysAndEndsWithEscape"
JOURNEYS+=":Dialogs.CustomFieldRangeTypedWithADecimalCommaIsRefusedAtOk"
JOURNEYS+=":DamagedData.AnInsertRefusedOverADamagedKeywordIndexLeavesNothingAndTheNextStartOpens"
run journeys_tests "$JOURNEYS" "" "$@"
wait
status=0
for i in $(seq 1 "$runs"); do
  if [ "$(cat "$RUN_LOGS/$i.status" 2>/dev/null)" != 0 ]; then status=1; fi
done
echo "== sanitizer runs took $((SECONDS - runs_start)) s, from the first run's start (the rest's build included)"
exit $status
