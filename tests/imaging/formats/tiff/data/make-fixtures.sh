#!/usr/bin/env bash
# Makes the TIFF fixtures of the formats tests with libtiff's tiffcp and
# netpbm's pamtotiff (Debian: libtiff-tools, netpbm) from pictures that
# make-pictures.py draws. The tests compare our decode of every fixture with
# libtiff's own, so rerunning this only changes the bytes, not the tests.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)
cd "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 make-pictures.py "$work"
cd "$work"

# Base files, uncompressed, from which tiffcp makes the variants.
pamtotiff -none rgb8.ppm > rgb8.tif
pamtotiff -none gray8.pgm > gray8.tif
pamtotiff -none gray16.pgm > gray16.tif
pamtotiff -none rgb16.ppm > rgb16.tif
pamtotiff -none gray2.pgm > gray2.tif
pamtotiff -none gray4.pgm > gray4.tif
pamtotiff -none bw.pbm > bw1.tif
pamtotiff -none rgba8.pam > rgba8.tif
pamtotiff -none -indexbits=8 palette8.ppm > palette8.tif
pamtotiff -none -indexbits=4 palette4.ppm > palette4.tif
pamtotiff -none -miniswhite gray8.pgm > white-is-zero.tif

rm -f "$out"/*.tif
variant() {  # name, tiffcp options..., source
  local name=$1
  shift
  tiffcp "$@" "$out/$name.tif"
}

variant rgb8-strips-none -c none rgb8.tif
variant rgb8-strips-lzw -c lzw rgb8.tif
variant rgb8-strips-packbits -c packbits rgb8.tif
variant rgb8-strips-lzw-pred2 -c lzw:2 -r 8 rgb8.tif
variant rgb8-rows6-none -c none -r 6 rgb8.tif
variant rgb8-tiles-none -c none -t -w 64 -l 16 rgb8.tif
variant rgb8-tiles-lzw-be -B -c lzw -t -w 64 -l 16 rgb8.tif
variant rgb8-planar-strips-packbits -p separate -c packbits -r 8 rgb8.tif
variant rgb8-planar-tiles-lzw-pred2 -p separate -c lzw:2 -t -w 32 -l 16 rgb8.tif
variant rgb16-strips-lzw-pred2-be -B -c lzw:2 rgb16.tif
variant gray16-strips-none-be -B -c none gray16.tif
variant gray16-tiles-packbits -c packbits -t -w 16 -l 16 gray16.tif
variant gray8-strips-lzw -c lzw gray8.tif
variant gray8-deflate -c zip gray8.tif
variant white-is-zero-packbits -c packbits white-is-zero.tif
variant gray2-none -c none gray2.tif
variant gray4-lzw-be -B -c lzw gray4.tif
variant bw1-packbits -c packbits bw1.tif
variant bw1-fillorder2-lzw -f lsb2msb -c lzw bw1.tif
variant rgba8-lzw -c lzw rgba8.tif
variant palette8-lzw -c lzw palette8.tif
variant palette4-none-be -B -c none palette4.tif
variant float32-lzw-pred3 -c lzw:3 float32.tif
variant float32-tiles-lzw-pred3-be -B -c lzw:3 -t -w 16 -l 16 float32.tif
variant float64-rgb-none-be -B -c none float64-rgb.tif
variant float64-rgb-lzw-pred3 -c lzw:3 float64-rgb.tif
variant int8s-none -c none int8s.tif
variant int16s-lzw-pred2-be -B -c lzw:2 int16s.tif
variant int32u-packbits -c packbits int32u.tif
variant int32s-none-be -B -c none int32s.tif
variant int64u-lzw-pred2 -c lzw:2 int64u.tif
variant multipage-lzw -c lzw gray8.tif rgb8.tif bw1.tif
