#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (benchmarks excluded).
# --sanitize builds with AddressSanitizer and UBSan into build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh "$@"

dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  # Stop at the first error, with the stack that led to it.
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -LE bench
