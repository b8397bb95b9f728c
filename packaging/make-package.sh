#!/usr/bin/env bash
# Makes Tallyhour's setup package from built programs: a folder with `setup` (the installer with
# the enciphered description, the uninstaller and the update module in its payload) and the
# files it installs, the same folder as a .tar.gz, and as a self-extracting .run that unpacks
# into a private temporary folder and runs setup there with its own arguments (what the update
# module downloads and starts).
set -euo pipefail

usage() {
    echo "usage: $0 --builder FILE --stub FILE --uninstaller FILE --update-module FILE" \
        "--description FILE --program-folder DIR --packaging DIR --output DIR" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --builder) builder="$2"; shift 2 ;;
        --stub) stub="$2"; shift 2 ;;
        --uninstaller) uninstaller="$2"; shift 2 ;;
        --update-module) update_module="$2"; shift 2 ;;
        --description) description="$2"; shift 2 ;;
        --program-folder) program="$2"; shift 2 ;;
        --packaging) packaging="$2"; shift 2 ;;
        --output) output="$2"; shift 2 ;;
        *) usage ;;
    esac
done
for value in builder stub uninstaller update_module description program packaging output; do
    [ -n "${!value:-}" ] || usage
done

name="$(basename "$output")"
parent="$(dirname "$output")"
mkdir -p "$parent"
# Made beside the result and moved into place whole, so an interrupted build leaves no half
# package under the real name.
work="$(mktemp -d "$parent/.$name.XXXXXX")"
trap 'rm -rf "$work"' EXIT
folder="$work/$name"
mkdir -p "$folder/language"

# Debug information is no use to a user and makes the package several times larger; the
# embedded FileVersion is a section of its own and stays.
programs="$work/programs"
mkdir -p "$programs"
cp "$stub" "$programs/setup"
cp "$uninstaller" "$programs/uninstaller"
cp "$update_module" "$programs/update-module"
cp "$program/tallyhour" "$programs/tallyhour"
strip --strip-debug "$programs/"*

"$builder" --description "$description" --stub "$programs/setup" \
    --uninstaller "$programs/uninstaller" --update-module "$programs/update-module" \
    --output "$folder/setup"
cp "$programs/tallyhour" "$program/servers.txt" "$folder/"
cp "$program/language/"*.lng "$program/language/"*.mes "$folder/language/"
cp "$packaging/License.txt" "$packaging/tallyhour.svg" "$folder/"
if [ -f "$program/OstrelInternetUpdater.pub" ]; then
    cp "$program/OstrelInternetUpdater.pub" "$folder/"
fi

rm -rf "$programs"
tar -czf "$work/$name.tar.gz" -C "$work" "$name"

# The archive starts on the line after the header; the header counts its own lines.
header='#!/bin/sh
# Tallyhour setup: unpacks into a private folder and runs setup there with these arguments.
folder=$(mktemp -d "${TMPDIR:-/tmp}/tallyhour-setup-XXXXXX") || exit 1
trap '"'"'rm -rf "$folder"'"'"' EXIT
trap '"'"'exit 129'"'"' HUP
trap '"'"'exit 130'"'"' INT
trap '"'"'exit 143'"'"' TERM
tail -n +@ARCHIVE_LINE@ "$0" | tar -xzf - -C "$folder" || exit 1
"$folder/@NAME@/setup" "$@"
exit $?
'
lines=$(printf '%s' "$header" | wc -l)
printf '%s' "$header" | sed -e "s/@ARCHIVE_LINE@/$((lines + 1))/" -e "s/@NAME@/$name/" \
    > "$work/$name.run"
cat "$work/$name.tar.gz" >> "$work/$name.run"
chmod 0755 "$work/$name.run"

rm -rf "$output" "$output.tar.gz" "$output.run"
mv "$work/$name.tar.gz" "$work/$name.run" "$parent/"
mv "$folder" "$output"
echo "$output"
echo "$output.tar.gz"
echo "$output.run"
