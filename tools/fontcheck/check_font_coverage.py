#!/usr/bin/env python3
"""Checks that every character of every interface text table has a glyph in the installed fonts.

Each language is checked against its script font (Arabic, Thai, CJK) followed by a Latin
fallback, the order a renderer with font fallback would use. Needs fc-query (fontconfig).
Exit code 1 lists the characters no font of the chain covers.

    tools/fontcheck/check_font_coverage.py [resources/Localization/Interface]
"""
import glob
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

NOTO = '/usr/share/fonts/truetype/noto/'
CJK = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc'
LATIN = [('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', 0)]
SCRIPT = {
    'ARABIC': [(NOTO + 'NotoSansArabic-Regular.ttf', 0)],
    'THAI': [(NOTO + 'NotoSansThai-Regular.ttf', 0)],
    'JAPANESE': [(CJK, 0)],  # face 0 of the collection is JP, 1 KR, 2 SC
    'KOREAN': [(CJK, 1)],
    'CHINESE': [(CJK, 2)],
}


def charset(path, index):
    out = subprocess.run(['fc-query', '-i', str(index), '--format=%{charset}', path],
                         capture_output=True, text=True, check=True).stdout
    chars = set()
    for part in out.split():
        lo, _, hi = part.partition('-')
        chars.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return chars


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'resources/Localization/Interface'
    cache = {}
    failed = False
    for path in sorted(glob.glob(os.path.join(folder, '*.xml'))):
        language = os.path.basename(path)[:-4]
        text = ''.join(''.join(e.itertext()) for e in ET.parse(path).getroot())
        needed = {ord(c) for c in text if c not in '\n\t'}
        chain = SCRIPT.get(language, []) + LATIN
        covered = set()
        for font in chain:
            if font not in cache:
                cache[font] = charset(*font)
            covered |= cache[font]
        missing = sorted(needed - covered)
        fonts = ' + '.join(f'{os.path.basename(p)}#{i}' if i else os.path.basename(p) for p, i in chain)
        if missing:
            failed = True
            print(f'{language}: {fonts}: missing ' + ' '.join(f'U+{c:04X}' for c in missing))
        else:
            print(f'{language}: {fonts}: ok')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
