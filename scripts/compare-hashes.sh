#!/usr/bin/env bash
# compare-hashes.sh REFERENCE OTHER WHERE: two --hashes files of the whole show, line for line;
# says how many frames differ (and the first few) or that all are equal.
set -uo pipefail
ref=$1 other=$2 where=$3
lines=$(wc -l <"$ref")
if [ "$lines" -le 15000 ]; then
  echo "only $lines hash lines in $ref"
  exit 1
fi
if ! cmp -s "$ref" "$other"; then
  diff "$ref" "$other" | head -5
  echo "$(diff "$ref" "$other" | grep -c '^>') of $lines frame hashes differ $where"
  exit 1
fi
echo "all $lines frame hashes at 60 fps $where equal the x86-64 build's"
