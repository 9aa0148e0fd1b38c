#!/usr/bin/env bash
# Builds the Debian package tundravik_<version>_<arch>.deb: a clean Release build of the
# programs alone in build-package/ (made afresh each time), with all of Debian's hardening flags,
# packed by CPack (cmake/Package.cmake). Puts the package in the folder given, else here.
#
#     tools/package.sh [OUTPUT_DIR]
#
# tools/check-install.sh checks a package made the same way from an existing build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(cd "${1:-.}" && pwd)"
build="${TUNDRAVIK_PACKAGE_BUILD_DIR:-$root/build-package}"
"$root/tools/install-deps.sh"
rm -rf "$build"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTUNDRAVIK_TESTS=OFF -DTUNDRAVIK_BENCH=OFF >/dev/null
nice cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB -B "$build/package")
cp "$build"/package/tundravik_*.deb "$out/"
ls -l "$out"/tundravik_*.deb
