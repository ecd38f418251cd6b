#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Zelvar on Debian 13 ("trixie", Debian's stable release), in a clean root
# made once per run with mmdebstrap from this machine's mirrors of Debian's
# archive; tools/test.sh runs both steps.
#
#   bash tools/debian13.sh root WORK   makes WORK/base.tar, a fresh Debian 13
#       base (apt and the essential packages), and from it WORK/root, which
#       gets build-essential and the Build-Depends; the packages the later
#       steps install are downloaded there beforehand. Mostly the network
#       and the disk: it runs beside the Debian 12 builds.
#   bash tools/debian13.sh test WORK   in WORK/root, with the checkout of
#       the working tree: the package built as Debian 13's build daemons
#       build it (tools/chroot_build.sh: no display, an unprivileged user,
#       only the Build-Depends), with its tests, which are the offscreen
#       suites, and not one compiler warning; the window and desktop suites
#       of that same build under every desktop, ZELVAR_DEBIAN13_DESKTOPS
#       (tools/x_suites.sh, several side by side; each one's time in
#       WORK/x_suites.times); the package checked by Debian 13's lintian,
#       installed, started, removed and purged (tools/check_install.sh
#       --package); last, its as-installed test run by autopkgtest in a
#       testbed made afresh from WORK/base.tar, so that a Depends missing
#       from debian/control fails.
#   bash tools/debian13.sh run WORK COMMAND...   COMMAND in WORK/root after
#       the test step, as root there: the checkout is /build/zelvar, the test
#       build /build/zelvar/obj-x86_64-linux-gnu. For instance the loaded
#       loops, "bash /build/zelvar/tools/stress_x.sh openbox 10
#       /build/zelvar/obj-x86_64-linux-gnu".
#
# Every command in the root runs in a mount and PID namespace of its own:
# however it ends, the kernel kills every process it started and takes its
# mounts away with it. It shares this machine's network, which apt needs,
# and with it the names of the X servers' abstract sockets: an X server
# started there while one runs on the machine may pick the same display
# number from its own /tmp and fail, or a client reach the machine's
# server. The window and desktop suites do not meet that: tools/x_suites.sh
# runs each desktop in a network namespace of its own. The as-installed
# test, whose testbed installs from the network, does: tools/test.sh runs
# it after the machine's own X sessions; by hand, run it when the machine
# runs no X server of its own, or start other X sessions there in a network
# namespace of their own (unshare --net).
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

# The desktops the window suites run under there in every run: all seven,
# as on Debian 12.
ZELVAR_DEBIAN13_DESKTOPS=(openbox xfwm4 metacity mutter kwin_x11 mutter-wayland kwin-wayland)

usage() {
    echo "usage: bash tools/debian13.sh root|test WORK, or run WORK COMMAND..." >&2
    exit 2
}
(($# == 2)) || { (($# > 2)) && [ "$1" = run ]; } || usage
step=$1 work=$(realpath -m "$2")
shift 2
base=$work/base.tar root=$work/root
# Inside the root.
source_in_root=/build/zelvar
build_in_root=$source_in_root/obj-x86_64-linux-gnu

fail() {
    echo "debian13: $*" >&2
    exit 1
}

# in_namespace_of ROOT COMMAND...: COMMAND on this machine, with ROOT's
# /proc, /dev, /sys, /run and /tmp mounted, in a mount and PID namespace of
# its own. The first process there is COMMAND itself: when it ends, or when
# unshare is stopped, every process left in the namespace is killed.
in_namespace_of() {
    # shellcheck disable=SC2016  # expanded by the inner shell
    unshare --mount --pid --fork --kill-child --propagation private bash -c '
        set -e
        root=$1
        shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
        mount --rbind /sys "$root/sys"
        mount -t tmpfs -o mode=755 tmpfs "$root/run"
        mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
        # As systemd-tmpfiles makes it at boot: mutter starts its Xwayland
        # only where the folder of the X sockets is there to write to.
        mkdir -m 1777 "$root/tmp/.X11-unix"
        exec "$@"' in_namespace "$@"
}

in_namespace() {
    in_namespace_of "$root" "$@"
}

# in_root COMMAND...: COMMAND inside the root, as root, with a plain
# environment.
in_root() {
    in_namespace chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

# This machine's mirrors of Debian's archive (apt's origin "Debian"), as
# "deb URI SUITE COMPONENT" lines with the release's name changed to
# Debian 13's.
debian13_sources() {
    apt-cache policy | awk -v from="$(zelvar_os_release VERSION_CODENAME)" '
        /^ +[0-9]+ [a-z+]+:\/\// { uri = $2; split($3, where, "/"); next }
        uri != "" && /release / && /o=Debian,/ {
            suite = where[1]
            if (index(suite, from) == 1)
                print "deb " uri " trixie" substr(suite, length(from) + 1) " " where[2]
        }
        { uri = "" }' | sort -u
}

# The packages the steps in the root install after the build: those of the
# window suites (tools/x_suites.sh) and of the package checks.
later_packages() {
    echo "${ZELVAR_PACKAGES[@]}" lintian
    ZELVAR_PACKAGES_FOR=13 zelvar_x_suite_packages "${ZELVAR_DEBIAN13_DESKTOPS[@]}"
}

make_root() {
    zelvar_install_missing mmdebstrap
    rm -rf "$work"
    mkdir -p "$work"
    debian13_sources >"$work/debian13.list"
    # apt's lists name the mirrors; with none yet, they are fetched once.
    if [ ! -s "$work/debian13.list" ]; then
        apt-get update -qq
        debian13_sources >"$work/debian13.list"
    fi
    [ -s "$work/debian13.list" ] || fail "this machine's apt sources name no mirror of Debian's archive"
    # The package lists kept: the testbed installs from them as it is.
    env -u DISPLAY -u WAYLAND_DISPLAY mmdebstrap --variant=apt --skip=cleanup/apt/lists \
        trixie "$base" "$work/debian13.list" </dev/null >"$work/mmdebstrap.log" 2>&1 \
        || { tail -n 40 "$work/mmdebstrap.log" >&2; fail "mmdebstrap failed"; }
    mkdir "$root"
    tar -C "$root" -xf "$base"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The Build-Depends, read from debian/control in a folder of its own.
    mkdir -p "$root/var/tmp/zelvar/debian"
    cp "$ZELVAR_ROOT/debian/control" "$root/var/tmp/zelvar/debian/"
    local log=$work/apt.log
    # shellcheck disable=SC2046  # one package a word
    {
        in_root apt-get install -y -q --no-install-recommends build-essential \
            && in_root apt-get build-dep -y -q --no-install-recommends /var/tmp/zelvar \
            && in_root apt-get install -y -q --no-install-recommends --download-only $(later_packages)
    } >"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "apt failed in the root"; }
    rm -r "$root/var/tmp/zelvar"
}

# The working tree, its files as git lists them (the untracked ones it does
# not ignore included), copied to FOLDER/zelvar.
copy_checkout() {
    mkdir -p "$1/zelvar"
    (cd "$ZELVAR_ROOT" && git ls-files -z --cached --others --exclude-standard \
        | tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -C "$1/zelvar" -xf -
}

package_build() {
    local folder=$work/checkout log=$work/package.log
    rm -rf "$folder" "$root/build"
    copy_checkout "$folder"
    in_namespace bash "$ZELVAR_ROOT/tools/chroot_build.sh" "$root" "$folder" "$(nproc)" >"$log" 2>&1 \
        || { tail -n 60 "$log" >&2; fail "the package build failed"; }
    grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$log" \
        || { tail -n 60 "$log" >&2; fail "the package build ran no tests"; }
    # Warnings fail the run, as the test builds' -Werror does on Debian 12;
    # the package itself is built as a packager builds it. CMake's warnings
    # from the project's files count (those with a place); the variables
    # debhelper sets for every CMake project do not.
    if grep -E ': warning: |^CMake Warning( \(dev\))? at ' "$log" >&2; then
        fail "the build on Debian 13 warned (above)"
    fi
    echo "debian13: package built, $(grep -Eo '0 tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$') tests passed"
}

# The as-installed test, in a testbed unpacked afresh from the base: only
# the package's Depends and the test's own are installed there.
# autopkgtest's chroot virtualisation, in a namespace as above (its unshare
# one would need subordinate ids for root on this machine).
as_installed_test() {
    local deb log=$work/autopkgtest.log testbed=$work/testbed status=0
    deb=$(ls "$work"/checkout/zelvar_*.deb)
    rm -rf "$testbed"
    mkdir "$testbed"
    tar -C "$testbed" -xf "$base"
    cp /etc/resolv.conf "$testbed/etc/resolv.conf"
    in_namespace_of "$testbed" env -u DISPLAY -u WAYLAND_DISPLAY \
        autopkgtest --summary-file="$work/autopkgtest.summary" \
        "$deb" "$work/checkout/zelvar" -- chroot "$testbed" </dev/null >"$log" 2>&1 || status=$?
    rm -rf "$testbed"
    if [ "$status" -ne 0 ] || ! grep -Eq '^smoke +PASS' "$work/autopkgtest.summary"; then
        fail "autopkgtest (exit $status):"$'\n'"$(tail -n 40 "$log")"
    fi
    echo "debian13: the as-installed test passed in a fresh Debian 13 testbed"
}

case $step in
root) zelvar_timed "debian13: making the root" make_root ;;
test)
    [ -d "$root" ] || fail "no root in $work: run the root step first"
    zelvar_install_missing autopkgtest
    zelvar_timed "debian13: the package build with its tests" package_build
    # Each desktop's time kept in WORK/x_suites.times, for tools/test.sh's
    # summary; a ZELVAR_X_SESSIONS of the caller's is passed on.
    rm -f "$work/x_suites.times"
    zelvar_timed "debian13: the window and desktop suites" \
        in_root env ZELVAR_X_TIMES=/build/x_suites.times ${ZELVAR_X_SESSIONS:+"ZELVAR_X_SESSIONS=$ZELVAR_X_SESSIONS"} \
        bash "$source_in_root/tools/x_suites.sh" "$build_in_root" "${ZELVAR_DEBIAN13_DESKTOPS[@]}"
    cp "$root/build/x_suites.times" "$work/x_suites.times"
    zelvar_timed "debian13: lintian and the install" in_root bash "$source_in_root/tools/check_install.sh" --package \
        "$(cd "$root" && printf '/%s' build/zelvar_*.deb)"
    zelvar_timed "debian13: the as-installed test" as_installed_test
    ;;
run)
    [ -d "$root/build/zelvar" ] || fail "no checkout in $root: run the root and test steps first"
    in_root "$@"
    ;;
*) usage ;;
esac
