#!/bin/bash
# The game in a window on a virtual display, whose OpenGL is rasterised by the
# processor: the window shows the software canvas and the game process never
# maps the OpenGL driver (the renderer check runs in a child process). With
# window.present "gpu" the same display is drawn through OpenGL. A driver that
# cannot even be loaded (which ends a process with an X error) ends only the
# check: the window opens on the software canvas.
# usage: WindowGraphicsDriver.sh TAVLO WORK
set -u
tavlo=$1
work=$2
if [ -z "${INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
  exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
rm -rf "$work"
mkdir -p "$work"
driver='libGL\.so|libGLX|libEGL|/dri/|libLLVM'
status=0

# Starts the game with the given settings, waits for its window loop and
# keeps the game's mapped files in $work/NAME.maps.
window() {
  local name=$1 settings=$2 dir=$work/$1
  mkdir -p "$dir"
  echo "$settings" >"$dir/settings.json"
  env "${@:3}" "$tavlo" --data-dir "$dir/data" --settings "$dir/settings.json" --run-seconds 60 >"$dir/stdout" 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    grep -q "Window loop started" "$dir/data/tavlo.log" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  cp "/proc/$pid/maps" "$work/$name.maps" 2>/dev/null
  kill -TERM $pid 2>/dev/null
  wait $pid
  if ! grep -q "Window loop started" "$dir/data/tavlo.log" 2>/dev/null; then
    echo "FAIL $name: the window loop did not start"
    tail -n 20 "$dir/stdout" "$dir/data/tavlo.log"
    status=1
    return 1
  fi
}

usable_driver=0
if window auto '{"window": {"present": "auto"}}'; then
  log=$work/auto/data/tavlo.log
  if grep -q "Window renderer check: gpu" "$log"; then
    echo "this display's OpenGL is a graphics card: nothing to check"
  elif grep -q "Window renderer check" "$log"; then
    # A software rasteriser, or (on a machine without one) no usable driver at all.
    grep -q "Window renderer check: software" "$log" && usable_driver=1
    grep -q "Renderer: software canvas" "$log" || { echo "FAIL auto: no software canvas"; status=1; }
    if grep -Eq "$driver" "$work/auto.maps"; then
      echo "FAIL auto: the game mapped the OpenGL driver it does not draw with:"
      grep -E "$driver" "$work/auto.maps" | awk '{print $6}' | sort -u
      status=1
    fi
  else
    echo "FAIL auto: no answer from the renderer check"
    grep -Ei "renderer|graphics" "$log"
    status=1
  fi
fi

# "gpu" is the player's own choice: it needs a driver that loads.
if [ $usable_driver = 1 ] && window gpu '{"window": {"present": "gpu"}}'; then
  log=$work/gpu/data/tavlo.log
  grep -q "Window renderer check" "$log" && { echo "FAIL gpu: the setting should skip the check"; status=1; }
  # Where OpenGL can be had at all, the window draws with it (and the look at
  # the maps above would have seen it).
  if grep -q "Renderer: opengl" "$log" && ! grep -Eq "$driver" "$work/gpu.maps"; then
    echo "FAIL gpu: drawn through OpenGL but no driver seen in the maps"
    status=1
  fi
fi

if window broken '{"window": {"present": "auto"}}' LIBGL_DRIVERS_PATH="$work/no-drivers"; then
  log=$work/broken/data/tavlo.log
  grep -q "Renderer: software canvas" "$log" || { echo "FAIL broken: no software canvas"; status=1; }
  if grep -Eq "$driver" "$work/broken.maps"; then
    echo "FAIL broken: the game mapped an OpenGL driver"
    status=1
  fi
fi
exit $status
