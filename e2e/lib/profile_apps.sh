# Profile apps seen from outside: found, read back with independent tools,
# started and stopped the way the desktop does it. Sourced after journey.sh.

clone_path() { echo "$CLONES/$1 – $2.app"; } # label profile
# The bundle a label's profile apps are made from: <label>.app in the
# applications folder, unless SOURCE_BUNDLES names it otherwise (the program's
# own folder of installed applications calls Debian's Firefox "Firefox ESR").
source_bundle() { echo "$CORVELLE_APPLICATIONS_DIR/${SOURCE_BUNDLES[$1]:-$1}.app"; } # label

# The Info.plist value of a profile app (empty when missing), read with plistutil.
plist_value() { # file key
  plistutil -i "$1" -f xml 2>/dev/null | /usr/bin/python3 -c '
import plistlib, sys
try:
    v = plistlib.loads(sys.stdin.buffer.read()).get(sys.argv[1])
except Exception:
    v = None
print("" if v is None else v, end="")' "$2"
}
clone_info() { plist_value "$(clone_path "$1" "$2")/Contents/Info.plist" "$3"; } # label profile key

# Whole: its Info.plist reads with plistutil and names the profile; the launcher is there and executable; the icon is an
# ICNS an independent reader lists, tinted (not the source's); the seal verifies.
profile_app_whole() { # label profile
  local app info fields key exe icon
  app=$(clone_path "$1" "$2")
  info=$(plistutil -i "$app/Contents/Info.plist" -f xml 2>/dev/null) || return 1
  fields=$(/usr/bin/python3 -c '
import plistlib, sys
d = plistlib.loads(sys.stdin.buffer.read())
print("\n".join(str(d.get(k, "")) for k in ("QLRProfile", "CFBundleExecutable", "CFBundleIconFile")))' <<< "$info") || return 1
  { read -r key; read -r exe; read -r icon; } <<< "$fields"
  [ "$key" = "$1"$'\t'"$2" ] || return 1
  [ -n "$exe" ] && [ -x "$app/Contents/MacOS/$exe" ] || return 1
  [ -n "$icon" ] || return 1
  icns2png -l "$app/Contents/Resources/$icon" 2>/dev/null | grep -q '[1-9][0-9]* elements total found' || return 1
  ! cmp -s "$app/Contents/Resources/$icon" "$(source_bundle "$1")/Contents/Resources/$icon" || return 1
  "$BUILD/bin/codesign" --verify "$app" >/dev/null 2>&1 || return 1
}

# Whole and built from the version of its source the applications folder has now.
source_version() { plist_value "$(source_bundle "$1")/Contents/Info.plist" CFBundleShortVersionString; } # label
built_for() { # version label profile
  [ "$(clone_info "$2" "$3" QLRSourceVersion)" = "$1" ] && profile_app_whole "$2" "$3"
}
profile_app_current() { built_for "$(source_version "$1")" "$1" "$2"; } # label profile

# What a profile app is: whole, missing, or partial (no readable Info.plist
# naming the profile, or no launcher, or no seal that verifies), or whole but
# stale (built from another source version).
profile_app_state() { # label profile
  local app
  app=$(clone_path "$1" "$2")
  if profile_app_current "$1" "$2"; then echo whole
  elif [ ! -e "$app" ]; then echo missing
  elif [ "$(clone_info "$1" "$2" QLRProfile)" != "$1"$'\t'"$2" ] \
       || [ ! -x "$app/Contents/MacOS/$(clone_info "$1" "$2" CFBundleExecutable)" ] \
       || ! "$BUILD/bin/codesign" --verify "$app" >/dev/null 2>&1; then echo partial
  else echo stale
  fi
}

await_profile_app() { # label profile seconds
  wait_for "$3" profile_app_whole "$1" "$2" || fail "the profile app $1 – $2 was not prepared within $3 s"
}

# Every file of the clones folder with its size and time: any build changes it.
clones_state() { find "$CLONES" -printf '%p %s %T@\n' 2>/dev/null | sort | md5sum; }
clones_changed_since() { [ "$(clones_state)" != "$1" ]; } # state

# The processes running from a profile app.
clone_pids() { # label profile
  local pid exe app
  app=$(clone_path "$1" "$2")
  for pid in $(world_pids); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ $exe == "$app/"* ]] && echo "$pid"
  done
  return 0
}
profile_app_running() { [ -n "$(clone_pids "$1" "$2")" ]; }
profile_app_stopped() { [ -z "$(clone_pids "$1" "$2")" ]; }
# Opened as the desktop opens an application bundle.
open_profile_app() { # label profile
  "$BUILD/bin/open" -n -a "$(clone_path "$1" "$2")"
  wait_for 30 profile_app_running "$1" "$2" || fail "$1 – $2 did not start"
  sleep 5 # the browser takes its profile and opens its first window
}
quit_profile_app() { # label profile
  local pid
  for pid in $(clone_pids "$1" "$2"); do kill "$pid" 2>/dev/null || true; done
  wait_for 20 profile_app_stopped "$1" "$2" || fail "$1 – $2 did not quit"
}
