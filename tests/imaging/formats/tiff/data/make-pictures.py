#!/usr/bin/env python3
"""Draws the pictures behind the TIFF fixtures into the folder given.

Netpbm files for pamtotiff, and uncompressed little-endian TIFF files for the
sample types that netpbm does not write (floating point, signed and 32- and
64-bit integers), which tiffcp then compresses. Every picture is a smooth
shading with edges and a little reproducible noise, so that the coders have
runs and changes to work on.
"""
import math
import os
import struct
import sys

WIDTH, HEIGHT = 100, 20
SMALL_WIDTH, SMALL_HEIGHT = 40, 23


def shade(x, y, channel, seed):
    noise = ((x * 7919 + y * 104729 + channel * 13 + seed) * 2654435761 >> 13) % 9 - 4
    edge = 60 if (x // 23 + y // 11) % 2 else 0
    value = 128 + 90 * math.sin((x + 5 * channel) / 13.0) * math.cos(y / 9.0)
    return value + edge * (channel % 2) - 30 * (channel == 2) + noise


def picture(width, height, channels, maximum, seed):
    """Rows of samples between 0 and maximum."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            for c in range(channels):
                unit = min(max(shade(x, y, c, seed) / 255.0, 0.0), 1.0)
                row.append(round(unit * maximum))
        rows.append(row)
    return rows


def write_pnm(path, magic, width, height, maximum, rows):
    size = 2 if maximum > 255 else 1
    with open(path, "wb") as f:
        f.write(b"P%d\n%d %d\n%d\n" % (magic, width, height, maximum))
        for row in rows:
            f.write(b"".join(v.to_bytes(size, "big") for v in row))


def write_pam(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n"
                % (width, height))
        for row in rows:
            f.write(bytes(row))


def write_pbm(path, width, height, seed):
    with open(path, "wb") as f:
        f.write(b"P4\n%d %d\n" % (width, height))
        for y in range(height):
            bits = [1 if shade(x, y, 0, seed) > 140 else 0 for x in range(width)]
            bits += [0] * (-len(bits) % 8)
            f.write(bytes(int("".join(map(str, bits[i:i + 8])), 2)
                          for i in range(0, len(bits), 8)))


def quantised(levels, seed):
    """An RGB picture with `levels` values per channel."""
    step = 256 // levels
    rows = picture(WIDTH, HEIGHT, 3, 255, seed)
    return [[min(v // step * step, 255) for v in row] for row in rows]


def write_raw_tiff(path, width, height, channels, sample_format, code, samples):
    """One uncompressed strip, little-endian; code is the struct letter."""
    bits = struct.calcsize(code) * 8
    data = struct.pack("<%d%s" % (len(samples), code), *samples)
    photometric = 2 if channels == 3 else 1
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, channels, [bits] * channels),
               (259, 3, 1, 1), (262, 3, 1, photometric), (273, 4, 1, 0),
               (277, 3, 1, channels), (278, 4, 1, height), (279, 4, 1, len(data)),
               (284, 3, 1, 1), (339, 3, channels, [sample_format] * channels)]
    directory_size = 2 + 12 * len(entries) + 4
    extra = bytearray()
    extra_start = 8 + directory_size
    data_start = extra_start + 4 * len(entries)
    out = bytearray(b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", len(entries)))
    for tag, kind, count, value in entries:
        if tag == 273:
            value = data_start
        if isinstance(value, list):
            slot = struct.pack("<%dH" % count, *value)
            if len(slot) > 4:
                offset = extra_start + len(extra)
                extra += slot + b"\0" * (-len(slot) % 4)
                slot = struct.pack("<I", offset)
        elif kind == 3:
            slot = struct.pack("<H", value)
        else:
            slot = struct.pack("<I", value)
        out += struct.pack("<HHI", tag, kind, count) + slot.ljust(4, b"\0")
    out += struct.pack("<I", 0)
    out += extra.ljust(4 * len(entries), b"\0")
    assert len(out) == data_start
    with open(path, "wb") as f:
        f.write(out + data)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    at = lambda name: os.path.join(folder, name)
    write_pnm(at("rgb8.ppm"), 6, WIDTH, HEIGHT, 255, picture(WIDTH, HEIGHT, 3, 255, 1))
    write_pnm(at("gray8.pgm"), 5, WIDTH, HEIGHT, 255, picture(WIDTH, HEIGHT, 1, 255, 2))
    write_pnm(at("gray16.pgm"), 5, SMALL_WIDTH, SMALL_HEIGHT, 65535,
              picture(SMALL_WIDTH, SMALL_HEIGHT, 1, 65535, 3))
    write_pnm(at("rgb16.ppm"), 6, SMALL_WIDTH, SMALL_HEIGHT, 65535,
              picture(SMALL_WIDTH, SMALL_HEIGHT, 3, 65535, 4))
    write_pnm(at("gray2.pgm"), 5, WIDTH, HEIGHT, 3, picture(WIDTH, HEIGHT, 1, 3, 5))
    write_pnm(at("gray4.pgm"), 5, WIDTH, HEIGHT, 15, picture(WIDTH, HEIGHT, 1, 15, 6))
    write_pbm(at("bw.pbm"), WIDTH, HEIGHT, 7)
    write_pam(at("rgba8.pam"), SMALL_WIDTH, SMALL_HEIGHT,
              picture(SMALL_WIDTH, SMALL_HEIGHT, 4, 255, 8))
    write_pnm(at("palette8.ppm"), 6, WIDTH, HEIGHT, 255, quantised(5, 9))
    write_pnm(at("palette4.ppm"), 6, WIDTH, HEIGHT, 255, quantised(2, 10))

    small = SMALL_WIDTH * SMALL_HEIGHT
    units = [v / 255.0 for row in picture(SMALL_WIDTH, SMALL_HEIGHT, 3, 255, 11) for v in row]
    write_raw_tiff(at("float32.tif"), SMALL_WIDTH, SMALL_HEIGHT, 1, 3, "f",
                   [u * 3.5 - 1.25 for u in units[:small]])
    write_raw_tiff(at("float64-rgb.tif"), SMALL_WIDTH, SMALL_HEIGHT, 3, 3, "d",
                   [u / 3.0 + 1e-9 * i for i, u in enumerate(units)])
    write_raw_tiff(at("int8s.tif"), SMALL_WIDTH, SMALL_HEIGHT, 1, 2, "b",
                   [round(u * 255) - 128 for u in units[:small]])
    write_raw_tiff(at("int16s.tif"), SMALL_WIDTH, SMALL_HEIGHT, 1, 2, "h",
                   [round(u * 60000) - 30000 for u in units[:small]])
    write_raw_tiff(at("int32u.tif"), SMALL_WIDTH, SMALL_HEIGHT, 1, 1, "I",
                   [round(u * 4e9) for u in units[:small]])
    write_raw_tiff(at("int32s.tif"), SMALL_WIDTH, SMALL_HEIGHT, 3, 2, "i",
                   [round(u * 4e9) - 2000000000 for u in units])
    write_raw_tiff(at("int64u.tif"), SMALL_WIDTH, SMALL_HEIGHT, 1, 1, "Q",
                   [round(u * 1.8e19) for u in units[:small]])


if __name__ == "__main__":
    main(sys.argv[1])
