# Sourced by test.sh and play.sh: installs the Debian packages the build needs, once.
FARMYARD_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfmt-dev fonts-dejavu-core
  libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libturbojpeg0-dev)

# clang and libFuzzer, for the fuzz build only (scripts/fuzz_check.sh).
FARMYARD_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# farmyard_install_packages [PACKAGE...]: the build's packages when none is named.
farmyard_install_packages() {
  local wanted=("$@")
  if [ ${#wanted[@]} -eq 0 ]; then wanted=("${FARMYARD_PACKAGES[@]}"); fi
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configuring prints only its errors; building shows its progress and the compiler's errors.
farmyard_configure() {
  local buildDir="$1"; shift
  cmake -S "$FARMYARD_ROOT" -B "$buildDir" -G Ninja "$@" >/dev/null
}

# farmyard_build DIR [TARGET...]: everything when no target is named.
farmyard_build() {
  local buildDir="$1"; shift
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  cmake --build "$buildDir" -j "$(nproc)" "${targets[@]}"
}

farmyard_configure_and_build() {
  local buildDir="$1"; shift
  farmyard_configure "$buildDir" "$@"
  farmyard_build "$buildDir"
}
