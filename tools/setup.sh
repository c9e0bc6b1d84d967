#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Idempotent: only missing
# packages are installed, and apt is not touched when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb x11-utils xdotool
    clang libclang-rt-14-dev
    qemu-user
    ardour
)
# The configure step fetches the fonts with npm; any installed npm will do.
command -v npm >/dev/null || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if ((${#missing[@]} > 0)); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
