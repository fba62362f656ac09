# Starting X displays for the tests: sourced by scripts/window-displays and scripts/desktop-display.

# Waits up to about 5 s, in steps of 20 ms, for the command to succeed; fails when it does not.
came_up() {
  local i
  for ((i = 0; i < 250; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.02
  done
  return 1
}

# start_display SCREEN FILES MANAGER [ARGUMENT...]
# Starts Xvfb with one screen of SCREEN (WIDTHxHEIGHTxDEPTH; the server picks a free display
# number and reports it on -displayfd) and the window manager command on it, and waits until the
# manager runs. Now and then, with many displays starting at once, a new server refuses its first
# client: a new server on another display is tried then, at most thrice. On success it sets
# started_display (":N"), started_server and started_manager (their process ids); the manager
# command runs in the background and may read started_server. Output goes to FILES.xvfb.log and
# FILES.manager.log. -noreset: the server keeps its state when its last client leaves; a reset
# only costs time, and a server killed in the middle of one has taken a minute to end.
start_display() {
  local screen=$1 files=$2 attempt
  shift 2
  for attempt in 1 2 3; do
    : >"$files.display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$files.display" 2>"$files.xvfb.log" &
    started_server=$!
    if came_up test -s "$files.display"; then
      started_display=:$(head -n 1 "$files.display")
      DISPLAY=$started_display "$@" >>"$files.manager.log" 2>&1 &
      started_manager=$!
      DISPLAY=$started_display came_up sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' && return 0
      kill "$started_manager" 2>/dev/null || true
      wait "$started_manager" 2>/dev/null || true
    fi
    kill "$started_server" 2>/dev/null || true
    wait "$started_server" 2>/dev/null || true
  done
  return 1
}
