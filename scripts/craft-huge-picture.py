#!/usr/bin/env python3
"""Rewrites the sequence parameter set of an MP4's H.264 track so that it
declares a picture of 16384 × 16384 (1024 × 1024 macroblocks), leaving the
rest of the file as it is: a hostile file for the players' size limit.

    craft-huge-picture.py IN.mp4 OUT.mp4

The movie box must come after the media data (no "faststart"), so growing
it moves no sample.
"""

import struct
import sys


class Bits:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def bit(self):
        value = (self.data[self.pos // 8] >> (7 - self.pos % 8)) & 1
        self.pos += 1
        return value

    def bits(self, n):
        value = 0
        for _ in range(n):
            value = value << 1 | self.bit()
        return value

    def ue(self):
        zeros = 0
        while self.bit() == 0:
            zeros += 1
        return (1 << zeros) - 1 + self.bits(zeros)


class Writer:
    def __init__(self):
        self.out = []

    def bits(self, value, n):
        self.out += [(value >> (n - 1 - i)) & 1 for i in range(n)]

    def ue(self, value):
        value += 1
        n = value.bit_length()
        self.bits(0, n - 1)
        self.bits(value, n)

    def bytes(self):
        out = self.out + [0] * (-len(self.out) % 8)
        return bytes(int("".join(map(str, out[i:i + 8])), 2) for i in range(0, len(out), 8))


def unescape(nal):
    out, zeros = bytearray(), 0
    for b in nal:
        if zeros >= 2 and b == 3:
            zeros = 0
            continue
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return bytes(out)


def escape(rbsp):
    out, zeros = bytearray(), 0
    for b in rbsp:
        if zeros >= 2 and b <= 3:
            out.append(3)
            zeros = 0
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return bytes(out)


def huge_sps(sps):
    rbsp = unescape(sps)
    r, w = Bits(rbsp), Writer()
    w.bits(r.bits(8), 8)  # NAL header
    profile = r.bits(8)
    w.bits(profile, 8)
    w.bits(r.bits(16), 16)  # constraints, level
    w.ue(r.ue())  # id
    if profile in (100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135):
        raise SystemExit("only the main profile is handled")
    w.ue(r.ue())  # log2_max_frame_num_minus4
    poc = r.ue()
    w.ue(poc)
    if poc == 0:
        w.ue(r.ue())
    elif poc == 1:
        raise SystemExit("picture order count type 1 is not handled")
    w.ue(r.ue())  # max_num_ref_frames
    w.bits(r.bit(), 1)  # gaps
    r.ue(), r.ue()
    w.ue(1023)  # width in macroblocks, less one
    w.ue(1023)  # height in map units, less one
    last = len(rbsp) * 8 - 1
    while not (rbsp[last // 8] >> (7 - last % 8)) & 1:
        last -= 1
    while r.pos < last:  # the rest, up to the stop bit
        w.bits(r.bit(), 1)
    w.bits(1, 1)
    return escape(w.bytes())


def boxes(data, start, end):
    while start < end:
        size, kind = struct.unpack(">I4s", data[start:start + 8])
        yield start, size, kind
        start += size


def main():
    data = bytearray(open(sys.argv[1], "rb").read())
    path = []  # (offset, size) of the boxes down to avcC
    children = {b"moov": 8, b"trak": 8, b"mdia": 8, b"minf": 8, b"stbl": 8, b"stsd": 16, b"avc1": 86}
    start, end = 0, len(data)
    while True:
        for offset, size, kind in boxes(data, start, end):
            if kind in children:
                path.append(offset)
                start, end = offset + children[kind], offset + size
                break
            if kind == b"avcC":
                path.append(offset)
                break
        else:
            raise SystemExit("no H.264 track found")
        if kind == b"avcC":
            break
    avcc = path[-1]
    sps_length = struct.unpack(">H", data[avcc + 14:avcc + 16])[0]
    sps = bytes(data[avcc + 16:avcc + 16 + sps_length])
    new = huge_sps(sps)
    data[avcc + 14:avcc + 16 + sps_length] = struct.pack(">H", len(new)) + new
    grow = len(new) - sps_length
    for offset in path:
        size = struct.unpack(">I", data[offset:offset + 4])[0]
        data[offset:offset + 4] = struct.pack(">I", size + grow)
    open(sys.argv[2], "wb").write(data)


if __name__ == "__main__":
    main()
