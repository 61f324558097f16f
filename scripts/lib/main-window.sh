# await_main_window_of PID SECONDS: prints the id of the program's main window
# (its largest visible window named "Corvelle": a tray icon on an XEmbed tray
# bears that name too) once it is mapped; fails after SECONDS.
await_main_window_of() {
  local pid=$1 deadline=$(( $(date +%s) + $2 )) win best area best_area
  while [ "$(date +%s)" -lt "$deadline" ]; do
    best="" best_area=0
    for win in $(xdotool search --onlyvisible --pid "$pid" --name '^Corvelle$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
      area=$(( ${WIDTH:-0} * ${HEIGHT:-0} ))
      [ "$area" -gt 10000 ] && [ "$area" -gt "$best_area" ] && best=$win best_area=$area
    done
    [ -n "$best" ] && { echo "$best"; return 0; }
    sleep 0.1
  done
  return 1
}
