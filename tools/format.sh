#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the C++ sources tracked by git with clang-format 14, Debian 12's,
# by the project's .clang-format, so that everyone formats alike.
#   bash tools/format.sh            rewrites the files in place
#   bash tools/format.sh --check    changes nothing; fails and names the
#                                   files that are not formatted
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

check=0
case ${1:-} in
--check) check=1 ;;
"") ;;
*) echo "usage: bash tools/format.sh [--check]" >&2; exit 2 ;;
esac

zelvar_install_missing clang-format
version=$(clang-format --version)
[[ $version =~ version\ 14\. ]] || { echo "format: needs clang-format 14, found: $version" >&2; exit 1; }

cd "$ZELVAR_ROOT"
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if ((check)); then
    clang-format --dry-run --Werror "${files[@]}"
else
    clang-format -i "${files[@]}"
fi
