#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev libfreetype-dev
          t1utils lcdf-typetools ghostscript fonts-urw-base35 xvfb xauth hyperfine
          clang libclang-rt-dev llvm
          strace desktop-file-utils appstream shared-mime-info xdg-utils bash-completion
          libfile-mimeinfo-perl libxml2-utils libglib2.0-bin
          pcf2bdf xfonts-base xfonts-75dpi xfonts-100dpi xfonts-terminus openbox xdotool x11-apps locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
