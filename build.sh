#!/usr/bin/env bash
# ./build.sh run [map.qza]  installs what is missing, builds everything and starts the program.
# ./build.sh test           installs what is missing, builds, and runs every test, then the
#                           plain-C++ libraries' tests again under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
          qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation)

install_missing() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

jobs=$(nproc)

build() { # folder, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
run)
    shift
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec build/frame/tessaly "$@"
    ;;
test)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_WERROR=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSALY_CORE_ONLY=ON -DTESSALY_SANITIZE=ON \
        -DTESSALY_WERROR=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
    ;;
*)
    echo "usage: $0 run [map] | test" >&2
    exit 2
    ;;
esac
