# Shared by run.sh and test.sh: installs the Debian packages the project needs
# (only those missing), then configures and builds into build/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache git clang-format
  libwxgtk3.2-dev
  libgraphicsmagick1-dev graphicsmagick
  libsqlite3-dev sqlite3
  libsodium-dev
  libsane-dev sane-utils libsane1
  unixodbc-dev unixodbc libsqliteodbc
  libgtest-dev libgmock-dev
  xvfb xauth fonts-dejavu-core x11-utils x11-apps xdotool openbox
  python3 python3-dbfread
  libimage-exiftool-perl
  libglib2.0-dev
  gdal-bin
  clang libclang-rt-14-dev
  zip unzip
  poppler-utils
  locales
)

install_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Fails, listing the files, when a C++ file of the tree is not formatted as
# .clang-format says.
check_format() {
  local files
  mapfile -t files < <(cd "$ROOT" && git ls-files '*.cpp' '*.h')
  if [ ${#files[@]} -eq 0 ]; then return 0; fi
  if ! (cd "$ROOT" && clang-format --dry-run --Werror "${files[@]}" 2>/tmp/lv-format.$$); then
    echo "These files are not formatted (run clang-format -i on them):"
    grep -o '^[^:]*' /tmp/lv-format.$$ | sort -u
    rm -f /tmp/lv-format.$$
    return 1
  fi
  rm -f /tmp/lv-format.$$
}

# timed <phase> <command...>: runs the command and prints how long it took
# ("== build took 312 s"), so that a CI log shows where the time goes.
timed() {
  local phase=$1 start=$SECONDS
  shift
  "$@"
  echo "== $phase took $((SECONDS - start)) s"
}

# configure_build <folder> <cmake arguments...>: a new build folder is made
# for Ninja, which starts compiling a library's dependants while the library
# itself is still being built, so that every processor stays busy; a folder
# configured before keeps the generator it was made with.
configure_build() {
  local dir=$1
  shift
  local generator=()
  if [ ! -f "$dir/CMakeCache.txt" ]; then generator=(-G Ninja); fi
  cmake -S "$ROOT" -B "$dir" "${generator[@]}" "$@"
}

# Line tables only (-g1): stacks and the debugger still name every function,
# file and line, and the compiler takes half the time it takes with the full
# debug information (-g), which describes every type and variable too.
build_project() {
  configure_build "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
