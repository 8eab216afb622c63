# Shared by run.sh and test.sh: installs the Debian packages the project needs
# (only those missing), then configures and builds into build/.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake pkg-config ccache git
  libwxgtk3.2-dev
  libgraphicsmagick1-dev graphicsmagick
  libsqlite3-dev sqlite3
  libsodium-dev
  libsane-dev sane-utils libsane1
  unixodbc-dev unixodbc libsqliteodbc
  libgtest-dev libgmock-dev
  xvfb xauth
  python3 python3-dbfread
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

build_project() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}
