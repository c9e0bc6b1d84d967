#!/usr/bin/env bash
# Runs a command against a private virtual X display: starts Xvfb on a free display
# number, creates the window-manager atoms that JUCE's windows need when no window
# manager runs, runs the command with DISPLAY set and stops Xvfb again.
#   tools/xvfb.sh COMMAND [ARGS...]
set -euo pipefail
(($# > 0)) || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

for tool in Xvfb xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 1; }
done

ready=$(mktemp)
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -f "$ready"
}
trap cleanup EXIT

# JUCE opens ":0" when DISPLAY is unset: a server there would be found by the headless tests
# that CTest runs alongside, and lost when it stops. So the display is a free one from :100 on;
# -displayfd reports it once the server accepts clients.
for number in $(seq 100 199); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1200x24 -noreset -nolisten tcp 3>"$ready" 2>/dev/null &
    server=$!
    for _ in $(seq 1 100); do
        [[ -s "$ready" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    [[ -s "$ready" ]] && break
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
done
[[ -s "$ready" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$ready")"

# JUCE looks these atoms up "only if exists"; without a window manager nobody made them.
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
            _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
    xprop -root -f "$atom" 32c -set "$atom" 0
done

"$@"
