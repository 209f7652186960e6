#!/bin/bash
# Makes the store day again and compares it with samples/store byte for byte: the sample is what the
# generator writes, and the generator writes the same day on every run.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
PYTHONHASHSEED=random python3 "$root/scripts/make_store_sample.py" "$out"
diff -r "$root/samples/store" "$out"
echo "samples/store is the generator's day"
