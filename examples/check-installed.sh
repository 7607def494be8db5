#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and uses it as a program of the
# toolkit's users would: checks what was installed, builds the examples and
# the README's program through pkg-config and through the CMake package, runs
# the camera example against a synthetic camera and the others on the shared
# data.
#   examples/check-installed.sh build/release
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD-TREE}" && pwd)"
data="$root/../shared/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
# Only what the programs and the installed files say they need is loaded:
# nothing of the caller's library path, and a platform root of our own.
unset LD_LIBRARY_PATH
export GLIMRA_PLATFORM_ROOT="$work/root"

cmake --install "$build" --prefix "$prefix" >/dev/null
libdir="$prefix/lib"
includedir="$prefix/include/biotoolkit"

# The device manager finds cameras only through the module in its Cmm
# folder, and every installed library, platform layer and module finds each
# library it needs in the prefix or on the system.
compgen -G "$libdir/Cmm/Cmm*.so" >/dev/null ||
  { echo "no camera module in $libdir/Cmm" >&2; exit 1; }
while IFS= read -r file; do
  missing="$(ldd "$file" | grep 'not found' || true)"
  [ -z "$missing" ] ||
    { echo "${file#"$prefix"/} needs what the prefix and the system lack:" >&2;
      echo "$missing" >&2; exit 1; }
done < <(find "$libdir" -type f -name '*.so*')

# Each library: its soname from the version it reports, and its list of
# exports, which is all that it shows.
while read -r library major exports; do
  file="$libdir/lib$library.so"
  readelf -d "$file" | grep -q "Library soname: \[lib$library.so.$major\]" ||
    { echo "lib$library.so has not the soname lib$library.so.$major" >&2; exit 1; }
  cmake -DLIBRARY="$file" -DEXPECTED="$root/$exports" -P "$root/cmake/CheckExports.cmake"
done <<'LIBRARIES'
BioBase 3 core/BioBase.exports
RasterLib 2 imaging/RasterLib.exports
BioRecords 3 records/BioRecords.exports
BioFeatures 3 extractors/BioFeatures.exports
BioCompare 3 matchers/BioCompare.exports
SensorHub 3 devices/SensorHub.exports
LIBRARIES

# The include folder holds the C API headers and nothing else, and each
# compiles as C on its own with only that folder.
expected="$(cd "$root" && ls core/include imaging/include records/include extractors/include \
              matchers/include devices/include | grep '\.h$' | sort)"
installed="$(cd "$prefix/include" && find . -type f | sed 's|^\./biotoolkit/||' | sort)"
[ "$expected" = "$installed" ] ||
  { echo "the installed headers differ from the C API:" >&2;
    diff <(echo "$expected") <(echo "$installed") >&2; exit 1; }
cmake -DCOMPILER=cc -DHEADERS="$includedir" -DINCLUDES= -DWORK="$work/headers" \
      -P "$root/cmake/CheckCHeaders.cmake"

# The README's program is the first C block of the README.
mkdir -p "$work/pkg-config"
awk '/^```c$/ { inside = 1; next } /^```$/ && inside { exit } inside' "$root/README.md" \
  > "$work/first_match.c"
cp "$root"/examples/*.c "$root"/examples/*.h "$work/"

# Built as the README and a Makefile would, through pkg-config, with the
# prefix's library folder as their run path since the loader does not look
# there...
export PKG_CONFIG_PATH="$libdir/pkgconfig"
while read -r program libraries; do
  # shellcheck disable=SC2046,SC2086
  cc -std=c11 -Wall -Wextra -pedantic -Werror "$work/$program.c" -o "$work/pkg-config/$program" \
     $(pkg-config --cflags --libs $libraries) -Wl,-rpath,"$(pkg-config --variable=libdir BioBase)"
done <<'PROGRAMS'
first_match BioBase RasterLib BioRecords BioFeatures BioCompare
convert_image BioBase RasterLib
detect_faces BioBase RasterLib BioFeatures
enrol_identify BioBase RasterLib BioRecords BioFeatures BioCompare
finger_identify BioBase RasterLib BioRecords BioFeatures BioCompare
iris_verify BioBase RasterLib BioRecords BioFeatures BioCompare
grab_frame BioBase RasterLib SensorHub
PROGRAMS
# ...and as a CMake project, through find_package (CMake gives them the run
# path itself).
cmake -S "$root/examples" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" >/dev/null
cmake --build "$work/cmake" >/dev/null

# The camera example against a synthetic camera of the platform root: it
# shows a photo of the shared faces, or the platform's test pattern without
# them. Its frame is written at the camera's size and is no blank picture.
scene=pattern shown="the test pattern"
if [ -f "$data/faces/astronaut.png" ]; then
  mkdir "$work/scene"
  ln -s "$data/faces/astronaut.png" "$work/scene/"
  scene="photos $work/scene" shown="the astronaut"
fi
mkdir -p "$GLIMRA_PLATFORM_ROOT/devices/cameras"
printf 'FriendlyName = Front camera\nFormats = RGB24 640x480@30\nScene = %s\nHold = 1\n' "$scene" \
  > "$GLIMRA_PLATFORM_ROOT/devices/cameras/front.camera"
for flavour in pkg-config cmake; do
  frame="$work/frame-$flavour.png"
  GLIMRA_CAPTURE_SOURCES=synthetic "$work/$flavour/grab_frame" "$frame" > "$work/grab.txt" ||
    { cat "$work/grab.txt"; echo "$flavour: grab_frame failed" >&2; exit 1; }
  grep -q '^  0: \[0\] Front camera$' "$work/grab.txt" &&
    grep -q "^frame 640 x 480 written to $frame\$" "$work/grab.txt" ||
    { cat "$work/grab.txt"; echo "$flavour: grab_frame did not grab from Front camera" >&2; exit 1; }
  # The PNG's own header gives its size (IHDR, bytes 16 to 23); its pixels,
  # through an uncompressed BMP, are no single colour: no byte value makes
  # up nine tenths of them.
  [ "$(od -An -tx1 -j16 -N8 "$frame" | tr -d ' \n')" = "00000280000001e0" ] ||
    { echo "$flavour: $frame is not 640 x 480" >&2; exit 1; }
  "$work/cmake/convert_image" "$frame" "$work/frame.bmp"
  pixels="$(od -An -tu4 -j10 -N4 "$work/frame.bmp" | tr -d ' ')"
  od -An -v -tu1 -j"$pixels" "$work/frame.bmp" |
    awk '{ for (i = 1; i <= NF; ++i) if (++count[$i] > most) most = count[$i]; total += NF }
         END { exit !(total > 0 && most * 10 < total * 9) }' ||
    { echo "$flavour: $frame is blank" >&2; exit 1; }
  echo "$flavour: grab_frame wrote a 640 x 480 frame of Front camera showing $shown"
done

# A fingerprint set's first impressions enrolled and the others identified
# among them: nearly every impression finds its own finger, none another.
prints="$data/fingerprints/fvc2002/DB1_B"
if [ -d "$prints" ]; then
  for flavour in pkg-config cmake; do
    out="$work/fingers-$flavour"
    mkdir "$out"
    "$work/$flavour/finger_identify" "$prints" 500 "$out/gallery.nft" > "$out/identify.txt"
    grep -q '^10 finger(s) enrolled, saved to ' "$out/identify.txt" &&
      grep -q '^10 record(s) loaded from ' "$out/identify.txt" &&
      ! grep -q '(wrong)$' "$out/identify.txt" &&
      awk '/impression\(s\) identified/ { found = $1 * 10 >= $3 * 8 } END { exit !found }' \
        "$out/identify.txt" ||
      { cat "$out/identify.txt"; echo "$flavour: finger_identify failed on $prints" >&2; exit 1; }
  done
  echo "finger_identify on $prints: $(tail -n 1 "$out/identify.txt")"
fi

# An eye enrolled, then another photo of it and a photo of the person's
# other eye verified against it.
eyes="$data/iris/casia-interval/001"
if [ -d "$eyes" ]; then
  for flavour in pkg-config cmake; do
    out="$work/iris-$flavour.txt"
    "$work/$flavour/iris_verify" "$eyes/L/S1001L01.jpg" "$eyes/L/S1001L02.jpg" \
      "$eyes/R/S1001R01.jpg" > "$out"
    grep -q "^$eyes/L/S1001L02.jpg: score [1-9][0-9]*, the same eye" "$out" &&
      grep -q "^$eyes/R/S1001R01.jpg: score 0, another eye" "$out" ||
      { cat "$out"; echo "$flavour: iris_verify failed on $eyes" >&2; exit 1; }
  done
  echo "iris_verify on $eyes: the same eye matches, the other eye does not"
fi

if [ ! -d "$data/faces" ]; then
  echo "Examples built; the face examples not run: the shared faces ($data/faces) are absent."
  exit 0
fi
astronaut="$data/faces/astronaut.png"
# The ORL set's people, nine photos each enrolled and the tenth a probe.
mkdir -p "$work/gallery"
for person in "$data"/faces/orl/s*; do
  mkdir "$work/gallery/${person##*/}"
  ln -s "$person"/[1-9].pgm "$work/gallery/${person##*/}/"
done

"$work/pkg-config/first_match" "$astronaut" "$astronaut" > "$work/match.txt"
grep -q '^score 1\.000: the same person (threshold 0\.625)$' "$work/match.txt" ||
  { cat "$work/match.txt"; echo "the README's program failed" >&2; exit 1; }
echo "the README's program works on the shared data"

for flavour in pkg-config cmake; do
  bin="$work/$flavour"
  out="$work/out-$flavour"
  mkdir "$out"

  "$bin/detect_faces" "$astronaut" "$out/marked.png" > "$out/faces.txt"
  # The astronaut's face, with both eyes, inside the box around 188,87 72x72.
  grep -Eq '^face 1: box 1[6-9][0-9],(7|8|9)[0-9] [6-8][0-9]x[6-8][0-9], .*eyes' "$out/faces.txt" ||
    { cat "$out/faces.txt"; echo "$flavour: no face found in $astronaut" >&2; exit 1; }
  [ -s "$out/marked.png" ]

  # A PNG through BMP and back keeps every pixel: the BMPs written from the
  # original and from the round trip are the same bytes.
  "$bin/convert_image" "$astronaut" "$out/a.bmp"
  "$bin/convert_image" "$out/a.bmp" "$out/b.png"
  "$bin/convert_image" "$out/b.png" "$out/c.bmp"
  cmp "$out/a.bmp" "$out/c.bmp"

  "$bin/enrol_identify" "$work/gallery" "$data/faces/orl/s7/10.pgm" 2>/dev/null > "$out/identify.txt"
  grep -q '^1\. s7 ' "$out/identify.txt" ||
    { cat "$out/identify.txt"; echo "$flavour: s7 is not first for its probe" >&2; exit 1; }
  echo "$flavour: the examples work on the shared data"
done
