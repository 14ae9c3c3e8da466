# Drives Leafwright's real dialog with xdotool, as a person at the keyboard would: sourced by
# the screenshot script and the end-to-end test. Needs a display (xvfb-run -a) and xdotool.
# GTK keeps its settings in memory here: no desktop session to store them.
export GSETTINGS_BACKEND=memory

leafwrightTitle="Quillon: Create Opening Book"

# Waits until a window titled exactly $1 exists and prints its id.
waitWindow() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

waitWindowGone() {
  for _ in $(seq 200); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  echo "window \"$1\" stayed open" >&2
  return 1
}

# startLeafwright BIN_DIR: starts the program; sets leafwrightPid and leafwrightWindow.
startLeafwright() {
  "$1/Leafwright" &
  leafwrightPid=$!
  leafwrightWindow=$(waitWindow "$leafwrightTitle") || return 1
  xdotool mousemove --window "$leafwrightWindow" 20 20
  focusLeafwright
}

focusLeafwright() {
  xdotool windowfocus --sync "$leafwrightWindow"
  sleep 0.3
}

# typeIntoChooser TITLE PATH: the chooser's location bar takes the path, Enter confirms it.
typeIntoChooser() {
  local chooser
  chooser=$(waitWindow "$1") || return 1
  sleep 0.5
  xdotool windowfocus --sync "$chooser"
  xdotool key ctrl+l
  xdotool type --delay 15 "$2"
  sleep 0.5
  xdotool key Return
  waitWindowGone "$1"
}

# The steps run in this order, each moving the focus on by one tab stop: the input button has
# the first focus, then come the output button, the ply limit and the create button.
chooseInputFile() {
  focusLeafwright
  xdotool key space
  typeIntoChooser "Leafwright: Specify the Input PGN File" "$1"
}

chooseOutputFolder() {
  focusLeafwright
  xdotool key Tab space
  typeIntoChooser "Leafwright: Select the Output Folder \\(for Quillon.dat\\)" "$1"
}

# pickPlyLimit N: the first entry, then down to entry N.
pickPlyLimit() {
  focusLeafwright
  xdotool key Tab Home
  for _ in $(seq 2 "$1"); do xdotool key Down; done
}

pressCreate() {
  focusLeafwright
  xdotool key Tab space
}

# The window that tells how Bindwell ended: "Leafwright: Opening Book Created" or
# "Leafwright: No Opening Book". waitMessage TITLE sets messageWindow; closeMessage presses OK.
waitMessage() {
  messageWindow=$(waitWindow "$1") || return 1
}

closeMessage() {
  xdotool windowfocus --sync "$messageWindow"
  sleep 0.3
  xdotool key Return
}
