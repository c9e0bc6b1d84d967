#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the plug-in in Release and installs the
# bundle into the user's VST3 folder (~/.vst3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIRN_BUILD_TESTS=OFF
cmake --build "$build" --target CorvelEqualizer_VST3 --parallel "$(nproc)"

bundle="$build/CorvelEqualizer_artefacts/Release/VST3/Corvel Equalizer.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Corvel Equalizer.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Corvel Equalizer.vst3"
