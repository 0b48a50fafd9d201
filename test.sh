#!/usr/bin/env bash
# Builds Zembra and runs every test headless, twice: the optimised build in build/, then the
# Debug build with AddressSanitizer, UndefinedBehaviorSanitizer and Qt's assertions in
# build-asan/. As root the tests run in a network namespace of their own where only the loopback
# is up, so a test that reaches for another address fails at once; a D-Bus session with its own
# unlocked keyring stands in for the desktop's secret store. Stops at the first
# configuration that fails; ctest's summary ends the output.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen

# Runs ctest in the build directory given, with a secret store of its own and without a network
# when this machine allows it.
run_tests() {
    local ctest=("$top/scripts/with_secret_service.sh"
                 ctest --test-dir "$1" --output-on-failure --timeout 600 -j 2)
    if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
        unshare -n sh -c 'ip link set lo up && exec "$@"' sh "${ctest[@]}"
    else
        echo "Running the tests with the machine's network (needs root and unshare)"
        "${ctest[@]}"
    fi
}

"$top/scripts/build.sh"
run_tests "$top/build"

"$top/scripts/build.sh" --sanitize
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run_tests "$top/build-asan"
