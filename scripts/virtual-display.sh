# shellcheck shell=bash
# Sourced by the scripts that need a display. start_virtual_display starts
# a private Xvfb for the rest of the calling script and points DISPLAY at
# it; the calling script's EXIT trap ends it.
#
# The server runs in a session of its own (setsid): Ctrl+C in the terminal
# signals the whole foreground process group, and an X server ends on
# SIGINT even when started in the background. Out of that group it outlives
# the program drawing on it, which shuts down normally on the same Ctrl+C
# (its window is closed, its resources released); only then does the trap
# end the server. It picks a free display number itself and reports it once
# it accepts clients (-displayfd). It never resets (-noreset): programs that
# come and go one after another, as tests do, never meet a server busy
# starting over after its last client left.

virtual_display_pid=""

stop_virtual_display() {
  [ -n "$virtual_display_pid" ] || return 0
  kill "$virtual_display_pid" 2>/dev/null || true
  wait "$virtual_display_pid" 2>/dev/null || true
  virtual_display_pid=""
}

start_virtual_display() {
  local dir number=""
  dir=$(mktemp -d)
  mkfifo "$dir/number"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$dir/number" </dev/null >/dev/null 2>&1 &
  virtual_display_pid=$!
  trap stop_virtual_display EXIT
  read -r -t 60 number <"$dir/number" || true
  rm -rf "$dir"
  if [ -z "$number" ]; then
    echo "Could not start a virtual X display (Xvfb)." >&2
    stop_virtual_display
    return 1
  fi
  export DISPLAY=":$number"
  # Meant for this display only: Mesa's software renderer (an Xvfb has no
  # GPU) and X11 for SDL even where a Wayland session is around.
  export LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11
  unset WAYLAND_DISPLAY
}

# Whether there is a display to show a window on.
have_display() {
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}
