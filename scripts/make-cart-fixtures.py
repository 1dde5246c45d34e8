#!/usr/bin/env python3
"""Writes the cart fixtures of tests/data/carts: a cart of an older program
(legacy names, price types without unit, "Archive\\" entries) and broken
carts. Run from the repository root; the positions come from root.xml."""
import io
import os
import re
import zipfile

DATA = "tests/data/carts"


def legacy_positions():
    lines = open(os.path.join(DATA, "root.xml"), encoding="utf-8").read().splitlines()
    out, depth = [], None
    for line in lines:
        if 'name="pricetype" type="pricetype"' in line:
            depth = len(line) - len(line.lstrip())
        elif depth is not None and line.strip() == "</entry>" and len(line) - len(line.lstrip()) == depth:
            depth = None
        # Older programs wrote price types without unit and quantity.
        if depth is not None and re.search(r'name="(priceqty|priceqtyunit)"', line):
            continue
        out.append("  " + line)
    return "\n".join(out)


def cart(order_type, name="Altbestand", header=True):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>', '<shoppingcart version="1.00.00">',
             f'  <entry type="string" name="ordername">{name}</entry>']
    if order_type is not None:
        parts.append(f'  <entry type="integer" name="ordertype">{order_type}</entry>')
    if header:
        parts += ['  <header>',
                  '    <entry type="datetime" name="orderdate">20190305</entry>',
                  '    <entry type="string" name="orderinfo">Rahmenauftrag</entry>',
                  '    <entry type="string" name="status">N</entry>',
                  '    <entry type="string" name="createdby">altnutzer</entry>',
                  '    <entry type="datetime" name="createdat">20190301</entry>',
                  '    <entry type="string" name="customernumber">K-1990</entry>',
                  '    <entry type="string" name="customergroup">PG7</entry>',
                  '    <entry type="string" name="projectnumber">P-2019-07</entry>',
                  '    <entry type="currency" name="projectrebate">3</entry>',
                  '  </header>']
    parts += [legacy_positions(), '</shoppingcart>', '']
    return "\r\n".join(parts).encode("utf-8")


def write_zip(path, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2019, 3, 5, 10, 11, 12))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)


def main():
    legacy = cart(1)
    older = cart(1).replace(b"Rahmenauftrag", b"Entwurf")
    write_zip(os.path.join(DATA, "legacy.order"), [
        ("Data.XML", legacy),
        ("Archive\\Data.XML.20190301_09-00-00.XML", older),
        ("Archive\\Data.XML.20190301_09-00-00.1.XML", older),
    ])
    broken = os.path.join(DATA, "broken")
    write_zip(os.path.join(broken, "no-data.order"), [("Archive\\Data.XML.20190301_09-00-00.XML", legacy)])
    write_zip(os.path.join(broken, "truncated-xml.order"), [("Data.XML", legacy[: len(legacy) // 2])])
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Data.XML", legacy)
    whole = buf.getvalue()
    open(os.path.join(broken, "truncated-zip.order"), "wb").write(whole[: len(whole) * 2 // 3])
    write_zip(os.path.join(broken, "ordertype0.order"), [("Data.XML", cart(0))])
    write_zip(os.path.join(broken, "ordertype4.order"), [("Data.XML", cart(4))])
    open(os.path.join(broken, "not-a-zip.order"), "wb").write(legacy)
    write_zip(os.path.join(broken, "dotdot.order"), [("Data.XML", legacy), ("../../outside.txt", b"x")])
    head, tail = legacy.split(b"<header>", 1)
    oversized = head + b"<!--" + b" " * (65 * 1024 * 1024) + b"-->" + b"<header>" + tail
    write_zip(os.path.join(broken, "oversized.order"), [("Data.XML", oversized)])


if __name__ == "__main__":
    main()
