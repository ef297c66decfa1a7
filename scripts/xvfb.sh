# Sourced by the run scripts: when there is no display, start a virtual one
# (Xvfb, Mesa's software OpenGL) for as long as the calling script runs.
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "No display found: using a virtual X display $DISPLAY (Xvfb)."
fi
export LIBGL_ALWAYS_SOFTWARE=1
