#!/usr/bin/env python3
"""Writes the seed corpora of the file fuzz targets: a few small dump files and WAV files, good
and bad, from which the fuzzers start. Run it again only to change the seeds."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 1024
MAGIC = 0x1C679068


def write(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def blocks(count):
    return b"".join(bytes([(i * 7 + b) & 0xFF for b in range(BLOCK)]) for i in range(count))


def new_style(data_type, banks, voices, total, wave):
    data = bytearray(blocks(total))
    data[1000:1016] = struct.pack("<IHBBBBHHH", MAGIC, 1, data_type, banks, voices, 0, total, wave, 0)
    return bytes(data)


def old_style(data_type, banks, voices, total, wave, nb=127, nv=127):
    header = struct.pack("<BHBBHBB7x", data_type, total, banks, voices, wave, nb, nv)
    return header + blocks(total)


def chunk(cid, body, size=None):
    size = len(body) if size is None else size
    return cid + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def fmt(tag, channels, rate, bits, align=None, extra=b""):
    align = channels * bits // 8 if align is None else align
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
    return chunk(b"fmt ", body)


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ramp16(frames):
    return b"".join(struct.pack("<h", (i * 331) % 65536 - 32768) for i in range(frames))


write("dump_file", "new_style_voice.fzv", new_style(1, 0, 1, 3, 2))
write("dump_file", "new_style_effect.fzv", new_style(3, 0, 0, 1, 0))
write("dump_file", "new_style_full.fzv", new_style(0, 1, 5, 4, 1))
write("dump_file", "old_style_bank.fzv", old_style(2, 1, 2, 2, 0))
write("dump_file", "old_style_bad_type.fzv", old_style(5, 0, 0, 1, 0, nb=10, nv=20))
write("dump_file", "too_short.fzv", blocks(1)[:900])

write("wav_file", "mono16.wav", riff(fmt(1, 1, 22050, 16), chunk(b"data", ramp16(600))))
write("wav_file", "mono8.wav", riff(fmt(1, 1, 11025, 8), chunk(b"data", bytes(range(256)) * 3)))
write("wav_file", "stereo16.wav", riff(fmt(1, 2, 44100, 16), chunk(b"data", ramp16(64))))
write("wav_file", "list_odd.wav",
      riff(fmt(1, 1, 36000, 16), chunk(b"LIST", b"INFOabc"), chunk(b"data", ramp16(100))))
write("wav_file", "extensible.wav",
      riff(fmt(0xFFFE, 1, 48000, 16, extra=struct.pack("<H", 22) + bytes(22)),
           chunk(b"fact", struct.pack("<I", 50)), chunk(b"data", ramp16(50))))
write("wav_file", "empty_data.wav", riff(fmt(1, 1, 9000, 16), chunk(b"data", b"")))
write("wav_file", "data_before_fmt.wav", riff(chunk(b"data", ramp16(10)), fmt(1, 1, 9000, 16)))
write("wav_file", "no_data.wav", riff(fmt(1, 1, 9000, 16)))
write("wav_file", "data_longer_than_file.wav",
      riff(fmt(1, 1, 18000, 16), chunk(b"data", ramp16(20), size=100000)))


# The receiving side of a Get: the first byte says how the bytes arrive (pieces of (b & 0x3F) + 1
# bytes; with 0x80 the unfinished buffer goes back after each piece), the rest is what the
# sampler sends.
def sysex(command, body=b""):
    return bytes([0xF0, 0x44, 0x02, 0x00, 0x70, command]) + body + b"\xF7"


def header_message(data_type, banks, voices, wave):
    nibbles = bytes([(wave >> s) & 0x0F for s in (0, 4, 8, 12)])
    return sysex(0x70, bytes([data_type, banks, voices]) + nibbles + b"\x7F\x7F")


def data_messages(block, checksum_error=0):
    out = b""
    for m in range(16):
        nibbles = b"".join(bytes([v & 0x0F, v >> 4]) for v in block[64 * m:64 * m + 64])
        out += sysex(0x74, nibbles + bytes([((-sum(nibbles)) + checksum_error) & 0x7F]))
    return out


END = sysex(0x71)
effect = header_message(3, 0, 0, 0) + data_messages(blocks(1)) + END
voice = header_message(1, 0, 1, 1) + data_messages(blocks(1)) + data_messages(blocks(2)[BLOCK:]) + END
write("midi_receive", "effect_whole.bin", b"\x3F" + effect)
write("midi_receive", "effect_byte_by_byte.bin", b"\x80" + effect)
write("midi_receive", "voice_stray_bytes.bin", b"\x10" + bytes(range(1, 40)) + voice)
write("midi_receive", "checksum_error.bin", b"\x3F" + header_message(3, 0, 0, 0) +
      data_messages(blocks(1), checksum_error=1))
write("midi_receive", "unknown_command.bin", b"\x3F" + header_message(2, 1, 0, 0) + sysex(0x75))
write("midi_receive", "header_cut_short.bin", b"\x07" + sysex(0x70, b"\x01\x00") + END)
write("midi_receive", "other_maker.bin", b"\x3F" + bytes([0xF0, 0x43, 0x10, 0x4C, 0x00, 0x70]) +
      effect[6:])
