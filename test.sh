#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest. Tests run
# under a virtual X display so the ones that open windows work on a machine without one.
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
xvfb-run -a ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The parsers of outside input once more, under AddressSanitizer and UndefinedBehaviourSanitizer.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAV_SANITIZE=ON -DKAV_BUILD_BENCH=OFF
cmake --build build-sanitize --target kav_sanitize_tests --parallel "$(nproc)"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --label-regex sanitize
