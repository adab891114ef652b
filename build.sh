#!/usr/bin/env bash
# Installs what is missing, then configures and builds the KAV AMP VST3 bundle.
set -euo pipefail
cd "$(dirname "$0")"

tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# The bundle, then its Resources folder with the asset archive.
cmake --build build --target KAVAMP_VST3 kav_bundle_resources --parallel "$(nproc)"

bundle="$(pwd)/build/src/KAVAMP_artefacts/Release/VST3/KAV AMP.vst3"
echo
echo "Built: $bundle"
echo "Install it for your user with:"
echo "  mkdir -p ~/.vst3 && cp -r \"$bundle\" ~/.vst3/"
