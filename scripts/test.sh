#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each GUI test binary
# (and each group of the journeys) starts an Xvfb display of its own
# (scripts/own-display.sh), so they run side by side. Extra arguments go to
# ctest (for example -R journeys). Exits non-zero on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

timed install install_packages
timed format check_format
timed build build_project -DLUMIVAULT_WERROR=ON
cd "$BUILD_DIR"
timed tests ctest --output-on-failure -j "$(nproc)" "$@"
