# The tests that start a program under X source this: the program's visible windows, and waits
# for them, for titles and for the program's end. Each wait gives up after 30 seconds with a
# status of 1. `pid` names the program's process.

# The ids of the visible windows of process $pid, one a line.
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true; }

# Waits until process $pid shows `count` visible windows or more; prints them.
wait_for_at_least() { _wait_for_windows -ge "$1"; }
# Waits until process $pid shows exactly `count` visible windows; prints them (those it saw last,
# when it gives up).
wait_for_exactly() { _wait_for_windows -eq "$1"; }
_wait_for_windows() {
  local compare=$1 count=$2 deadline=$((SECONDS + 30)) found=""
  while ((SECONDS < deadline)); do
    found=$(visible_windows)
    if [ "$(grep -c . <<<"$found")" "$compare" "$count" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.1
  done
  echo "$found"
  return 1
}

# Waits until process $pid shows a visible window other than those given; prints it. A window
# that is closing may still be listed for a moment, so the wait is for a new one, not a count.
wait_for_window_besides() {
  local deadline=$((SECONDS + 30)) found known
  while ((SECONDS < deadline)); do
    found=$(visible_windows)
    for known in "$@"; do found=$(grep -vx "$known" <<<"$found" || true); done
    found=$(head -n 1 <<<"$found")
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until window `window` has the keyboard's focus, so that keys typed next go to it.
wait_for_focus() {
  local window=$1 deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    [[ $(xdotool getwindowfocus -f 2>/dev/null) == "$window" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits until window `window` is titled `title`.
wait_for_title() {
  local window=$1 title=$2 deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$title" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Waits for a visible window of any process titled exactly `title` (Wine's windows are its
# own processes'), within `seconds` (30); prints its id.
wait_for_window_named() {
  local title=$1 deadline=$((SECONDS + ${2:-30})) found
  while ((SECONDS < deadline)); do
    found=$(xdotool search --onlyvisible --name "^${title//\\/\\\\}\$" 2>/dev/null | head -n 1 || true)
    [[ -n "$found" ]] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

# Waits until process $pid has ended.
wait_for_end() {
  local deadline=$((SECONDS + 30))
  while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
