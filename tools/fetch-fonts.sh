#!/usr/bin/env bash
# Fetches the fonts named in a font list (package, version, file in the package,
# resource file, SHA-256) into a folder, verifying every checksum. Files already
# present with the right checksum and package tarballs already fetched are reused,
# so a rebuild does not touch the network.
# Usage: fetch-fonts.sh LIST OUTPUT_FOLDER
set -euo pipefail

list=$1
out=$2
packages="$out/packages"
mkdir -p "$packages"

checksum() { sha256sum "$1" | cut -d' ' -f1; }

fetch_package() { # package version -> path of its tarball
    local package=$1 version=$2
    local tarball="$packages/$(echo "${package#@}" | tr / -)-$version.tgz"
    if [[ ! -f "$tarball" ]]; then
        if ! command -v npm >/dev/null; then
            echo "fetch-fonts: npm is needed to fetch $package@$version (tools/setup.sh installs it)" >&2
            exit 1
        fi
        local name
        name=$(cd "$packages" && npm pack --silent "$package@$version" | tail -n 1) || {
            echo "fetch-fonts: npm pack $package@$version failed" >&2
            exit 1
        }
        [[ "$packages/$name" == "$tarball" ]] || mv "$packages/$name" "$tarball"
    fi
    echo "$tarball"
}

while read -r package version inner file expected; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    target="$out/$file"
    if [[ -f "$target" && $(checksum "$target") == "$expected" ]]; then
        continue
    fi
    tarball=$(fetch_package "$package" "$version")
    if ! tar -xzf "$tarball" -O "package/$inner" > "$target.part" 2>/dev/null; then
        rm -f "$target.part" "$tarball"
        echo "fetch-fonts: $package@$version has no file $inner" >&2
        exit 1
    fi
    actual=$(checksum "$target.part")
    if [[ "$actual" != "$expected" ]]; then
        rm -f "$target.part" "$tarball"
        echo "fetch-fonts: checksum mismatch for $file from $package@$version:" >&2
        echo "  expected SHA-256 $expected" >&2
        echo "  got      SHA-256 $actual" >&2
        exit 1
    fi
    mv "$target.part" "$target"
    echo "fetch-fonts: $file from $package@$version"
done < "$list"
