# Virtual X servers for the benchmarks that need a screen.
#
# xvfb-run -a guesses a free display number from the lock files in /tmp, so
# two servers started back to back (or by someone else at the same moment)
# can pick the same number, and the loser's program then fails with "could
# not connect to display". Here the server picks its number itself
# (-displayfd) and reports it only once it listens, and the server is gone,
# lock and socket removed, before the function returns. -noreset keeps the
# server up when its last client leaves: a server that resets between one
# measured program and the next refuses the next one's connection meanwhile.

# display_answers: true when the display of $DISPLAY accepts a client.
display_answers() { xdpyinfo >/dev/null 2>&1; }

# await_display SECONDS: waits until the display of $DISPLAY accepts a client.
await_display() {
  local deadline=$(( SECONDS + $1 ))
  until display_answers; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# on_virtual_display GEOMETRY COMMAND…: runs COMMAND with DISPLAY set to a new
# Xvfb screen of GEOMETRY (e.g. 1280x800x24); returns its status.
on_virtual_display() {
  local geometry=$1 folder number server status=0
  shift
  folder=$(mktemp -d)
  mkfifo "$folder/number"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$folder/number" 2>"$folder/server.log" &
  server=$!
  if ! read -r -t 30 number < "$folder/number" || [ -z "$number" ]; then
    echo "virtual display: Xvfb did not start: $(tail -3 "$folder/server.log")" >&2
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -rf "$folder"
    return 1
  fi
  DISPLAY=:$number await_display 10 || echo "virtual display: :$number does not answer" >&2
  DISPLAY=:$number "$@" || status=$?
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  # The next server may take the same number only once this one has let it go.
  local deadline=$(( SECONDS + 10 ))
  while [ -e "/tmp/.X$number-lock" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  rm -rf "$folder"
  return "$status"
}
