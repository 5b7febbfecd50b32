#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (benchmarks excluded).
# --sanitize builds with AddressSanitizer and UBSan into build-sanitize/.
# FX_JOBS sets how many compilers and tests run at once (default: one per processor).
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
# Qt wants a private runtime folder (mode 0700) and complains on every test
# program when there is none, as on a machine without a login session.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 0700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
ctest --test-dir "$dir" --output-on-failure -j "${FX_JOBS:-$(nproc)}" -LE bench
