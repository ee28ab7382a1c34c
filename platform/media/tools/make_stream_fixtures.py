#!/usr/bin/env python3
"""Writes the stream host's pictures into backend/data/host.stream (the media
themselves come from scripts/make-media).

The helpers below wrote the first, undecodable fixtures and stay for the
format tests' hand-made inputs.

Everything is real, if small: MP3 frames come from LAME (MPEG-2 layer III,
16 kHz mono, 8 kbit/s, a quiet tone), the MPEG-TS segments carry those frames
in PES packets behind a PAT and a PMT, the MP4 files hold them as an audio
track with a movie header, and the playlists give each segment the duration
its frames make. Run it again after changing it; the output is deterministic.

    python3 platform/media/tools/make_stream_fixtures.py
"""

import ctypes
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = os.path.join(ROOT, "backend", "data", "host.stream", "GET")

SAMPLE_RATE = 16000
SAMPLES_PER_FRAME = 576  # MPEG-2 layer III
FRAME_SECONDS = SAMPLES_PER_FRAME / SAMPLE_RATE


# --- MP3 through LAME -------------------------------------------------------

def encode_mp3(seconds, frequency):
    lame = ctypes.CDLL("libmp3lame.so.0")
    lame.lame_init.restype = ctypes.c_void_p
    gf = ctypes.c_void_p(lame.lame_init())
    lame.lame_set_in_samplerate(gf, SAMPLE_RATE)
    lame.lame_set_out_samplerate(gf, SAMPLE_RATE)
    lame.lame_set_num_channels(gf, 1)
    lame.lame_set_mode(gf, 3)  # mono
    lame.lame_set_brate(gf, 8)
    lame.lame_set_quality(gf, 5)
    lame.lame_set_bWriteVbrTag(gf, 0)  # plain frames only: no Xing/Info frame
    if lame.lame_init_params(gf) < 0:
        raise SystemExit("LAME refused the parameters")
    count = int(seconds * SAMPLE_RATE)
    pcm = (ctypes.c_short * count)(*[int(1500 * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE))
                                     for i in range(count)])
    size = count + 7200
    buf = (ctypes.c_ubyte * size)()
    n = lame.lame_encode_buffer(gf, pcm, pcm, count, buf, size)
    data = bytes(buf[:n])
    n = lame.lame_encode_flush(gf, buf, size)
    data += bytes(buf[:n])
    lame.lame_close(gf)
    return data


def split_frames(mp3):
    """The MP3 as a list of frames (MPEG-2 layer III: 72 * bitrate / rate + padding bytes)."""
    bitrates = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
    frames, i = [], 0
    while i + 4 <= len(mp3):
        h = struct.unpack(">I", mp3[i:i + 4])[0]
        if (h >> 21) & 0x7FF != 0x7FF:
            raise SystemExit("LAME wrote something that is not a frame at %d" % i)
        length = 72 * bitrates[(h >> 12) & 0xF] * 1000 // SAMPLE_RATE + ((h >> 9) & 1)
        frames.append(mp3[i:i + length])
        i += length
    return frames


# --- MPEG-TS ----------------------------------------------------------------

def crc32_mpeg(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


class TsWriter:
    PMT_PID = 0x1000
    AUDIO_PID = 0x0100

    def __init__(self):
        self.counters = {}
        self.out = bytearray()

    def packet(self, pid, payload, start):
        cc = self.counters.get(pid, 0)
        self.counters[pid] = (cc + 1) & 0xF
        header = struct.pack(">BHB", 0x47, (0x4000 if start else 0) | pid, 0x10 | cc)
        room = 184
        if len(payload) < room:
            stuffing = room - len(payload)
            header = struct.pack(">BHB", 0x47, (0x4000 if start else 0) | pid, 0x30 | cc)
            if stuffing == 1:
                adaptation = b"\x00"
            else:
                adaptation = bytes([stuffing - 1, 0x00]) + b"\xff" * (stuffing - 2)
            payload = adaptation + payload
        self.out += header + payload

    def section(self, pid, table_id, body, table_ext):
        section = struct.pack(">BHHBBB", table_id, 0xB000 | (len(body) + 9), table_ext, 0xC1, 0, 0) + body
        section += struct.pack(">I", crc32_mpeg(section))
        self.packet(pid, b"\x00" + section + b"\xff" * (183 - len(section)), True)

    def tables(self):
        self.section(0, 0x00, struct.pack(">HH", 1, 0xE000 | self.PMT_PID), 1)
        pmt = struct.pack(">HH", 0xE000 | self.AUDIO_PID, 0xF000)
        pmt += struct.pack(">BHH", 0x04, 0xE000 | self.AUDIO_PID, 0xF000)  # MPEG-2 audio
        self.section(self.PMT_PID, 0x02, pmt, 1)

    def pes(self, data, pts):
        p = 0x21 | ((pts >> 29) & 0x0E), ((pts >> 14) & 0xFFFE) | 1, ((pts << 1) & 0xFFFE) | 1
        header = struct.pack(">BHH", p[0], p[1], p[2])
        pes = b"\x00\x00\x01\xC0" + struct.pack(">H", len(data) + 8) + b"\x80\x80\x05" + header + data
        first = True
        while pes:
            self.packet(self.AUDIO_PID, pes[:184], first)
            pes, first = pes[184:], False


def ts_segment(frames, first_frame):
    writer = TsWriter()
    writer.tables()
    for start in range(0, len(frames), 8):
        pts = 90000 * (first_frame + start) * SAMPLES_PER_FRAME // SAMPLE_RATE + 90000
        writer.pes(b"".join(frames[start:start + 8]), pts)
    return bytes(writer.out)


# --- MP4 --------------------------------------------------------------------

def box(kind, *parts):
    body = b"".join(parts)
    return struct.pack(">I", 8 + len(body)) + kind + body


def full_box(kind, version, flags, *parts):
    return box(kind, struct.pack(">I", (version << 24) | flags), *parts)


MATRIX = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)


def descriptor(tag, body):
    return bytes([tag, len(body)]) + body


def mp4_file(frames):
    samples = len(frames)
    duration_ms = samples * SAMPLES_PER_FRAME * 1000 // SAMPLE_RATE
    ftyp = box(b"ftyp", b"isom", struct.pack(">I", 0x200), b"isom", b"iso2", b"mp41")
    mvhd = full_box(b"mvhd", 0, 0, struct.pack(">IIII", 0, 0, 1000, duration_ms),
                    struct.pack(">IH", 0x10000, 0x100), b"\x00" * 10, MATRIX, b"\x00" * 24, struct.pack(">I", 2))
    tkhd = full_box(b"tkhd", 0, 3, struct.pack(">IIIII", 0, 0, 1, 0, duration_ms), b"\x00" * 8,
                    struct.pack(">HHHH", 0, 0, 0x100, 0), MATRIX, struct.pack(">II", 0, 0))
    mdhd = full_box(b"mdhd", 0, 0, struct.pack(">IIII", 0, 0, SAMPLE_RATE, samples * SAMPLES_PER_FRAME),
                    struct.pack(">HH", 0x55C4, 0))
    hdlr = full_box(b"hdlr", 0, 0, struct.pack(">I", 0), b"soun", b"\x00" * 12, b"SoundHandler\x00")
    decoder = descriptor(0x04, bytes([0x69, 0x15]) + struct.pack(">I", 512)[1:] + struct.pack(">II", 8000, 8000))
    esds = full_box(b"esds", 0, 0, descriptor(0x03, struct.pack(">HB", 1, 0) + decoder + descriptor(0x06, b"\x02")))
    mp4a = box(b"mp4a", b"\x00" * 6, struct.pack(">H", 1), b"\x00" * 8, struct.pack(">HHHHI", 1, 16, 0, 0,
                                                                                      SAMPLE_RATE << 16), esds)
    stsd = full_box(b"stsd", 0, 0, struct.pack(">I", 1), mp4a)
    stts = full_box(b"stts", 0, 0, struct.pack(">III", 1, samples, SAMPLES_PER_FRAME))
    stsc = full_box(b"stsc", 0, 0, struct.pack(">IIII", 1, 1, samples, 1))
    stsz = full_box(b"stsz", 0, 0, struct.pack(">II", 0, samples), b"".join(struct.pack(">I", len(f)) for f in frames))

    def moov(offset):
        stco = full_box(b"stco", 0, 0, struct.pack(">II", 1, offset))
        stbl = box(b"stbl", stsd, stts, stsc, stsz, stco)
        dinf = box(b"dinf", full_box(b"dref", 0, 0, struct.pack(">I", 1), full_box(b"url ", 0, 1)))
        minf = box(b"minf", full_box(b"smhd", 0, 0, struct.pack(">HH", 0, 0)), dinf, stbl)
        return box(b"moov", mvhd, box(b"trak", tkhd, box(b"mdia", mdhd, hdlr, minf)))

    # The movie header comes before the media data, so a player reads the
    # duration from the first bytes.
    head = ftyp + moov(0)
    head = ftyp + moov(len(head) + 8)
    return head + box(b"mdat", b"".join(frames))


# --- PNG --------------------------------------------------------------------

def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(pixel(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def pause_picture(x, y):
    bar = 26 <= y < 46 and (40 <= x < 46 or 50 <= x < 56)
    return b"\xff\xff\xff" if bar else b"\x20\x30\x48"


def channel_picture(x, y):
    # A screen with a play mark, for the channel rows.
    mark = abs(y - 30) < (56 - x) * 0.6 and 36 <= x < 56
    return b"\xf0\xf0\xf0" if mark else b"\x3c\x6e\xb4"


# --- playlists --------------------------------------------------------------

def media_playlist(segments, sequence=0, ended=True):
    lines = ["#EXTM3U", "#EXT-X-VERSION:3", "#EXT-X-TARGETDURATION:%d" % math.ceil(max(d for _, d in segments)),
             "#EXT-X-MEDIA-SEQUENCE:%d" % sequence]
    for uri, seconds in segments:
        lines += ["#EXTINF:%.3f," % seconds, uri]
    if ended:
        lines.append("#EXT-X-ENDLIST")
    return "\n".join(lines) + "\n"


def write(path, data):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)


def main():
    # The media themselves (segments, lists, MP4 and MP3 files) come from
    # scripts/make-media, made with the ffmpeg command.
    write("pictures/pause.png", png(96, 72, pause_picture))
    write("pictures/channel.png", png(85, 60, channel_picture))


if __name__ == "__main__":
    main()
