#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The build of the Debian package as a build daemon makes it, in a fresh
# chroot that holds build-essential only (tools/check_install.sh runs it as
# mmdebstrap's customize hook in a Debian 12 one, tools/debian13.sh in its
# Debian 13 root): copies the checkout in, installs the Build-Depends (the
# test-only ones included), builds the package with its tests as an
# unprivileged user with an empty environment, and copies the package out.
#
#   bash tools/chroot_build.sh CHROOT FOLDER JOBS
#
# FOLDER holds the clean checkout zelvar/ and receives zelvar_*.deb.
set -euo pipefail

root=$1 folder=$2 jobs=$3
nobody=65534

mkdir "$root/build"
cp -a "$folder/zelvar" "$root/build/"
chroot "$root" apt-get build-dep -y -q --no-install-recommends /build/zelvar
chroot "$root" chown -R "$nobody:$nobody" /build
chroot "$root" setpriv --reuid="$nobody" --regid="$nobody" --clear-groups \
    env -i -C /build/zelvar PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LC_ALL=C.UTF-8 \
    DEB_BUILD_OPTIONS="noautodbgsym parallel=$jobs" \
    dpkg-buildpackage -b -us -uc
cp "$root"/build/zelvar_*.deb "$folder/"
