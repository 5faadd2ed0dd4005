"""Draws every picture of the demo story, "The Tide Clock of Port Lune", into demo/story/.

    python3 demo/art/draw_demo.py

Scenes are built from shapes, skies and seas from ordered-dither gradients, and speech balloons
carry block lettering. Every picture is written as an indexed PNG whose palette index is the
colour number, after each 8-pixel segment of a line has been held to two colour numbers."""

import os
import sys

# No __pycache__ in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paint import *  # noqa: E402,F403

STORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'story')


def save(episode, name, canvas):
    folder = STORY if episode is None else os.path.join(STORY, 'episode%d' % episode)
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, name + '.png'), canvas)


# ---- scenery ----------------------------------------------------------------------------

def stars(c, x0, y0, x1, y1, seed, colour=WHITE, count=30):
    state = seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = x0 + state % (x1 - x0)
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = y0 + state % (y1 - y0)
        c.put(x, y, colour)


def sea(c, y0, y1, deep=NIGHT, light=SEA, foam=FOAM):
    c.gradient(0, y0, c.w - 1, y1, light, deep)
    for y in range(y0 + 4, y1, 7):
        for x in range((y * 13) % 24, c.w, 24):
            c.line(x, y, x + 8, y, foam)


def house(c, x, y, w, h, wall, roof, window=GOLD):
    c.rect(x, y, x + w - 1, y + h - 1, wall)
    c.box(x, y, x + w - 1, y + h - 1, BLACK)
    c.polygon([(x - 3, y), (x + w // 2, y - h // 3), (x + w + 2, y)], roof)
    for wx in range(x + 5, x + w - 8, 12):
        c.rect(wx, y + 6, wx + 5, y + 12, window)
        c.box(wx, y + 6, wx + 5, y + 12, BLACK)


def clock_face(c, cx, cy, r, hour_angle=4, minute=10, ring=GOLD):
    c.ellipse(cx, cy, r, r, BLACK)
    c.ellipse(cx, cy, r - 2, r - 2, ring)
    c.ellipse(cx, cy, r - 4, r - 4, WHITE)
    import math
    for k in range(12):
        a = math.pi * 2 * k / 12
        c.put(int(cx + (r - 6) * math.sin(a)), int(cy - (r - 6) * math.cos(a)), BLACK)
    ha = math.pi * 2 * (hour_angle + minute / 60) / 12
    ma = math.pi * 2 * minute / 60
    c.line(cx, cy, int(cx + (r - 10) * math.sin(ha)), int(cy - (r - 10) * math.cos(ha)), BLACK, 2)
    c.line(cx, cy, int(cx + (r - 6) * math.sin(ma)), int(cy - (r - 6) * math.cos(ma)), RED)


def tower(c, x, y, w, h, stone=STONE, roof=RED, clock=True):
    c.rect(x, y, x + w - 1, y + h - 1, stone)
    c.box(x, y, x + w - 1, y + h - 1, BLACK)
    for by in range(y + 8, y + h, 8):
        c.line(x, by, x + w - 1, by, SLATE)
    c.polygon([(x - 4, y), (x + w // 2, y - 20), (x + w + 3, y)], roof)
    c.line(x - 4, y, x + w // 2, y - 20, BLACK)
    c.line(x + w // 2, y - 20, x + w + 3, y, BLACK)
    if clock:
        clock_face(c, x + w // 2, y + 16, min(w // 2 - 2, 13))


def figure(c, x, y, coat, hat=None, skin=SKIN, scale=1):
    """A standing person seen from afar, feet at (x, y)."""
    s = scale
    c.polygon([(x - 5 * s, y), (x + 5 * s, y), (x + 3 * s, y - 14 * s), (x - 3 * s, y - 14 * s)],
              coat)
    c.ellipse(x, y - 18 * s, 3 * s, 4 * s, skin)
    if hat is not None:
        c.rect(x - 4 * s, y - 23 * s, x + 4 * s, y - 21 * s, hat)


def boat(c, x, y, w, hull=RED, sail=WHITE):
    c.polygon([(x, y), (x + w, y), (x + w - 6, y + 7), (x + 6, y + 7)], hull)
    c.line(x, y, x + w, y, BLACK)
    c.line(x + w // 2, y, x + w // 2, y - w // 2, BROWN)
    c.polygon([(x + w // 2 + 1, y - w // 2), (x + w // 2 + 1, y - 2), (x + w - 2, y - 2)], sail)


def lighthouse(c, x, y, h, lit=False):
    c.polygon([(x - 8, y), (x + 8, y), (x + 5, y - h), (x - 5, y - h)], WHITE)
    for band in range(y - h + 8, y, 16):
        c.rect(x - 8, band, x + 8, band + 5, RED)
    c.rect(x - 6, y - h - 8, x + 6, y - h, GOLD if lit else SLATE)
    c.box(x - 6, y - h - 8, x + 6, y - h, BLACK)
    c.polygon([(x - 8, y - h - 8), (x, y - h - 15), (x + 8, y - h - 8)], BLACK)


def panel(w, h, paper=WHITE):
    p = Canvas(w, h, paper)
    return p


def finish_panel(p):
    p.border(BLACK, 2)
    return p


# ---- people ---------------------------------------------------------------------------

def portrait(backdrop, skin, hair, coat, style, extra=None):
    """A 72 x 40 head and shoulders in a frame, for the left of the text window."""
    c = Canvas(72, 40, backdrop)
    c.gradient(2, 2, 69, 37, backdrop, BLACK if backdrop != BLACK else NIGHT)
    c.polygon([(12, 40), (60, 40), (54, 30), (18, 30)], coat)
    c.rect(32, 26, 40, 31, skin)
    c.ellipse(36, 17, 11, 12, skin)
    if style == 'bun':
        c.ellipse(36, 8, 12, 6, hair)
        c.ellipse(36, 2, 5, 4, hair)
    elif style == 'cap':
        c.ellipse(36, 8, 12, 5, hair)
        c.rect(24, 7, 52, 9, BLACK)
        c.rect(44, 8, 54, 9, hair)
    elif style == 'bald':
        c.rect(24, 12, 26, 20, hair)
        c.rect(46, 12, 48, 20, hair)
    elif style == 'top-hat':
        c.rect(26, 0, 46, 7, BLACK)
        c.rect(22, 7, 50, 8, BLACK)
    elif style == 'kepi':
        c.rect(25, 2, 47, 8, NIGHT)
        c.rect(23, 8, 51, 9, BLACK)
        c.rect(34, 3, 38, 6, GOLD)
    else:
        c.ellipse(36, 9, 12, 6, hair)
        c.rect(24, 9, 27, 26, hair)
        c.rect(45, 9, 48, 26, hair)
    # Eyes, nose, mouth.
    c.rect(31, 15, 32, 17, BLACK)
    c.rect(40, 15, 41, 17, BLACK)
    c.line(36, 18, 35, 21, BROWN)
    c.line(33, 24, 39, 24, RED)
    if extra == 'beard':
        c.polygon([(26, 20), (46, 20), (42, 30), (30, 30)], hair)
        c.line(33, 24, 39, 24, BLACK)
    elif extra == 'moustache':
        c.rect(31, 22, 41, 23, hair)
    elif extra == 'glasses':
        c.box(29, 14, 34, 18, BLACK)
        c.box(38, 14, 43, 18, BLACK)
    c.box(0, 0, 71, 39, BLACK, 2)
    return c


PEOPLE = {
    'marguerite': dict(backdrop=ROSE, skin=SKIN, hair=BROWN, coat=RED, style='bun'),
    'pepin': dict(backdrop=SKY, skin=SKIN, hair=NIGHT, coat=SEA, style='cap'),
    'gaspard': dict(backdrop=SLATE, skin=SKIN, hair=STONE, coat=BROWN, style='bald',
                    extra='moustache'),
    'ines': dict(backdrop=FOAM, skin=SAND, hair=BLACK, coat=PLUM, style='long'),
    'brisac': dict(backdrop=GOLD, skin=ROSE, hair=BLACK, coat=BLACK, style='top-hat',
                   extra='moustache'),
    'lefevre': dict(backdrop=STONE, skin=SKIN, hair=BROWN, coat=NIGHT, style='kepi',
                    extra='glasses'),
    'tomas': dict(backdrop=SEA, skin=SAND, hair=WHITE, coat=BROWN, style='bald', extra='beard'),
}


def board(lines, paper):
    """A sign or a plaque seen close: its lines of lettering, centred, the first one red."""
    def draw(c):
        c.rect(4, 4, 67, 35, paper)
        c.box(4, 4, 67, 35, BLACK)
        for k, line in enumerate(lines):
            c.text(36 - text_width(line) // 2, 8 + 9 * k, line, RED if k == 0 else BLACK)
    return object_picture(draw)


def object_picture(draw):
    c = Canvas(72, 40, WHITE)
    draw(c)
    c.box(0, 0, 71, 39, BLACK, 2)
    return c


# ---- the screens of every episode ------------------------------------------------------

def corner(episode, title):
    """The text window's frame: the person buttons on the left, the choice buttons in row 24."""
    c = Canvas(320, 56, BLACK)
    c.box(8, 0, 79, 39, SLATE)
    c.text(40 - text_width('?', 2) // 2, 13, '?', SLATE, 2)
    # Person buttons under the portrait, rows 23 and 24, columns 1-4 and 5-8.
    for x0, arrow in ((8, '<'), (40, '>')):
        c.rect(x0 + 1, 41, x0 + 30, 55, NIGHT)
        c.box(x0 + 1, 41, x0 + 30, 55, SKY)
        draw_arrow(c, x0 + 15, 48, arrow, WHITE)
    # Choice buttons in row 24 under columns 26-29, 30-33 and 34-38.
    for x0, x1, label in ((208, 239, '<'), (240, 271, '>'), (272, 311, 'OK')):
        c.rect(x0 + 1, 48, x1 - 1, 55, PINE if label == 'OK' else NIGHT)
        if label == 'OK':
            c.text((x0 + x1) // 2 - 5, 48, 'OK', WHITE)
        else:
            draw_arrow(c, (x0 + x1) // 2, 51, label, WHITE)
    c.text(88, 48, title, SLATE)
    return c


def draw_arrow(c, cx, cy, direction, colour):
    if direction == '<':
        c.polygon([(cx + 4, cy - 4), (cx + 4, cy + 4), (cx - 4, cy)], colour)
    else:
        c.polygon([(cx - 4, cy - 4), (cx - 4, cy + 4), (cx + 4, cy)], colour)


def sign(c, x, y, text, paper=GOLD):
    """A hanging board that marks where the people are."""
    w = text_width(text) + 8
    c.rect(x, y, x + w, y + 11, paper)
    c.box(x, y, x + w, y + 11, BLACK)
    c.text(x + 4, y + 3, text, BLACK)


def episode0():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 90, PLUM, ROSE)
    stars(bg, 0, 0, 320, 30, 7)
    sea(bg, 96, 143)
    tower(bg, 24, 30, 40, 66)
    house(bg, 88, 60, 48, 36, SAND, RED)
    house(bg, 144, 54, 40, 42, STONE, BROWN)
    # The cafe with its striped awning and its customers: where Odile meets people.
    bg.rect(216, 56, 311, 96, WHITE)
    bg.box(216, 56, 311, 96, BLACK)
    for x in range(216, 312, 8):
        bg.rect(x, 52, x + 3, 60, RED)
    bg.line(216, 60, 311, 60, BLACK)
    figure(bg, 240, 94, RED)
    figure(bg, 272, 94, SEA, NIGHT)
    sign(bg, 232, 40, 'CAFE')
    save(0, 'board', board(['CAFE', 'MARGUERITE', 'OPEN LATE'], GOLD))
    boat(bg, 120, 104, 40)
    bg.caption(8, 8, 'PORT LUNE, EVENING')
    finish_panel(bg)
    save(0, 'bg', bg)
    save(0, 'corner', corner(0, 'EPISODE 0'))

    p = panel(128, 88, ROSE)
    p.gradient(2, 2, 125, 60, ROSE, GOLD)
    p.rect(2, 60, 125, 85, BROWN)
    p.ellipse(40, 70, 20, 6, WHITE)
    p.rect(36, 58, 46, 68, WHITE)
    figure(p, 92, 84, RED, scale=2)
    p.balloon(6, 6, 86, 38, ['STOPPED AT', 'TEN PAST 4!'], tail=(90, 44))
    save(0, 'p-cafe', finish_panel(p))

    p = panel(128, 88, NIGHT)
    sea(p, 50, 85)
    boat(p, 30, 52, 56)
    figure(p, 58, 52, SEA, NIGHT)
    p.balloon(40, 4, 124, 34, ['A LIGHT', 'AT MIDNIGHT!'], tail=(60, 36))
    save(0, 'p-boat', finish_panel(p))

    save(0, 'clock', object_picture(lambda c: (c.rect(2, 2, 69, 37, STONE),
                                               clock_face(c, 36, 20, 17))))


def episode1():
    bg = Canvas(320, 144, NIGHT)
    bg.gradient(0, 0, 319, 143, SLATE, NIGHT)
    # The spiral stairs inside the tower, lit by one lamp.
    for k in range(9):
        y = 128 - k * 12
        x = 40 + (k % 2) * 96
        bg.rect(x, y, x + 120, y + 6, STONE)
        bg.box(x, y, x + 120, y + 6, BLACK)
    bg.rect(248, 24, 303, 120, BROWN)
    bg.box(248, 24, 303, 120, BLACK, 2)
    bg.ellipse(294, 74, 3, 3, GOLD)
    bg.text(256, 32, 'KEEPER', GOLD)
    figure(bg, 64, 122, BROWN, STONE)
    figure(bg, 88, 122, SEA, NIGHT)
    sign(bg, 40, 88, 'STAIRS')
    save(1, 'board', board(['STAIRS', 'TO THE', 'CLOCK ROOM'], GOLD))
    bg.ellipse(184, 20, 6, 6, GOLD)
    bg.caption(8, 8, 'THE TOWER, MIDNIGHT')
    finish_panel(bg)
    save(1, 'bg', bg)
    save(1, 'corner', corner(1, 'EPISODE 1'))

    # Drawn over the door itself, so that the pinned note lies where the note zone is.
    p = panel(128, 88, BROWN)
    p.rect(16, 10, 111, 85, BROWN)
    p.box(16, 10, 111, 85, BLACK, 2)
    p.rect(96, 50, 102, 56, GOLD)
    p.rect(72, 20, 103, 40, WHITE)
    p.box(72, 20, 103, 40, BLACK)
    p.text(77, 27, 'NOTE', BLACK)
    p.balloon(4, 52, 72, 84, ['LOCKED.'], tail=(24, 50))
    save(1, 'p-door', finish_panel(p))

    save(1, 'note', object_picture(lambda c: (c.rect(6, 4, 65, 35, WHITE),
                                              c.text(8, 8, '¿DONDE', BLACK),
                                              c.text(8, 18, 'ESTA EL', BLACK),
                                              c.text(8, 28, 'MAR?', RED))))


def episode2():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 70, SKY, GOLD)
    sea(bg, 110, 143, NIGHT, SEA)
    for k, colour in enumerate((RED, SEA, PINE, PLUM)):
        x = 16 + k * 76
        bg.rect(x, 60, x + 64, 104, WHITE)
        bg.polygon([(x - 4, 60), (x + 32, 40), (x + 68, 60)], colour)
        bg.box(x, 60, x + 64, 104, BLACK)
        bg.rect(x + 8, 84, x + 56, 92, SLATE)
        for fx in range(x + 10, x + 54, 8):
            bg.ellipse(fx, 88, 3, 2, FOAM)
    figure(bg, 60, 104, PLUM)
    figure(bg, 128, 104, BLACK, BLACK)
    sign(bg, 40, 24, 'THE MARKET')
    save(2, 'board', board(['THE MARKET', 'FISH AT', 'DAWN ONLY'], GOLD))
    bg.caption(8, 8, 'FISH MARKET, DAWN')
    finish_panel(bg)
    save(2, 'bg', bg)
    save(2, 'corner', corner(2, 'EPISODE 2'))

    p = panel(128, 88, GOLD)
    p.rect(2, 50, 125, 85, SLATE)
    for fx in range(10, 120, 12):
        p.ellipse(fx, 64, 5, 3, FOAM)
        p.ellipse(fx + 6, 74, 5, 3, SKY)
    p.balloon(6, 4, 120, 40, ['SARDINES!', 'FRESH GOSSIP!'], tail=(30, 50))
    save(2, 'p-stall', finish_panel(p))

    p = panel(128, 88, STONE)
    p.gradient(2, 2, 125, 85, STONE, SLATE)
    figure(p, 40, 84, BLACK, BLACK, ROSE, 3)
    p.balloon(60, 6, 124, 44, ['PROGRESS!'], tail=(52, 30))
    save(2, 'p-mayor', finish_panel(p))

    p = panel(128, 88, WHITE)
    p.rect(8, 8, 119, 79, SAND)
    p.box(8, 8, 119, 79, BROWN, 2)
    p.polygon([(20, 60), (60, 20), (100, 50), (70, 70)], SEA)
    p.text(30, 36, 'LA MAR', NIGHT)
    p.text(14, 66, 'UNDER THE DESK', RED)
    save(2, 'p-riddle', finish_panel(p))


def episode3():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 80, PLUM, RED)
    bg.rect(0, 80, 319, 143, SLATE)
    bg.rect(96, 24, 287, 120, STONE)
    bg.box(96, 24, 287, 120, BLACK, 2)
    bg.polygon([(88, 24), (192, 4), (295, 24)], BROWN)
    for wx in range(112, 280, 32):
        bg.rect(wx, 40, wx + 16, 60, GOLD)
        bg.box(wx, 40, wx + 16, 60, BLACK)
    bg.rect(176, 80, 207, 120, BROWN)
    bg.box(176, 80, 207, 120, BLACK)
    bg.text(152, 68, 'DOUANE', BLACK)
    save(3, 'plaque', board(['DOUANE', 'PORT LUNE', 'PASS ONLY!'], WHITE))
    figure(bg, 160, 120, NIGHT, NIGHT)
    figure(bg, 40, 128, PLUM)
    sign(bg, 16, 88, 'QUAY')
    save(3, 'board', board(['QUAY', 'CUSTOMS', 'THIS WAY'], GOLD))
    bg.caption(8, 8, 'THE CUSTOMS HOUSE, DUSK')
    finish_panel(bg)
    save(3, 'bg', bg)
    save(3, 'corner', corner(3, 'EPISODE 3'))

    p = panel(128, 88, STONE)
    for x in range(10, 120, 10):
        p.rect(x, 8, x + 3, 85, BLACK)
    p.rect(2, 40, 125, 44, BLACK)
    p.balloon(20, 50, 108, 82, ['NO PASS,', 'NO ENTRY!'], tail=(64, 40), paper=GOLD)
    save(3, 'p-gate', finish_panel(p))

    p = panel(128, 88, BROWN)
    p.rect(10, 50, 117, 70, SAND)
    p.box(10, 50, 117, 70, BLACK)
    p.rect(52, 56, 76, 62, GOLD)
    p.ellipse(88, 36, 10, 6, GOLD)
    p.rect(96, 35, 116, 37, GOLD)
    p.balloon(4, 4, 80, 34, ['A KEY!'], tail=(86, 30))
    save(3, 'p-drawer', finish_panel(p))

    # What the drawer holds, seen close where a portrait goes: its narration has no speaker.
    def drawer_near(c):
        c.rect(0, 0, 71, 39, BROWN)
        c.rect(8, 6, 39, 33, SAND)
        c.box(8, 6, 39, 33, BLACK)
        for y in (12, 18, 24):
            c.rect(12, y, 35, y, BLACK)
        c.ellipse(50, 20, 6, 4, GOLD)
        c.rect(56, 19, 62, 21, GOLD)
    save(3, 'drawer-near', object_picture(drawer_near))


def episode4():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 96, NIGHT, PLUM)
    stars(bg, 0, 0, 320, 60, 11, count=60)
    sea(bg, 96, 143)
    bg.polygon([(200, 120), (232, 70), (280, 64), (316, 120)], SLATE)
    lighthouse(bg, 258, 68, 44)
    bg.caption(8, 8, 'LIGHTHOUSE ROCK')
    boat(bg, 40, 110, 44)
    figure(bg, 62, 110, SEA, NIGHT)
    sign(bg, 24, 84, 'THE BOAT')
    save(4, 'board', board(['THE BOAT', 'PEPIN', 'PORT LUNE'], GOLD))
    finish_panel(bg)
    save(4, 'bg', bg)
    save(4, 'corner', corner(4, 'EPISODE 4'))

    # The landing: three frames, the boat nearer the rock each time.
    for k in range(3):
        p = panel(64, 56, NIGHT)
        sea(p, 24, 53)
        p.polygon([(40, 53), (52, 16), (63, 14), (63, 53)], SLATE)
        boat(p, 2 + 12 * k, 30 + 4 * k, 24)
        save(4, 'landing%d' % (k + 1), finish_panel(p))

    p = panel(128, 88, GOLD)
    p.gradient(2, 2, 125, 85, GOLD, BROWN)
    figure(p, 64, 84, BROWN, None, SAND, 3)
    p.balloon(4, 4, 92, 30, ['DIOS MIO!'], tail=(60, 32))
    save(4, 'p-tomas', finish_panel(p))

    p = panel(128, 88, SKY)
    sea(p, 40, 85)
    for k in range(3):
        boat(p, 10 + 38 * k, 44, 28, PINE)
    p.line(2, 30, 125, 30, RED, 2)
    p.text(24, 12, 'NO CLOCK', BLACK)
    p.text(28, 20, 'NO SHIPS', BLACK)
    save(4, 'p-fleet', finish_panel(p))


def episode5():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 143, SLATE, NIGHT)
    for x in range(8, 320, 40):
        bg.rect(x, 16, x + 24, 80, NIGHT)
        bg.box(x, 16, x + 24, 80, STONE)
        stars(bg, x + 2, 18, x + 22, 78, x, WHITE, 6)
    bg.rect(0, 112, 319, 143, BROWN)
    figure(bg, 40, 120, BROWN, None, SAND, 1)
    sign(bg, 16, 88, 'TOMAS')
    save(5, 'board', board(['TOMAS', 'KEEPER OF', 'THE CLOCK'], GOLD))
    bg.caption(8, 2, 'THE LAMP ROOM')
    finish_panel(bg)
    save(5, 'bg', bg)
    save(5, 'corner', corner(5, 'EPISODE 5'))

    p = panel(96, 88, SLATE)
    p.rect(32, 60, 63, 85, BROWN)
    p.ellipse(48, 40, 22, 22, BLACK)
    p.ellipse(48, 40, 20, 20, STONE)
    p.ellipse(48, 40, 12, 14, SLATE)
    save(5, 'lamp-dark', finish_panel(p))

    # The light as two pictures drawn over the dark lamp, and a beam out over the sea.
    p = panel(48, 40, GOLD)
    p.ellipse(24, 20, 20, 18, WHITE)
    p.ellipse(24, 20, 12, 10, GOLD)
    save(5, 'lamp-flame', p)
    p = panel(96, 56, NIGHT)
    for k in range(7):
        p.line(0, 28, 95, 4 + k * 8, GOLD, 2)
    p.text(12, 44, 'VOILA!', WHITE)
    save(5, 'lamp-beam', finish_panel(p))


def episode6():
    bg = Canvas(320, 144)
    bg.gradient(0, 0, 319, 80, NIGHT, ROSE)
    bg.rect(0, 96, 319, 143, SAND)
    tower(bg, 136, 36, 48, 60)
    house(bg, 24, 56, 56, 40, STONE, RED)
    house(bg, 232, 56, 64, 40, WHITE, BROWN)
    bg.rect(240, 70, 288, 90, WHITE)
    bg.box(240, 70, 288, 90, BLACK)
    bg.text(244, 76, 'NOTICE', RED)
    for k, coat in enumerate((RED, SEA, PLUM, BROWN, PINE, NIGHT)):
        figure(bg, 40 + 16 * k, 126, coat, BLACK if k % 2 else None)
    sign(bg, 40, 100, 'THE SQUARE')
    bg.caption(8, 8, 'TEN PAST FOUR')
    finish_panel(bg)
    save(6, 'bg', bg)
    save(6, 'corner', corner(6, 'EPISODE 6'))

    p = panel(128, 88, STONE)
    figure(p, 40, 84, BLACK, BLACK, ROSE, 3)
    p.balloon(56, 4, 124, 44, ['LIES!', '...MINE.'], tail=(50, 30))
    save(6, 'p-brisac', finish_panel(p))

    # The end: the clock runs again at sunrise.
    end = Canvas(320, 144)
    end.gradient(0, 0, 319, 100, SKY, GOLD)
    end.ellipse(250, 100, 30, 30, GOLD)
    sea(end, 100, 143, NIGHT, SEA)
    tower(end, 40, 40, 56, 60, clock=False)
    clock_face(end, 68, 58, 20, hour_angle=6, minute=0)
    for k in range(3):
        boat(end, 150 + 44 * k, 112, 32, PINE)
    end.rect(120, 12, 279, 91, WHITE)
    end.box(120, 12, 279, 91, BLACK, 2)
    end.text(200 - text_width('THE END', 3) // 2, 20, 'THE END', BLACK, 3)
    end.text(200 - text_width('THE TIDE CLOCK RUNS') // 2, 50, 'THE TIDE CLOCK RUNS', NIGHT)
    end.text(200 - text_width('ONCE MORE.') // 2, 60, 'ONCE MORE.', NIGHT)
    end.text(200 - text_width('PRESS ESC') // 2, 78, 'PRESS ESC', RED)
    finish_panel(end)
    save(6, 'the-end', end)


def title():
    t = Canvas(320, 200)
    t.gradient(0, 0, 319, 130, NIGHT, PLUM)
    stars(t, 0, 0, 320, 90, 3, count=80)
    sea(t, 130, 199)
    tower(t, 136, 70, 48, 62)
    lighthouse(t, 276, 140, 40, lit=True)
    for k in range(9):
        t.line(276, 88, 319, 70 + 6 * k, GOLD)
    boat(t, 40, 160, 48)
    # Lettering on black bands, so that it reads in two colours too.
    t.rect(56, 6, 263, 63, BLACK)
    t.box(56, 6, 263, 63, GOLD)
    t.text(160 - text_width('THE TIDE CLOCK', 2) // 2, 12, 'THE TIDE CLOCK', GOLD, 2)
    t.text(160 - text_width('OF PORT LUNE', 2) // 2, 32, 'OF PORT LUNE', GOLD, 2)
    t.text(160 - text_width('A STORY IN SEVEN EPISODES') // 2, 52, 'A STORY IN SEVEN EPISODES',
           WHITE)
    t.rect(112, 182, 207, 195, BLACK)
    t.text(160 - text_width('PRESS SPACE') // 2, 186, 'PRESS SPACE', WHITE)
    t.border(GOLD, 2)
    save(None, 'title', t)


def portraits():
    cast = {0: ['marguerite', 'pepin'], 1: ['gaspard', 'pepin'], 2: ['ines', 'brisac'],
            3: ['lefevre', 'ines'], 4: ['pepin', 'tomas'], 5: ['tomas', 'pepin'],
            6: ['marguerite', 'brisac', 'tomas']}
    for episode, names in cast.items():
        for name in names:
            save(episode, name, portrait(**PEOPLE[name]))


if __name__ == '__main__':
    title()
    episode0()
    episode1()
    episode2()
    episode3()
    episode4()
    episode5()
    episode6()
    portraits()
