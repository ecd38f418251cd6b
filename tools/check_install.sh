#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Zelvar as a desktop program: installs it into a scratch folder and
# checks what lands there (the files, the menu entry, the software-centre
# description, the manual page, the icon sizes), builds the .deb and checks
# its contents, then, as root, installs the package, starts the installed
# program, and removes and purges the package, leaving nothing behind.
# Usage: tools/check_install.sh [BUILD_DIR]   (default: build-tests)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zelvar_install_missing
build=${1:-"$ZELVAR_ROOT/build-tests"}
[ -f "$build/CMakeCache.txt" ] || zelvar_configure "$build" -DBUILD_TESTING=OFF -DZELVAR_WERROR=ON
cmake --build "$build" -j"$(nproc)" --target zelvar zelvar_icons zelvar_manpage

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check_install: $*" >&2
    exit 1
}

# Every file the install puts in place, and nothing else.
expected=(
    usr/bin/zelvar
    usr/share/applications/zelvar.desktop
    usr/share/icons/hicolor/16x16/apps/zelvar.png
    usr/share/icons/hicolor/32x32/apps/zelvar.png
    usr/share/icons/hicolor/48x48/apps/zelvar.png
    usr/share/icons/hicolor/64x64/apps/zelvar.png
    usr/share/man/man1/zelvar.1.gz
    usr/share/metainfo/org.zelvar.zelvar.metainfo.xml
)
want=$(printf '%s\n' "${expected[@]}" | sort)

root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
got=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
[ "$got" = "$want" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$want") <(echo "$got"))"

desktop="$root/usr/share/applications/zelvar.desktop"
metainfo="$root/usr/share/metainfo/org.zelvar.zelvar.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused zelvar.desktop"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli refused the metainfo"

# The names that tie the pieces together.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Icon)" = zelvar ] || fail "Icon= is not zelvar"
[ "$(entry Exec)" = zelvar ] || fail "Exec= is not zelvar"
[ "$(entry Terminal)" = false ] || fail "Terminal= is not false"
[ "$(entry Categories)" = "Utility;Calculator;" ] || fail "Categories= is not Utility;Calculator;"
[ -n "$(entry Comment)" ] && [ -n "$(entry 'Comment\[fr\]')" ] || fail "a Comment is missing"
grep -q '<launchable type="desktop-id">zelvar.desktop</launchable>' "$metainfo" \
    || fail "the metainfo does not launch zelvar.desktop"
grep -q '<id>org.zelvar.zelvar</id>' "$metainfo" || fail "the metainfo id is not its file name"

# Each icon is as large as the folder it is in says (PNG width and height,
# big-endian, at bytes 16 to 23).
for size in 16 32 48 64; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/zelvar.png"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$width"x"$height" = "$size"x"$size" ] || fail "icon ${size}x${size} is ${width}x${height}"
done

# The manual page renders without a single groff warning.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/zelvar.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "zelvar.1: $warnings"

# The Debian package holds the same files and names its dependencies.
(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null) || fail "cpack failed"
deb=$(ls "$scratch"/package/zelvar_*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = zelvar ] || fail "the package is not named zelvar"
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort)
[ "$packaged" = "$want" ] || fail "packaged files differ:"$'\n'"$(diff <(echo "$want") <(echo "$packaged"))"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2 fonts-dancingscript; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# Installing and removing it, where this is allowed to change the system.
if [ "$(id -u)" -ne 0 ]; then
    echo "check_install: not root, the package was built and checked but not installed"
elif dpkg-query -W -f='${Status}' zelvar 2>/dev/null | grep -q "install ok installed"; then
    echo "check_install: a zelvar package is already installed; leaving it alone"
else
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    listed=$(dpkg -L zelvar | sort)
    for file in "${expected[@]}"; do
        grep -qx "/$file" <<<"$listed" || fail "dpkg -L lacks /$file"
    done
    # The installed program starts and keeps running until stopped.
    status=0
    QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/zelvar >/dev/null 2>&1 || status=$?
    [ "$status" -eq 124 ] || { dpkg -P zelvar >/dev/null; fail "the installed zelvar exited with $status"; }
    dpkg -r zelvar >/dev/null || fail "dpkg -r failed"
    # With no configuration files, removing leaves nothing for purging to do.
    if dpkg-query -W -f='${Status}' zelvar 2>/dev/null | grep -q config-files; then
        dpkg -P zelvar >/dev/null || fail "dpkg -P failed"
    fi
    ! dpkg-query -W -f='${Status}' zelvar 2>/dev/null | grep -q installed || fail "zelvar is still installed"
    for file in "${expected[@]}"; do
        [ ! -e "/$file" ] || fail "/$file is left behind"
    done
    echo "check_install: the package installed, started, and was removed and purged cleanly"
fi
echo "check_install: install tree, validators and package contents are right"
