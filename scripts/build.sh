#!/usr/bin/env bash
# Configures and builds Faturix into build/.
#   --sanitize  everything, with AddressSanitizer and UBSan, into build-sanitize/
#   --programa  only what running the program needs (no tests)
# FX_JOBS sets how many compilers run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=()
alvo=()
case "${1:-}" in
  --sanitize)
    dir=build-sanitize
    flags+=(-DFX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    ;;
  --programa)
    alvo+=(--target programa)
    ;;
esac

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -j "${FX_JOBS:-$(nproc)}" "${alvo[@]}"
