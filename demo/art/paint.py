"""Drawing primitives for the demo's comic panels: a canvas of colour numbers 0 to 15, shapes,
ordered-dither gradients, speech balloons and block lettering, the two-colour rule, and an
indexed PNG writer. Python 3 standard library only."""

import struct
import zlib

# What each colour number is meant to be (the colour files give each its pair of screen colours).
BLACK, NIGHT, PINE, SEA, RED, PLUM, BROWN, STONE = range(8)
SLATE, SKY, SKIN, FOAM, ROSE, SAND, GOLD, WHITE = range(8, 16)

# The EGA look of each colour number in the day set, for the PNG palette and for choosing the
# nearer colour when a segment holds too many.
LOOK = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0xFF, 0xAA, 0xAA), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xD4, 0xAA, 0x2A), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

# 4 x 4 ordered dither thresholds, 0 to 15.
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


class Canvas:
    def __init__(self, width, height, fill=BLACK):
        assert width % 8 == 0 and height % 8 == 0
        self.w, self.h = width, height
        self.px = [bytearray([fill]) * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Filled rectangle, edges included."""
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                row[x] = c

    def box(self, x0, y0, x1, y1, c, t=1):
        """Outline of a rectangle, t pixels thick, inside the edges."""
        self.rect(x0, y0, x1, y0 + t - 1, c)
        self.rect(x0, y1 - t + 1, x1, y1, c)
        self.rect(x0, y0, x0 + t - 1, y1, c)
        self.rect(x1 - t + 1, y0, x1, y1, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(cy - ry, cy + ry + 1):
            dy = (y - cy) / max(ry, 0.5)
            if abs(dy) > 1:
                continue
            half = rx * (1 - dy * dy) ** 0.5
            self.rect(int(round(cx - half)), y, int(round(cx + half)), y, c)

    def ring(self, cx, cy, rx, ry, c, t=1):
        """An ellipse's outline, t pixels thick."""
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                d = ((x - cx) / max(rx, 0.5)) ** 2 + ((y - cy) / max(ry, 0.5)) ** 2
                inner = ((x - cx) / max(rx - t, 0.5)) ** 2 + ((y - cy) / max(ry - t, 0.5)) ** 2
                if d <= 1 and inner > 1:
                    self.put(x, y, c)

    def polygon(self, points, c):
        """Even-odd scanline fill of a closed polygon."""
        ys = [p[1] for p in points]
        for y in range(max(0, min(ys)), min(self.h - 1, max(ys)) + 1):
            xs = []
            n = len(points)
            for i in range(n):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
                if (ya <= y < yb) or (yb <= y < ya):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.rect(int(round(xs[i])), y, int(round(xs[i + 1])), y, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.rect(x0 - t // 2, y0 - t // 2, x0 + (t - 1) // 2, y0 + (t - 1) // 2, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def gradient(self, x0, y0, x1, y1, top, bottom, vertical=True):
        """Ordered-dither blend from `top` to `bottom` (or left to right)."""
        span = (y1 - y0) if vertical else (x1 - x0)
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                pos = (y - y0) if vertical else (x - x0)
                level = 16 * pos / max(span, 1)
                self.px[y][x] = bottom if BAYER[y % 4][x % 4] < level else top

    def dither_fill(self, x0, y0, x1, y1, a, b, level):
        """A flat mix: `level` sixteenths of b over a."""
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                self.px[y][x] = b if BAYER[y % 4][x % 4] < level else a

    def paste(self, other, x, y, transparent=None):
        for j in range(other.h):
            for i in range(other.w):
                c = other.px[j][i]
                if c != transparent:
                    self.put(x + i, y + j, c)

    def text(self, x, y, s, c, scale=1):
        """Block lettering; returns the x after the last letter."""
        for ch in s:
            glyph = FONT.get(ch.upper(), FONT['?'])
            for j, row in enumerate(glyph):
                for i, bit in enumerate(row):
                    if bit == '#':
                        self.rect(x + i * scale, y + j * scale, x + i * scale + scale - 1,
                                  y + j * scale + scale - 1, c)
            x += (len(glyph[0]) + 1) * scale
        return x

    def balloon(self, x0, y0, x1, y1, lines, tail=None, ink=BLACK, paper=WHITE, scale=1):
        """A speech balloon with its lines centred, and a tail pointing at `tail`."""
        if tail:
            tx, ty = tail
            mid = (x0 + x1) // 2
            base_y = y1 if ty > y1 else y0
            self.polygon([(mid - 5, base_y), (mid + 5, base_y), (tx, ty)], ink)
            self.polygon([(mid - 3, base_y), (mid + 3, base_y), (tx + (1 if tx < mid else -1),
                          ty + (-2 if ty > y1 else 2))], paper)
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        rx, ry = (x1 - x0) // 2, (y1 - y0) // 2
        self.ellipse(cx, cy, rx, ry, ink)
        self.ellipse(cx, cy, rx - 1, ry - 1, paper)
        height = len(lines) * 8 * scale - scale
        y = cy - height // 2
        for s in lines:
            width = text_width(s, scale)
            self.text(cx - width // 2, y, s, ink, scale)
            y += 8 * scale

    def caption(self, x0, y0, s, ink=BLACK, paper=GOLD):
        """A narrator's box at the panel's corner."""
        width = text_width(s)
        self.rect(x0, y0, x0 + width + 5, y0 + 11, ink)
        self.rect(x0 + 1, y0 + 1, x0 + width + 4, y0 + 10, paper)
        self.text(x0 + 3, y0 + 3, s, ink)

    def border(self, ink=BLACK, t=2):
        self.box(0, 0, self.w - 1, self.h - 1, ink, t)


def text_width(s, scale=1):
    return sum((len(FONT.get(ch.upper(), FONT['?'])[0]) + 1) * scale for ch in s) - scale


def nearest(c, keep):
    r, g, b = LOOK[c]
    return min(keep, key=lambda k: (LOOK[k][0] - r) ** 2 + (LOOK[k][1] - g) ** 2 +
               (LOOK[k][2] - b) ** 2)


def two_colour_rule(canvas, prefer=(BLACK,)):
    """Every 8-pixel segment of a line keeps at most two colour numbers: the two it uses most
    (black outlines first), the others becoming the nearer of the two."""
    for row in canvas.px:
        for s in range(0, canvas.w, 8):
            seg = row[s:s + 8]
            used = set(seg)
            if len(used) <= 2:
                continue
            counts = sorted(used, key=lambda c: (-(c in prefer), -seg.count(c), c))
            keep = counts[:2]
            for i in range(8):
                if seg[i] not in keep:
                    row[s + i] = nearest(seg[i], keep)
    return canvas


def write_png(path, canvas):
    """An 8-bit indexed PNG: palette index k is colour number k."""
    two_colour_rule(canvas)
    raw = b''.join(b'\x00' + bytes(row) for row in canvas.px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', canvas.w, canvas.h, 8, 3, 0, 0, 0)
    palette = b''.join(bytes(rgb) for rgb in LOOK)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'PLTE', palette) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def _glyphs(table):
    font = {}
    for block in table.strip().split('\n\n'):
        lines = block.split('\n')
        font[lines[0].strip()[0] if lines[0].strip() != 'SPACE' else ' '] = lines[1:]
    return font


# Our own 5 x 7 capitals (narrower for a few), one glyph per block: its character, then 7 rows.
FONT = _glyphs('''
A
.###.
#...#
#...#
#####
#...#
#...#
#...#

B
####.
#...#
#...#
####.
#...#
#...#
####.

C
.###.
#...#
#....
#....
#....
#...#
.###.

D
####.
#...#
#...#
#...#
#...#
#...#
####.

E
#####
#....
#....
####.
#....
#....
#####

F
#####
#....
#....
####.
#....
#....
#....

G
.###.
#...#
#....
#.###
#...#
#...#
.####

H
#...#
#...#
#...#
#####
#...#
#...#
#...#

I
###
.#.
.#.
.#.
.#.
.#.
###

J
..###
...#.
...#.
...#.
...#.
#..#.
.##..

K
#...#
#..#.
#.#..
##...
#.#..
#..#.
#...#

L
#....
#....
#....
#....
#....
#....
#####

M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#

N
#...#
##..#
#.#.#
#..##
#...#
#...#
#...#

O
.###.
#...#
#...#
#...#
#...#
#...#
.###.

P
####.
#...#
#...#
####.
#....
#....
#....

Q
.###.
#...#
#...#
#...#
#.#.#
#..#.
.##.#

R
####.
#...#
#...#
####.
#.#..
#..#.
#...#

S
.####
#....
#....
.###.
....#
....#
####.

T
#####
..#..
..#..
..#..
..#..
..#..
..#..

U
#...#
#...#
#...#
#...#
#...#
#...#
.###.

V
#...#
#...#
#...#
#...#
#...#
.#.#.
..#..

W
#...#
#...#
#...#
#.#.#
#.#.#
##.##
#...#

X
#...#
#...#
.#.#.
..#..
.#.#.
#...#
#...#

Y
#...#
#...#
.#.#.
..#..
..#..
..#..
..#..

Z
#####
....#
...#.
..#..
.#...
#....
#####

0
.###.
#...#
#..##
#.#.#
##..#
#...#
.###.

1
.#.
##.
.#.
.#.
.#.
.#.
###

2
.###.
#...#
....#
...#.
..#..
.#...
#####

3
####.
....#
....#
.###.
....#
....#
####.

4
...#.
..##.
.#.#.
#..#.
#####
...#.
...#.

5
#####
#....
####.
....#
....#
#...#
.###.

6
.###.
#....
#....
####.
#...#
#...#
.###.

7
#####
....#
...#.
..#..
..#..
..#..
..#..

8
.###.
#...#
#...#
.###.
#...#
#...#
.###.

9
.###.
#...#
#...#
.####
....#
....#
.###.

SPACE
...
...
...
...
...
...
...

.
.
.
.
.
.
.
#

,
..
..
..
..
..
.#
#.

!
#
#
#
#
#
.
#

?
.###.
#...#
....#
...#.
..#..
.....
..#..

¿
..#..
.....
..#..
.#...
#....
#...#
.###.

'
#
#
.
.
.
.
.

-
....
....
....
####
....
....
....

:
.
#
.
.
.
#
.

É
..#..
#####
#....
####.
#....
#....
#####

Á
..#..
.###.
#...#
#####
#...#
#...#
#...#

Ñ
.###.
#...#
##..#
#.#.#
#..##
#...#
#...#
''')
