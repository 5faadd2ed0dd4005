#!/usr/bin/env python3
"""Zips of stories for the page's tests: make_story_zips.py DATA_DIR OUT_DIR writes
tide.zip (the story of DATA_DIR in a folder TIDE, upper-case names as DOS kept them),
partial.zip (its folder without three of the first episode's files), no-h.zip (without the
Hercules card's file), climbs.zip (with a
name leading out of the archive), bomb.zip (with a file inflating to 20 MB) and named.zip (with
the name file a kit build writes)."""
import os
import sys
import zipfile

data, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
files = sorted(n for n in os.listdir(data)
               if os.path.isfile(os.path.join(data, n)) and not n.startswith('.'))


def story(path, skip=(), extra=()):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('README.TXT', 'A story for panelplay.\n')
        for name in files:
            if name not in skip:
                z.write(os.path.join(data, name), 'TIDE/' + name.upper())
        for name, contents in extra:
            z.writestr(zipfile.ZipInfo(name), contents, zipfile.ZIP_DEFLATED)


story(os.path.join(out, 'tide.zip'))
story(os.path.join(out, 'partial.zip'), skip=('garde0.bin', 'str0.dat', 'E'))
story(os.path.join(out, 'no-h.zip'), skip=('H',))
story(os.path.join(out, 'climbs.zip'), extra=(('../x', b'out'),))
story(os.path.join(out, 'bomb.zip'), extra=(('TIDE/BOMB.DAT', bytes(20 << 20)),))
story(os.path.join(out, 'named.zip'), extra=(('TIDE/NAME.TXT', "Anna's Lamp \u00e9\n".encode()),))
