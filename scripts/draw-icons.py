#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw Tovan's icons: a flag on a pole turning about the pole.

Writes src/resources/icons/ICON_1.png .. ICON_10.png (animation frames,
ICON_1 is the flag at rest flying to the right) and MAINICON.png (the
resting flag with a small birthday cake).

All images are 32 x 32 indexed PNGs that use only the 16 standard VGA
colours plus one fully transparent entry.  Python 3 standard library only.

The program icon is also drawn from shapes for the desktop's icon theme:
--theme DIR writes DIR/hicolor/NxN/apps/ID.png for the sizes menus and
panels ask for (anti-aliased RGBA) and DIR/hicolor/scalable/apps/ID.svg.

Usage:
    scripts/draw-icons.py [--out DIR] [--preview FILE] [--theme DIR]

--preview FILE also writes a contact sheet (all 11 images, scaled 8x with
nearest neighbour, on a light and on a dark background, plus a row showing
them reduced to 16 px) for looking at the result.  It is not meant to be
committed.
"""

import argparse
import math
import os
import struct
import sys
import zlib

SIZE = 32
FRAMES = 10

# The 16 VGA colours.  Index 0 of the written palette is transparent; VGA
# colour i is written at palette index i + 1.
VGA = {
    "black": (0x00, 0x00, 0x00),
    "maroon": (0x80, 0x00, 0x00),
    "green": (0x00, 0x80, 0x00),
    "olive": (0x80, 0x80, 0x00),
    "navy": (0x00, 0x00, 0x80),
    "purple": (0x80, 0x00, 0x80),
    "teal": (0x00, 0x80, 0x80),
    "silver": (0xC0, 0xC0, 0xC0),
    "grey": (0x80, 0x80, 0x80),
    "red": (0xFF, 0x00, 0x00),
    "lime": (0x00, 0xFF, 0x00),
    "yellow": (0xFF, 0xFF, 0x00),
    "blue": (0x00, 0x00, 0xFF),
    "fuchsia": (0xFF, 0x00, 0xFF),
    "aqua": (0x00, 0xFF, 0xFF),
    "white": (0xFF, 0xFF, 0xFF),
}
NAMES = list(VGA)
PALETTE = [(0, 0, 0)] + [VGA[n] for n in NAMES]
CLEAR = 0


def ix(name):
    return NAMES.index(name) + 1


# ---------------------------------------------------------------- geometry
#
# Screen coordinates: x to the right, y downwards, pixel (i, j) covers
# [i, i+1] x [j, j+1].  The pole's axis is the vertical line x = AXIS; the
# pole is 2 px thick.  The flag is a rectangle (with a swallowtail notch at
# the fly end) hinged on the pole surface.  Rotated by angle t about the
# pole, a point at distance u from the axis lies at
#     x = u cos t,  z = u sin t   (z towards the viewer)
# and is drawn with a mild perspective factor s = D / (D - z), which makes
# the fly end taller while it swings towards the viewer and shorter while it
# swings away.

AXIS = 16.0
POLE_R = 1.0
FLAG_LEN = 14.0          # from the pole surface to the fly end
FLAG_TOP = 5.0
FLAG_BOTTOM = 17.0
FLAG_MID = (FLAG_TOP + FLAG_BOTTOM) / 2.0
FLAG_HALF = (FLAG_BOTTOM - FLAG_TOP) / 2.0
STRIPE_HALF = 2.2        # half height of the yellow band
NOTCH = 3.0              # depth of the swallowtail notch
VIEW_DIST = 60.0         # perspective distance
POLE_TOP = 4
POLE_BOTTOM = 31         # exclusive; leaves row 31 for the outline
SUB = 4                  # supersampling per axis

BODY, STRIPE = 1, 2


def flag_sample(x, y, t):
    """Classify a screen point against the flag rotated by t.

    Returns (part, u) where part is 0 (outside), BODY or STRIPE and u is the
    distance from the axis of the flag point that projects there."""
    c, s = math.cos(t), math.sin(t)
    xr = x - AXIS
    den = c * VIEW_DIST + xr * s
    if abs(den) < 1e-9:
        return 0, 0.0
    u = xr * VIEW_DIST / den
    if u < POLE_R or u > POLE_R + FLAG_LEN:
        return 0, 0.0
    scale = VIEW_DIST / (VIEW_DIST - u * s)
    if scale <= 0:
        return 0, 0.0
    v = (y - FLAG_MID) / scale          # -FLAG_HALF .. FLAG_HALF on the flag
    if abs(v) > FLAG_HALF:
        return 0, 0.0
    # swallowtail: a V cut into the fly end
    w = POLE_R + FLAG_LEN - u           # distance back from the fly end
    if w < NOTCH * (1.0 - abs(v) / FLAG_HALF):
        return 0, 0.0
    # a yellow band running diagonally from the top at the pole to the
    # bottom at the fly end
    along = (u - POLE_R) / FLAG_LEN
    centre = -FLAG_HALF + 2.0 * FLAG_HALF * along
    return (STRIPE if abs(v - centre) <= STRIPE_HALF else BODY), u


def face_colours(t):
    """Colours (body, stripe) of the face that is turned to the viewer."""
    if math.cos(t) >= 0:
        return ix("red"), ix("yellow")
    return ix("maroon"), ix("olive")


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def draw_pole(img):
    for y in range(POLE_TOP, POLE_BOTTOM):
        img[y][int(AXIS) - 1] = ix("silver")
        img[y][int(AXIS)] = ix("grey")


def draw_knob(img):
    # a small golden ball on top of the pole
    cx, cy, r = AXIS, 2.5, 2.0
    for y in range(0, 6):
        for x in range(int(AXIS) - 3, int(AXIS) + 3):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if dx * dx + dy * dy <= r * r + 0.3:
                shade = dx + dy > 0.9
                img[y][x] = ix("olive") if shade else ix("yellow")


def draw_flag(img, t):
    body, stripe = face_colours(t)
    for py in range(SIZE):
        for px in range(SIZE):
            counts = {0: 0, BODY: 0, STRIPE: 0}
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    part, _ = flag_sample(x, y, t)
                    counts[part] += 1
            inside = counts[BODY] + counts[STRIPE]
            if inside * 2 < SUB * SUB:
                continue
            img[py][px] = stripe if counts[STRIPE] > counts[BODY] else body


def outline(img):
    """Give every opaque shape a 1-px black outline (4-neighbourhood)."""
    out = [row[:] for row in img]
    for y in range(SIZE):
        for x in range(SIZE):
            if img[y][x] != CLEAR:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < SIZE and 0 <= ny < SIZE and img[ny][nx] != CLEAR:
                    out[y][x] = ix("black")
                    break
    return out


def frame(k):
    """Animation frame k (1..FRAMES); frame 1 is the flag at rest."""
    t = 2.0 * math.pi * (k - 1) / FRAMES
    img = blank()
    # the flag is in front of the pole while its fly end comes towards the
    # viewer, behind it while it swings away
    if math.sin(t) > 1e-9:
        draw_pole(img)
        draw_flag(img, t)
    else:
        draw_flag(img, t)
        draw_pole(img)
    draw_knob(img)
    return outline(img)


# A small birthday cake for the program icon, drawn by hand.
#   . clear   W white   F fuchsia   P purple   R red   Y yellow   S silver
CAKE = [
    "......Y.....",
    ".....YY.....",
    ".....YY.....",
    ".....RW.....",
    ".....WR.....",
    ".....RW.....",
    "..WWWWWWWW..",
    ".WWWWWWWWWW.",
    ".FWFFWFFWFW.",
    ".FFFFFFFFFF.",
    ".FYFFYFFYFF.",
    ".FFFFFFFFFF.",
    ".PPPPPPPPPP.",
    "SSSSSSSSSSSS",
]
CAKE_KEY = {
    "W": "white", "F": "fuchsia", "P": "purple", "R": "red",
    "Y": "yellow", "S": "silver",
}


def main_icon():
    img = blank()
    draw_pole(img)
    draw_flag(img, 0.0)
    draw_knob(img)
    left, top = 1, SIZE - 1 - len(CAKE)
    for j, row in enumerate(CAKE):
        for i, ch in enumerate(row):
            if ch != ".":
                img[top + j][left + i] = ix(CAKE_KEY[ch])
    return outline(img)


# --------------------------------------------------------------------- PNG

def _chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def png_indexed(img, palette, transparent_index):
    h, w = len(img), len(img[0])
    raw = b"".join(b"\x00" + bytes(row) for row in img)
    trns = bytes(0 if i == transparent_index else 255
                 for i in range(len(palette)))
    return (b"\x89PNG\r\n\x1a\n"
            + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0))
            + _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + _chunk(b"tRNS", trns)
            + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))


def png_truecolour(rows, level=9):
    """Rows of RGB or RGBA tuples as a PNG."""
    h, w = len(rows), len(rows[0])
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
            + _chunk(b"IDAT", zlib.compress(raw, level))
            + _chunk(b"IEND", b""))


# ------------------------------------------------------------------ preview

def contact_sheet(images, scale=8, gap=8):
    """All images in a row, nearest neighbour, on light then dark ground,
    then the same reduced to 16 px (2x2 box average) on both grounds."""
    grounds = [(0xF0, 0xF0, 0xF0), (0x30, 0x30, 0x38)]
    n = len(images)
    cell = SIZE * scale
    width = gap + n * (cell + gap)
    bands = []

    def band(ground, pixel_of, src_size):
        rows = [[(0x90, 0x90, 0x90)] * width for _ in range(gap)]
        for y in range(cell):
            row = [ground] * gap
            for img in images:
                sy = y * src_size // cell
                for x in range(cell):
                    sx = x * src_size // cell
                    row.append(pixel_of(img, sx, sy, ground))
                row.extend([ground] * gap)
            rows.append(row)
        return rows

    def full(img, sx, sy, ground):
        p = img[sy][sx]
        return ground if p == CLEAR else PALETTE[p]

    def half(img, sx, sy, ground):
        acc = [0, 0, 0]
        for dy in (0, 1):
            for dx in (0, 1):
                c = full(img, 2 * sx + dx, 2 * sy + dy, ground)
                for i in range(3):
                    acc[i] += c[i]
        return tuple(a // 4 for a in acc)

    for g in grounds:
        bands += band(g, full, SIZE)
    for g in grounds:
        bands += band(g, half, SIZE // 2)
    bands += [[(0x90, 0x90, 0x90)] * width for _ in range(gap)]
    return bands


# ------------------------------------------------------------ icon theme
#
# The program icon once more, as shapes in the same 32-unit space: the pole,
# the flag at rest, the knob and the cake, each with the 1-unit black outline
# of the pixel drawing.  Sampling the shapes gives a PNG of any size;
# writing them out gives the SVG.

APP_ID = "io.github.tovan.Tovan"
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
KNOB_X, KNOB_Y, KNOB_R = AXIS, 2.5, math.sqrt(4.3)
KNOB_SHADE = 0.9           # olive where (x - KNOB_X) + (y - KNOB_Y) > this
CAKE_LEFT, CAKE_TOP = 1, SIZE - 1 - len(CAKE)
FLAG_FLY = AXIS + POLE_R + FLAG_LEN


def shape_colour(x, y):
    """VGA colour name of the program icon at (x, y), or None outside."""
    if CAKE_LEFT <= x < CAKE_LEFT + len(CAKE[0]) and CAKE_TOP <= y < SIZE - 1:
        ch = CAKE[int(y - CAKE_TOP)][int(x - CAKE_LEFT)]
        if ch != ".":
            return CAKE_KEY[ch]
    dx, dy = x - KNOB_X, y - KNOB_Y
    if dx * dx + dy * dy <= KNOB_R * KNOB_R:
        return "olive" if dx + dy > KNOB_SHADE else "yellow"
    if POLE_TOP <= y < POLE_BOTTOM and AXIS - 1 <= x < AXIS + 1:
        return "silver" if x < AXIS else "grey"
    part, _ = flag_sample(x, y, 0.0)
    if part:
        return "yellow" if part == STRIPE else "red"
    return None


def sample_colour(x, y):
    colour = shape_colour(x, y)
    if colour:
        return VGA[colour]
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        if shape_colour(x + dx, y + dy):
            return VGA["black"]
    return None


def theme_png(size):
    """The program icon at size x size, RGBA, each pixel the mean of a grid
    of samples so that edges are smooth at every scale."""
    sub = max(2, min(8, 128 // size))
    unit = SIZE / size / sub
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc, hits = [0, 0, 0], 0
            for sy in range(sub):
                for sx in range(sub):
                    c = sample_colour((px * sub + sx + 0.5) * unit,
                                      (py * sub + sy + 0.5) * unit)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row.append(tuple(round(a / hits) for a in acc)
                           + (round(255 * hits / (sub * sub)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return png_truecolour(rows)


def clip_half_plane(poly, a, b, c):
    """The part of polygon `poly` where a*x + b*y <= c (Sutherland-Hodgman)."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        fp, fq = a * p[0] + b * p[1] - c, a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def theme_svg():
    """The shapes as SVG, with no clip paths, so that SVG Tiny renderers
    (Qt's) draw it as others do."""
    hexc = {n: "#%02x%02x%02x" % VGA[n] for n in VGA}
    hinge = AXIS + POLE_R
    flag = [(hinge, FLAG_TOP), (FLAG_FLY, FLAG_TOP), (FLAG_FLY - NOTCH, FLAG_MID),
            (FLAG_FLY, FLAG_BOTTOM), (hinge, FLAG_BOTTOM)]
    # the band's centre line runs from the top at the pole to the bottom at
    # the fly end: y = y0 + k (x - hinge)
    k = (FLAG_BOTTOM - FLAG_TOP) / FLAG_LEN
    y0 = FLAG_TOP
    stripe = clip_half_plane(flag, -k, 1, y0 - k * hinge + STRIPE_HALF)
    stripe = clip_half_plane(stripe, k, -1, -(y0 - k * hinge - STRIPE_HALF))
    # the knob's shade: the part of the circle beyond the line x + y = ...
    d = KNOB_SHADE / math.sqrt(2)              # the line's distance from the centre
    h = math.sqrt(KNOB_R * KNOB_R - d * d)     # half its chord
    ux, uy = 1 / math.sqrt(2), 1 / math.sqrt(2)
    p1 = (KNOB_X + d * ux + h * uy, KNOB_Y + d * uy - h * ux)
    p2 = (KNOB_X + d * ux - h * uy, KNOB_Y + d * uy + h * ux)
    shade = "M%.3f,%.3f A%.3f,%.3f 0 0 1 %.3f,%.3f Z" % (
        p1 + (KNOB_R, KNOB_R) + p2)
    pole = [(AXIS - 1, "silver"), (AXIS, "grey")]
    cake = []
    for j, row in enumerate(CAKE):
        i = 0
        while i < len(row):
            n = i
            while n < len(row) and row[n] == row[i]:
                n += 1
            if row[i] != ".":
                cake.append((CAKE_LEFT + i, CAKE_TOP + j, n - i,
                             CAKE_KEY[row[i]]))
            i = n

    def points(poly):
        return " ".join("%.3f,%.3f" % p for p in poly)

    def shapes(fill):
        out = ['<polygon points="%s" fill="%s"/>'
               % (points(flag), fill or hexc["red"])]
        if not fill:
            out.append('<polygon points="%s" fill="%s"/>'
                       % (points(stripe), hexc["yellow"]))
        for x, name in pole:
            out.append('<rect x="%g" y="%d" width="1" height="%d" fill="%s"/>'
                       % (x, POLE_TOP, POLE_BOTTOM - POLE_TOP, fill or hexc[name]))
        out.append('<circle cx="%g" cy="%g" r="%.3f" fill="%s"/>'
                   % (KNOB_X, KNOB_Y, KNOB_R, fill or hexc["yellow"]))
        if not fill:
            out.append('<path d="%s" fill="%s"/>' % (shade, hexc["olive"]))
        for x, y, w, name in cake:
            out.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>'
                       % (x, y, w, fill or hexc[name]))
        return out

    return "\n".join(
        ['<?xml version="1.0" encoding="UTF-8"?>',
         '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
         'viewBox="0 0 32 32">',
         # the outline: every shape stroked 1 unit beyond its edge, under
         # the fills
         '<g stroke="#000000" stroke-width="2" stroke-linejoin="miter">']
        + shapes(hexc["black"]) + ['</g>'] + shapes(None) + ['</svg>', ''])


def write_theme(root):
    for size in THEME_SIZES:
        folder = os.path.join(root, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, APP_ID + ".png"), "wb") as f:
            f.write(theme_png(size))
    folder = os.path.join(root, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, APP_ID + ".svg"), "w") as f:
        f.write(theme_svg())


# --------------------------------------------------------------------- main

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(here, os.pardir, "src", "resources", "icons")
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(default_out),
                    help="directory for the icon PNGs")
    ap.add_argument("--preview", metavar="FILE",
                    help="also write an 8x contact sheet PNG to FILE")
    ap.add_argument("--theme", metavar="DIR",
                    help="also write the program icon's hicolor theme files")
    args = ap.parse_args(argv)

    images = {}
    for k in range(1, FRAMES + 1):
        images["ICON_%d" % k] = frame(k)
    images["MAINICON"] = main_icon()

    os.makedirs(args.out, exist_ok=True)
    for name, img in images.items():
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(png_indexed(img, PALETTE, CLEAR))

    if args.preview:
        # show the frames in playing order, then the program icon
        order = ["ICON_%d" % k for k in range(1, FRAMES + 1)] + ["MAINICON"]
        with open(args.preview, "wb") as f:
            f.write(png_truecolour(contact_sheet([images[n] for n in order]), 6))
    if args.theme:
        write_theme(args.theme)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
