#!/usr/bin/env bash
# Sanitizer checks, run by tools/test.sh after the normal build and tests:
#   1. clang with AddressSanitizer + UndefinedBehaviorSanitizer: the whole unit-test
#      suite, which also writes the fuzzer's seed corpus of state blocks;
#   2. the libFuzzer target for host state restore on that corpus, for a bounded time;
#   3. clang with ThreadSanitizer: the concurrency tests (suites named *Concurrency), in a
#      binary of their own so that this build compiles no other test.
# Each check builds only the targets it runs, in its own folder under build/. Any
# sanitizer report stops the run with a non-zero exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QUIRN_JOBS:-$(nproc)}
fuzz_seconds=${QUIRN_FUZZ_SECONDS:-60}

current="setting up"
trap 'echo; echo "######## SANITIZER CHECK FAILED: $current ########" >&2' ERR
step() {
    current="$1"
    echo
    echo "======== $current ========"
}

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp"

configure() {
    local folder=$1 sanitizers=$2
    shift 2
    cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQUIRN_BUILD_TESTS=ON -DQUIRN_BATCH_UNIT_TESTS=ON -DQUIRN_SANITIZE="$sanitizers" -DQUIRN_WARNINGS_AS_ERRORS=OFF \
        -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "$@"
}

asan="$root/build/asan"
step "ASan+UBSan: build unit tests and state fuzzer"
configure "$asan" address,undefined -DQUIRN_BUILD_FUZZERS=ON
cmake --build "$asan" --parallel "$jobs" --target quirn_tests quirn_state_fuzzer

step "ASan+UBSan: unit tests"
seeds="$asan/tests/output/state-seeds"
rm -rf "$seeds"
(cd "$asan" && ./tests/quirn_tests)

step "ASan+UBSan: state fuzzer for ${fuzz_seconds} s"
corpus="$asan/fuzz/state-corpus"
artifacts="$asan/fuzz/artifacts"
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
if [[ ! -d "$seeds" || -z $(ls -A "$seeds") ]]; then
    echo "the unit tests wrote no seed states to $seeds" >&2
    false
fi
# Without the fake stacks of stack-use-after-return, which slow each input down by half.
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" "$asan/tools/fuzz/quirn_state_fuzzer" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=4096 \
    -dict="$root/tools/fuzz/state.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "$seeds"

tsan="$root/build/tsan"
step "TSan: build concurrency tests"
configure "$tsan" thread
cmake --build "$tsan" --parallel "$jobs" --target quirn_concurrency_tests

step "TSan: concurrency tests"
(cd "$tsan" && ./tests/quirn_concurrency_tests --gtest_filter='*Concurrency*')

current="done"
echo
echo "======== sanitizer checks passed ========"
