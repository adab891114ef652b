#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
# Usage: tools/deps.sh [--tests]
set -euo pipefail

packages=(
    g++ make cmake ninja-build pkg-config python3 patch
    juce-modules-source libeigen3-dev nlohmann-json3-dev
    libgtest-dev libbenchmark-dev
    fonts-liberation2 fonts-dseg
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(xvfb xauth)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    run_as_root=()
elif command -v sudo >/dev/null 2>&1; then
    run_as_root=(sudo)
else
    echo "These packages are missing and there is no sudo: ${missing[*]}" >&2
    exit 1
fi
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${run_as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
