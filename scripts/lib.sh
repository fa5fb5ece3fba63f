# Shared by the scripts: the Debian packages the suite needs and their install.
# shellcheck shell=bash

SUITE_PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev libsqlite3-dev libmariadb-dev
  qt6-declarative-dev qt6-serialport-dev
  libsodium-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mariadb-server-core mariadb-client-core
  fonts-dejavu-core
)

# Installs whatever package is missing; apt-get update runs only then.
suite_install_packages() {
  local missing=()
  local p
  for p in "${SUITE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Instalando paquetes: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into build/.
suite_build() {
  local root="$1"
  shift
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" "$@"
}
