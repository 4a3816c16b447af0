#!/usr/bin/python3
# Writes the table fuzzer's seed inputs (flags byte, table length, table bytes, memo bytes):
# small tables of the usual variants and the damage other programs and crashes leave.
# Run once; the outputs are committed beside this script.
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "table")


def table(version, fields, records, count=None, tail=b"\x1a"):
    head_len = 32 + 32 * len(fields) + 1 + (263 if version in (0x30, 0x31, 0x32) else 0)
    rec_len = 1 + sum(f[2] for f in fields)
    flags = 0x02 if any(f[1] == "M" for f in fields) and version == 0x30 else 0
    n = len(records) if count is None else count
    out = struct.pack("<B3BIHH", version, 124, 1, 2, n, head_len, rec_len) + bytes(16) + bytes([flags, 0x03]) + bytes(2)
    offset = 1
    for name, kind, length, decimals in fields:
        out += name.encode().ljust(11, b"\0") + kind.encode() + struct.pack("<I", offset) + bytes([length, decimals]) + bytes(14)
        offset += length
    out += b"\r"
    if version in (0x30, 0x31, 0x32):
        out += bytes(263)
    for r in records:
        assert len(r) == rec_len, (len(r), rec_len)
        out += r
    return out + tail


def fpt(memos, block=64):
    blocks = []
    data = b""
    next_block = 512 // block
    for text in memos:
        blocks.append(next_block)
        chunk = struct.pack(">II", 1, len(text)) + text
        chunk += bytes((-len(chunk)) % block)
        data += chunk
        next_block += len(chunk) // block
    header = struct.pack(">I", next_block) + bytes(2) + struct.pack(">H", block)
    return header.ljust(512, b"\0") + data, blocks


def dbt(memos):
    data = b""
    blocks = []
    nxt = 1
    for text in memos:
        blocks.append(nxt)
        chunk = text + b"\x1a\x1a"
        chunk += bytes((-len(chunk)) % 512)
        data += chunk
        nxt += len(chunk) // 512
    return struct.pack("<I", nxt).ljust(512, b"\0") + data, blocks


def seed(name, flags, tbl, memo=b""):
    with open(os.path.join(here, name), "wb") as f:
        f.write(bytes([flags]) + struct.pack("<H", len(tbl)) + tbl + memo)


FIELDS = [("NAME", "C", 10, 0), ("QTY", "N", 6, 2), ("OPENED", "D", 8, 0), ("NOTES", "M", 4, 0)]


def rec(name, qty, opened, block, deleted=False):
    return (b"*" if deleted else b" ") + name.ljust(10).encode() + qty.rjust(6).encode() + opened.encode() + struct.pack("<I", block)


memo, blocks = fpt([b"first notes", b"second, longer notes " * 5, b"x"])
good = [rec("first", "12.50", "20240229", blocks[0]), rec("second", "-0.05", "        ", blocks[1], True),
        rec("third", "", "19991231", blocks[2])]
clean = table(0x30, FIELDS, good)
seed("clean", 0, clean, memo)
seed("clean-read-only", 2, clean, memo)
seed("doubled-end-of-file", 0, table(0x30, FIELDS, good, tail=b"\x1a\x1a"), memo)
seed("junk-record-after-end-of-file", 0, table(0x30, FIELDS, good, tail=b"\x1a" + rec("junk", "1", "20000101", 0)), memo)
seed("short-tail", 0, table(0x30, FIELDS, good, tail=b"\x1aabc"), memo)
seed("record-cut-short", 0, table(0x30, FIELDS, good, tail=b"")[:-7], memo)
seed("count-lags", 0, table(0x30, FIELDS, good, count=1), memo)
odd = [rec("stars", "******", "20240101", 0), rec("stars2", "***.**", "20240101", 0), rec("comma", "  1,50", "20240101", 0),
       rec("exponent", "   1e3", "20240101", 0), rec("exp2", "1.5E-1", "20240101", 0)]
seed("numbers-other-programs-write", 0, table(0x30, FIELDS, odd), memo)
big_fields = [("BIG", "N", 20, 0), ("BIG2", "N", 19, 0), ("DEC", "N", 20, 2)]
big = [b" " + b"99999999999999999999" + b"9999999999999999999" + b"123456789012345678.9",
       b" " + b"-9223372036854775808" + b"9223372036854775807" + b"92233720368547758.07",
       b" " + b"12345678901234567890" + b"-999999999999999999" + b"-1234567890123456.78"]
seed("nineteen-and-twenty-digits", 0, table(0x30, big_fields, big))
pointer = [rec("nowhere", "1", "20240101", 100000), rec("header", "1", "20240101", 1)]
seed("memo-pointers-lead-nowhere", 0, table(0x30, FIELDS, pointer), memo)
old_fields = [("NAME", "C", 10, 0), ("NOTES", "M", 10, 0)]
dmemo, dblocks = dbt([b"y" * 700, b"short"])
old = [b" " + b"old".ljust(10) + str(dblocks[0]).rjust(10).encode(), b" " + b"older".ljust(10) + str(dblocks[1]).rjust(10).encode()]
seed("version-83-dbt", 1, table(0x83, old_fields, old), dmemo)
