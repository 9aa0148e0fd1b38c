#!/usr/bin/env bash
# Checks what installing Tundravik puts on a system, on a built tree:
#
#     tools/check-install.sh [BUILD_DIR]      (default $TUNDRAVIK_BUILD_DIR, else build/)
#
# 1. `cmake --install` into a scratch DESTDIR gives exactly the files of data/install-files.txt.
# 2. The desktop entry, the AppStream metadata, the file type and the manual pages pass their
#    validators without a warning.
# 3. The Debian package made from the same tree passes lintian without an error.
# 4. As root with the package tools at hand, the package installs, `tundravik` runs from PATH,
#    the desktop's file-type database knows .clo files and their program, and a purge leaves
#    no file behind. Elsewhere, or when a tundravik package is installed already (it is left
#    alone), this step says why it is skipped.
# Exits 1 when any check fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-${TUNDRAVIK_BUILD_DIR:-$root/build}}" && pwd)"
app_id=example.varnholt.Tundravik
file_type=application/x-tundravik-clo

work="$(mktemp -d)"
installed_package=""
cleanup() {
    if [ -n "$installed_package" ]; then
        echo "check-install: purging the package after a failed check"
        apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tundravik >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
ok() { echo "check-install: ok: $*"; }
fail() {
    echo "check-install: FAILED: $*" >&2
    failures=$((failures + 1))
}
skip() { echo "check-install: skipped: $*"; }
have() { command -v "$1" >/dev/null; }
# True while dpkg holds any state of the package: installed, half done or its configuration kept.
package_present() {
    local state
    state="$(dpkg-query -W -f='${db:Status-Status}' tundravik 2>/dev/null || true)"
    [ -n "$state" ] && [ "$state" != not-installed ]
}

for tool in desktop-file-validate appstreamcli xmllint update-mime-database man cpack lintian; do
    have "$tool" || { fail "needs $tool (tools/install-deps.sh installs it)"; exit 1; }
done

# --- 1. The installed tree -------------------------------------------------------------------
destdir="$work/destdir"
DESTDIR="$destdir" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install"; exit 1; }
prefix="$destdir/usr"
(cd "$prefix" && find . -type f -printf '%m %P\n' -o -type l -printf 'link %P\n' | LC_ALL=C sort) >"$work/installed.txt"
programs="$build/data/programs.txt"
while read -r mode path target; do
    case "$mode" in '#'* | '') continue ;; esac
    target="${target#[}"
    target="${target%]}"
    if [ -z "$target" ] || grep -qx "$target" "$programs"; then echo "$mode $path"; fi
done <"$root/data/install-files.txt" | LC_ALL=C sort >"$work/expected.txt"
if diff -u "$work/expected.txt" "$work/installed.txt" >"$work/tree.diff"; then
    ok "cmake --install puts the $(wc -l <"$work/expected.txt") expected files, with their modes"
else
    fail "installed files differ from data/install-files.txt (- expected, + installed):"
    tail -n +3 "$work/tree.diff" | grep '^[-+]' >&2
fi

# --- 2. Validators -----------------------------------------------------------------------------
desktop="$prefix/share/applications/$app_id.desktop"
if out="$(desktop-file-validate "$desktop" 2>&1)" && ! grep -qE ': (error|warning):' <<<"$out"; then
    ok "desktop-file-validate${out:+ (hints: $(grep -c 'hint:' <<<"$out"))}"
else
    fail "desktop-file-validate: $out"
fi

metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
if out="$(appstreamcli validate --no-net "$metainfo" 2>&1)"; then
    ok "appstreamcli validate --no-net: $(tail -n 1 <<<"$out" | sed 's/^[^A-Za-z]*//')"
else
    fail "appstreamcli validate --no-net: $out"
fi

# The file type: well-formed, and a MIME database built from it (with the system's types, which
# hold SQLite's) maps *.clo to it as a kind of SQLite database.
mime="$prefix/share/mime"
if ! out="$(xmllint --noout "$mime/packages/$app_id.xml" 2>&1)"; then
    fail "xmllint on the MIME file: $out"
else
    cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
    if out="$(XDG_DATA_DIRS="$prefix/share" update-mime-database "$mime" 2>&1)" && [ -z "$out" ] &&
        grep -q ":$file_type:\*\.clo" "$mime/globs2" &&
        grep -q "^$file_type application/vnd.sqlite3$" "$mime/subclasses"; then
        ok "xmllint, update-mime-database: *.clo is $file_type, a subclass of SQLite's type"
    else
        fail "the MIME database made from the file type does not map *.clo as expected${out:+: $out}"
    fi
fi

pages=0
for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || warnings="man failed: $warnings"
    if [ -n "$warnings" ]; then fail "man --warnings -l $(basename "$page"): $warnings"; else pages=$((pages + 1)); fi
done
for program in "$prefix"/bin/*; do
    [ -f "$prefix/share/man/man1/$(basename "$program").1.gz" ] || fail "no manual page for $(basename "$program")"
done
ok "man --warnings -l: $pages pages without a warning"

# --- 3. The Debian package ----------------------------------------------------------------------
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; exit 1; }
deb="$(ls "$work/package"/tundravik_*.deb)"
ok "cpack made $(basename "$deb"): $(dpkg-deb -f "$deb" Depends | cut -c1-100)..."
# lintian says as root that it should not run as root; that line is no finding.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 && status=0 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/    /' || true
if [ "$status" -eq 0 ]; then
    ok "lintian: no error ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
else
    fail "lintian found errors"
fi

# --- 4. Installing the package --------------------------------------------------------------------
# The query runs as a fresh user on no particular desktop, so that only the system's databases answer.
query() {
    env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_DATA_DIRS=/usr/local/share:/usr/share xdg-mime query "$@" 2>&1
}
why_not=""
if [ "$(id -u)" -ne 0 ]; then
    why_not="needs root to install a package"
elif ! have apt-get || ! have dpkg || ! have xdg-mime || ! have mimetype || ! have update-desktop-database; then
    why_not="needs apt-get, xdg-mime (xdg-utils), mimetype (libfile-mimeinfo-perl) and update-desktop-database (desktop-file-utils)"
elif package_present; then
    why_not="a tundravik package is installed on this machine already; it is left as it is"
fi
if [ -n "$why_not" ]; then
    skip "installing the package: $why_not"
else
    mkdir -p "$work/home"
    sample="$work/sample.clo"
    printf 'SQLite format 3\0' >"$sample"
    head -c 4080 /dev/zero >>"$sample"
    installed_package=tundravik
    if apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1; then
        dpkg -L tundravik >"$work/package-files.txt"
        ok "apt-get install ./$(basename "$deb")"
        expected_version="$("$build/app/tundravik" --version)"
        if [ "$(command -v tundravik)" = /usr/bin/tundravik ] && [ "$(tundravik --version 2>&1)" = "$expected_version" ]; then
            ok "tundravik --version from PATH: $expected_version"
        else
            fail "tundravik from PATH: $(command -v tundravik || echo none), '$(tundravik --version 2>&1 || true)'"
        fi
        answer="$(query filetype "$sample")"
        [ "$answer" = "$file_type" ] && ok "xdg-mime query filetype sample.clo: $answer" ||
            fail "xdg-mime query filetype sample.clo: '$answer', not $file_type"
        answer="$(query default "$file_type")"
        [ "$answer" = "$app_id.desktop" ] && ok "xdg-mime query default $file_type: $answer" ||
            fail "xdg-mime query default $file_type: '$answer', not $app_id.desktop"
    else
        cat "$work/apt.log" >&2
        fail "apt-get install ./$(basename "$deb")"
        touch "$work/package-files.txt"
    fi
    if apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tundravik >"$work/apt.log" 2>&1; then
        installed_package=""
        left=""
        while read -r path; do
            if [ -L "$path" ] || [ -f "$path" ]; then left+=" $path"; fi
        done <"$work/package-files.txt"
        [ -e /usr/share/doc/tundravik ] && left+=" /usr/share/doc/tundravik"
        package_present && left+=" (dpkg still holds the package)"
        answer="$(query filetype "$sample")"
        [ "$answer" = "$file_type" ] && left+=" (the MIME database still knows $file_type)"
        if [ -z "$left" ]; then
            ok "apt-get purge tundravik: none of its $(wc -l <"$work/package-files.txt") paths is left"
        else
            fail "left after the purge:$left"
        fi
    else
        cat "$work/apt.log" >&2
        fail "apt-get purge tundravik"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "check-install: $failures check(s) FAILED" >&2
    exit 1
fi
echo "check-install: all checks passed"
