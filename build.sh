#!/usr/bin/env bash
# ./build.sh run [map.qza]  installs what is missing, builds everything and starts the program.
# ./build.sh test           installs what is missing, builds, and runs every test, then the
#                           plain-C++ libraries' tests again under ASan and UBSan, then the
#                           tests over Qt under both too, then each fuzz target for 30 seconds.
# ./build.sh fuzz [seconds] builds the fuzz targets with clang and runs each for the given time
#                           (default 600): the longer run, e.g. ./build.sh fuzz 600
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"

packages=(g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
          qt6-base-dev qt6-qpa-plugins libgl-dev fonts-liberation
          clang libclang-rt-14-dev libwmf-bin xvfb xdotool imagemagick gnumeric poppler-utils)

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

# libFuzzer targets, each as name:dictionary, run in build-fuzz on top of the committed inputs
# of fuzz/corpus/<name>. Inputs that reach new code go to build-fuzz/found/<name>; a crash,
# hang or sanitizer report leaves its input in build-fuzz/artifacts and fails the run.
fuzz_targets=(map_file:storage memory_image:storage profile:profile dialog_template:dialog)

fuzz() { # seconds per target
    local seconds=$1 entry t log
    # With Qt, for the dialog templates; only what the fuzz targets link is built.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALY_CORE_ONLY=OFF -DTESSALY_FUZZ=ON >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    mkdir -p build-fuzz/artifacts build-fuzz/logs
    for entry in "${fuzz_targets[@]}"; do
        t=${entry%%:*}
        log=build-fuzz/logs/$t.log
        mkdir -p "build-fuzz/found/$t"
        echo "fuzzing $t for ${seconds}s"
        if ! "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -dict="fuzz/${entry#*:}.dict" -artifact_prefix="build-fuzz/artifacts/$t-" \
            -print_final_stats=1 "build-fuzz/found/$t" "fuzz/corpus/$t" >"$log" 2>&1; then
            tail -n 60 "$log" >&2
            echo "fuzz target $t failed; its log: $log" >&2
            return 1
        fi
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log"
    done
}

case "${1:-}" in
run)
    shift
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # The program starts where it was asked for, so that a map path is taken from there.
    program=$PWD/build/frame/tessaly
    cd "$caller"
    exec "$program" "$@"
    ;;
test)
    install_missing
    build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_WERROR=ON
    QT_QPA_PLATFORM=offscreen ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
    build build-asan -DCMAKE_BUILD_TYPE=Debug -DTESSALY_CORE_ONLY=ON -DTESSALY_SANITIZE=ON \
        -DTESSALY_WERROR=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
    build build-asan-gui -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON -DTESSALY_WERROR=ON
    LSAN_OPTIONS=suppressions="$PWD/tests/sanitizer/lsan.supp":print_suppressions=0 \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan-gui -L gui -j "$jobs" --output-on-failure --timeout 600
    fuzz 30
    ;;
fuzz)
    install_missing
    fuzz "${2:-600}"
    ;;
*)
    echo "usage: $0 run [map] | test | fuzz [seconds]" >&2
    exit 2
    ;;
esac
