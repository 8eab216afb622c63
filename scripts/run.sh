#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumivault Studio.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_project
PROGRAM="$BUILD_DIR/program/lumivault"
if [ ! -x "$PROGRAM" ]; then
  echo "There is no program to start yet: the application shell is not built."
  exit 0
fi
exec "$PROGRAM" "$@"
