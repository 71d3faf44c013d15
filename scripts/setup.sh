#!/usr/bin/env bash
# Installs what Tintor needs to build and run on Debian 12 or Ubuntu; with "test", also what its
# tests need. Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev libxcb-xinput-dev libgmp-dev libgumbo-dev
  librsvg2-bin
  fonts-liberation2 fonts-ipafont-gothic
  # The README's install path: cpack's Debian packager needs dpkg-shlibdeps (dpkg-dev, which
  # build-essential brings) and the file utility.
  file
)
if [ "${1:-}" = test ]; then
  # The real window is driven under a virtual display with a window manager, by X input, and read
  # as a screen reader reads it.
  packages+=(
    xvfb xauth openbox x11-utils xdotool wmctrl xclip dbus at-spi2-core
    # A desktop's own Qt settings: another style, a dark palette.
    qt6ct
    python3 python3-gi gir1.2-atspi-2.0 python3-pyatspi python3-pil
    # A chart of text drawn by cairo and FreeType, grayscale and subpixel, hinted or not, and
    # pieces of text in DejaVu Sans besides Liberation.
    python3-cairo fonts-dejavu-core
    # A stand-in desktop portal for picking colors from the screen, and the real portal that
    # most desktops install, which no test's bus may start by itself.
    python3-dbus xdg-desktop-portal xdg-desktop-portal-gtk
    # General color tools, the other side of copies and pastes.
    gpick gcolor3 zenity
    # The window as a native Wayland client of a headless compositor.
    weston qt6-wayland
    # The validators of the desktop entry, the software-center metadata and the package.
    desktop-file-utils appstream lintian
    # The sanitizer build and the fuzzer.
    clang
    # The benchmarks: instruction counts; the moment a window is mapped, and color data on the
    # clipboard as GTK programs give and take it, through X directly.
    valgrind python3-xlib
    # The style sheets of CSS frameworks that pasted pages are tested with come from npm.
    nodejs
  )
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
updated=
install_missing() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "Installing: ${missing[*]}"
  [ -n "$updated" ] || "${sudo[@]}" apt-get update -qq
  updated=yes
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing "${packages[@]}"
if [ "${1:-}" = test ]; then
  # The sanitizer and fuzzer runtimes come with the version of clang the system has.
  clang_major=$(clang -dumpversion | cut -d. -f1)
  install_missing "libclang-rt-${clang_major}-dev"
  # Debian's nodejs comes without npm; other builds of it bring their own.
  command -v npm >/dev/null || install_missing npm
  # The framework style sheets, at the versions the lock file pins, installed again only when it
  # changes. No package's install scripts run.
  frameworks=tests/pages/frameworks
  if ! cmp -s "$frameworks/package-lock.json" "$frameworks/node_modules/.tintor-installed"; then
    echo "Installing the framework style sheets from npm"
    npm ci --prefix "$frameworks" --ignore-scripts --no-audit --no-fund --loglevel=error
    cp "$frameworks/package-lock.json" "$frameworks/node_modules/.tintor-installed"
  fi
fi
