#!/bin/sh
# Unpacks the negative photographs for cascade training into a scratch folder
# (never into the source tree): prepare-data.sh DIR
set -eu
data="$(dirname "$0")/../../../shared/data/faces"
mkdir -p "$1"
tar -xf "$data/negatives.tar" -C "$1"
echo "negatives in $1/negatives"
