#!/bin/sh
# Unpacks the negatives for cascade training into a scratch folder (never
# into the source tree): the photographs without faces, and the non-face
# windows of the CBCL training set. prepare-data.sh DIR
set -eu
data="$(dirname "$0")/../../../../shared/data/faces"
mkdir -p "$1"
tar -xf "$data/negatives.tar" -C "$1"
tar -xf "$data/cbcl-train.tar" -C "$1" non-faces
echo "negatives in $1/negatives, non-face windows in $1/non-faces"
