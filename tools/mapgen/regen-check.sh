#!/usr/bin/env bash
# Shows that tools/mapgen reproduces the committed planet byte for byte: fetches the
# pinned inputs, builds the tool, regenerates into a scratch tree and compares.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-mapgen}"
"$root/tools/mapgen/fetch.sh" "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" mapgen generators
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
time "$build/tools/mapgen/mapgen" --inputs "$build/mapgen-inputs" --out "$scratch"
# The committed country data also carries what the generators add: run them over the
# fresh planet with the committed settings and balance data, masks painted anew.
mkdir -p "$scratch/assets/Planets/Earth/Masks"
cp "$root/assets/Planets/Earth/Masks/Generators.json" "$scratch/assets/Planets/Earth/Masks/"
cp -r "$root/assets/Balance" "$scratch/assets/"
time "$build/tools/generators/generators" --assets "$scratch/assets" --masks

status=0
for rel in assets/Planets/Earth assets/CountrySettings; do
  diff -r -q "$root/$rel" "$scratch/$rel" || status=1
done
for loc in en de fr es ru; do
  for table in "Country Localization.json" "Region Localization.json"; do
    cmp "$root/assets/Localization/$loc/$table" "$scratch/assets/Localization/$loc/$table" || status=1
  done
done
cmp "$root/docs/planet-earth.png" "$scratch/docs/planet-earth.png" || status=1
if [[ $status -eq 0 ]]; then echo "regen-check: committed planet reproduced byte for byte"; else echo "regen-check: outputs differ" >&2; fi
exit $status
