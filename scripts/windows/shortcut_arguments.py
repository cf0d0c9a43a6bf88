#!/usr/bin/env python3
"""Prints the command-line arguments that a Windows shortcut (.lnk) gives its program.

Usage: shortcut_arguments.py SHORTCUT. The shell link format: a 76-byte header whose flags say
which parts follow, the target's item list and link information (skipped here, by their sizes),
then the strings in a fixed order, each a 16-bit count of characters and the characters.
"""
import struct
import sys

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
IS_UNICODE = 0x80

HEADER_SIZE = 0x4C
FLAGS_OFFSET = 20


def arguments(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("not a shell link")
    flags = struct.unpack_from("<I", data, FLAGS_OFFSET)[0]
    at = HEADER_SIZE
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        at += struct.unpack_from("<I", data, at)[0]
    width = 2 if flags & IS_UNICODE else 1
    encoding = "utf-16-le" if flags & IS_UNICODE else "latin-1"
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS):
        if not flags & flag:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        text = data[at + 2:at + 2 + count * width].decode(encoding)
        at += 2 + count * width
        if flag == HAS_ARGUMENTS:
            # Some writers count the terminating null in.
            return text.rstrip("\0")
    return ""


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as link:
        print(arguments(link.read()))
