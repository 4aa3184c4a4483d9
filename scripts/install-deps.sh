#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  libical-dev libicu-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xinput-dev
  xvfb trayer xdotool
  xclip # end-to-end tests read the clipboard from another X client
  todoman # the end-to-end tests read the written reminders with another vdir program
  libqt6svg6 # the program's icons are SVG: without its plugins the tray icon and the menu symbols are blank
  vdirsyncer python3-radicale # the sync test runs the README's recipe against a private CalDAV server (no service)
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo; missing: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
