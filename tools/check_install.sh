#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Zelvar as a desktop program, one section after the other:
#   install_tree         installs it into a scratch folder and checks what
#                        lands there (the files, the menu entry, the
#                        software-centre description, the manual page, the
#                        icon sizes);
#   reproducible_package builds the .deb twice, from two clean checkouts of
#                        the last commit in two different folders, and checks
#                        that both are the same to the byte;
#   chroot_package       (as root) builds it once more as Debian's build
#                        daemons do, with its tests, in a clean chroot of
#                        this machine's release (Debian 12 in CI) holding
#                        only build-essential and the Build-Depends (the
#                        steps inside: chroot_build.sh);
#   lintian_silent       lintian finds nothing to say about it, even pedantic;
#   package_contents     its files and its dependencies;
#   install_and_remove   (as root) installs the package, starts the installed
#                        program, removes and purges it, leaving nothing;
#   as_installed_test    (as root) runs the package's as-installed test
#                        (debian/tests) with autopkgtest, as Debian's CI does.
# Usage: tools/check_install.sh [BUILD_DIR]   (default: build-tests)
#        tools/check_install.sh --package DEB
# With --package, a package built elsewhere (on another release) is checked
# alone: lintian_silent, package_contents and, as root, install_and_remove.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

deb=""
if [ "${1:-}" = --package ]; then
    deb=${2:?usage: tools/check_install.sh --package DEB}
    zelvar_install_missing lintian
else
    # With the as-installed test's own Depends, so that autopkgtest finds them.
    zelvar_install_missing debhelper lintian mmdebstrap autopkgtest xvfb openbox x11-utils xdotool xclip
    build=${1:-"$ZELVAR_ROOT/build-tests"}
    [ -f "$build/CMakeCache.txt" ] || zelvar_configure "$build" -DBUILD_TESTING=OFF -DZELVAR_WERROR=ON
    cmake --build "$build" -j"$(nproc)" --target zelvar zelvar_icons zelvar_manpage
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check_install: $*" >&2
    exit 1
}
is_root() { [ "$(id -u)" -eq 0 ]; }
zelvar_installed() { dpkg-query -W -f='${Status}' zelvar 2>/dev/null | grep -q "$1"; }

# Every file the install puts in place, and nothing else.
expected=(
    usr/bin/zelvar
    usr/share/applications/org.zelvar.Zelvar.desktop
    usr/share/icons/hicolor/16x16/apps/org.zelvar.Zelvar.png
    usr/share/icons/hicolor/32x32/apps/org.zelvar.Zelvar.png
    usr/share/icons/hicolor/48x48/apps/org.zelvar.Zelvar.png
    usr/share/icons/hicolor/64x64/apps/org.zelvar.Zelvar.png
    usr/share/man/man1/zelvar.1.gz
    usr/share/metainfo/org.zelvar.Zelvar.metainfo.xml
)
want=$(printf '%s\n' "${expected[@]}" | sort)

install_tree() {
    local root="$scratch/root"
    DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
    local got
    got=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
    [ "$got" = "$want" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$want") <(echo "$got"))"

    local desktop="$root/usr/share/applications/org.zelvar.Zelvar.desktop"
    local metainfo="$root/usr/share/metainfo/org.zelvar.Zelvar.metainfo.xml"
    desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
    appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli refused the metainfo"

    # The names that tie the pieces together: one application id, one command.
    entry() { sed -n "s/^$1=//p" "$desktop"; }
    [ "$(entry Icon)" = org.zelvar.Zelvar ] || fail "Icon= is not org.zelvar.Zelvar"
    [ "$(entry Exec)" = zelvar ] || fail "Exec= is not zelvar"
    [ "$(entry Terminal)" = false ] || fail "Terminal= is not false"
    [ "$(entry StartupWMClass)" = zelvar ] || fail "StartupWMClass= is not zelvar, the class of the windows' WM_CLASS"
    [ "$(entry Categories)" = "Utility;Calculator;" ] || fail "Categories= is not Utility;Calculator;"
    if [ -z "$(entry Comment)" ] || [ -z "$(entry 'Comment\[fr\]')" ]; then
        fail "a Comment is missing"
    fi
    grep -q '<launchable type="desktop-id">org.zelvar.Zelvar.desktop</launchable>' "$metainfo" \
        || fail "the metainfo does not launch org.zelvar.Zelvar.desktop"
    grep -q '<id>org.zelvar.Zelvar</id>' "$metainfo" || fail "the metainfo id is not its file name"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" \
        || fail "the metainfo does not give the project's licence"

    # Each icon is as large as the folder it is in says (PNG width and
    # height, big-endian, at bytes 16 to 23).
    local size png w0 w1 w2 w3 h0 h1 h2 h3 width height
    for size in 16 32 48 64; do
        png="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.zelvar.Zelvar.png"
        read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
        width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
        height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
        [ "$width"x"$height" = "$size"x"$size" ] || fail "icon ${size}x${size} is ${width}x${height}"
    done

    # The manual page renders without a single groff warning.
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/zelvar.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "zelvar.1: $warnings"
}

# The packages are built from the last commit, their dates taken from it.
commit=""
if [ -z "$deb" ]; then
    commit=$(git -C "$ZELVAR_ROOT" rev-parse HEAD)
    SOURCE_DATE_EPOCH=$(git -C "$ZELVAR_ROOT" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

# checkout FOLDER: a clean checkout of the last commit in FOLDER/zelvar.
checkout() {
    mkdir "$1"
    git clone -q --no-checkout "$ZELVAR_ROOT" "$1/zelvar"
    git -C "$1/zelvar" checkout -q --detach "$commit"
}

build_deb() {
    local folder="$scratch/$1"
    checkout "$folder"
    (cd "$folder/zelvar" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(nproc)" \
        dpkg-buildpackage -b -us -uc >"$folder/build.log" 2>&1) \
        || { tail -n 40 "$folder/build.log" >&2; fail "dpkg-buildpackage failed in $folder"; }
}

# The Debian package, built twice from clean checkouts of the last commit in
# two folders (so with different build paths): the package checked below.
reproducible_package() {
    [ -z "$(git -C "$ZELVAR_ROOT" status --porcelain)" ] \
        || echo "check_install: the package is built from $commit, without the uncommitted changes"
    build_deb first
    build_deb second
    deb=$(ls "$scratch"/first/zelvar_*.deb)
    local again
    again="$scratch/second/$(basename "$deb")"
    if ! cmp -s "$deb" "$again"; then
        command -v diffoscope >/dev/null || zelvar_install_missing diffoscope-minimal
        diffoscope "$deb" "$again" || true
        fail "two builds of the same commit gave different packages"
    fi
}

# The package as a build daemon builds it: a clean chroot of this machine's
# release made from its apt sources, holding only build-essential (the buildd
# variant) and the Build-Depends, the test-only ones included; the build
# runs as an unprivileged user, with the tests on and no display.
# dpkg-buildpackage checks the Build-Depends itself before it builds.
chroot_package() {
    local folder="$scratch/chroot"
    checkout "$folder"
    local sources=() file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && grep -Eq '^[[:space:]]*(deb|Types:)' "$file" && sources+=("$file")
    done
    ((${#sources[@]})) || fail "no apt sources configured for the chroot"
    # mmdebstrap runs the hook with sh, the chroot as its $1; the steps are
    # those of the commit built.
    local hook
    hook="bash $(printf %q "$folder/zelvar/tools/chroot_build.sh") \"\$1\" $(printf %q "$folder") $(nproc)"
    env -u DISPLAY -u WAYLAND_DISPLAY mmdebstrap --variant=buildd --customize-hook="$hook" \
        "$(zelvar_os_release VERSION_CODENAME)" /dev/null "${sources[@]}" </dev/null >"$folder/build.log" 2>&1 \
        || { tail -n 60 "$folder/build.log" >&2; fail "the build in a clean chroot failed"; }
    # The tests did run there: a build whose test step ran nothing is no proof.
    grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$folder/build.log" \
        || { tail -n 60 "$folder/build.log" >&2; fail "the build in a clean chroot ran no tests"; }
    ls "$folder"/zelvar_*.deb >/dev/null 2>&1 || fail "the build in a clean chroot made no package"
    echo "check_install: built in a clean Debian $(zelvar_os_release VERSION_ID) chroot, $(grep -Eo '0 tests failed out of [0-9]+' "$folder/build.log" | grep -Eo '[0-9]+$') tests passed there"
}

# lintian, pedantic included, has not a single tag to report.
lintian_silent() {
    local status=0 tags
    tags=$(lintian --info --display-experimental --pedantic \
        --fail-on error,warning,info,pedantic,experimental "$deb" 2>"$scratch/lintian.err") || status=$?
    if [ "$status" -ne 0 ] || [ -n "$tags" ]; then
        fail "lintian (exit $status):"$'\n'"$tags"$'\n'"$(cat "$scratch/lintian.err")"
    fi
}

# The package holds the same files, plus its copyright and changelog, and
# names its dependencies.
package_contents() {
    [ "$(dpkg-deb -f "$deb" Package)" = zelvar ] || fail "the package is not named zelvar"
    local want_packaged packaged depends needed
    want_packaged=$(printf '%s\n' "$want" usr/share/doc/zelvar/changelog.gz usr/share/doc/zelvar/copyright | sort)
    packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
    [ "$packaged" = "$want_packaged" ] \
        || fail "packaged files differ:"$'\n'"$(diff <(echo "$want_packaged") <(echo "$packaged"))"
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 fonts-dancingscript; do
        [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
    done
}

# Installed, the program starts and keeps running until stopped; removed,
# then purged, it leaves nothing behind.
install_and_remove() {
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    local listed file status=0
    listed=$(dpkg -L zelvar | sort)
    for file in "${expected[@]}"; do
        grep -qx "/$file" <<<"$listed" || fail "dpkg -L lacks /$file"
    done
    QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/zelvar >/dev/null 2>&1 || status=$?
    [ "$status" -eq 124 ] || { dpkg -P zelvar >/dev/null; fail "the installed zelvar exited with $status"; }
    dpkg -r zelvar >/dev/null || fail "dpkg -r failed"
    # With no configuration files, removing leaves nothing for purging to do.
    if zelvar_installed config-files; then
        dpkg -P zelvar >/dev/null || fail "dpkg -P failed"
    fi
    ! zelvar_installed installed || fail "zelvar is still installed"
    for file in "${expected[@]}"; do
        [ ! -e "/$file" ] || fail "/$file is left behind"
    done
    echo "check_install: the package installed, started, and was removed and purged cleanly"
}

# The as-installed test, as Debian's CI runs it, here on this machine (the
# null testbed), against the package built above. autopkgtest installs the
# package, which is purged again after it.
as_installed_test() {
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY autopkgtest --no-built-binaries --summary-file="$scratch/autopkgtest.summary" \
        "$deb" "$scratch/first/zelvar" -- null </dev/null >"$scratch/autopkgtest.log" 2>&1 || status=$?
    if zelvar_installed installed; then
        dpkg -P zelvar >/dev/null || fail "dpkg -P failed after autopkgtest"
    fi
    if [ "$status" -ne 0 ] || ! grep -Eq '^smoke +PASS' "$scratch/autopkgtest.summary"; then
        fail "autopkgtest (exit $status):"$'\n'"$(tail -n 40 "$scratch/autopkgtest.log")"
    fi
    echo "check_install: the as-installed test passed: $(cat "$scratch/autopkgtest.summary")"
}

if [ -n "$deb" ]; then
    lintian_silent
    package_contents
    if is_root; then
        install_and_remove
    else
        echo "check_install: not root, the package was checked but not installed"
    fi
    exit 0
fi

install_tree
reproducible_package
if is_root; then
    chroot_package
else
    echo "check_install: not root, the package was not built in a clean chroot"
fi
lintian_silent
package_contents
# Installing and removing, where this is allowed to change the system.
if ! is_root; then
    echo "check_install: not root, the package was built and checked but not installed"
elif zelvar_installed "install ok installed"; then
    echo "check_install: a zelvar package is already installed; leaving it alone"
else
    install_and_remove
    as_installed_test
fi
echo "check_install: install tree, validators and package contents are right"
