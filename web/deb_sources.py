#!/usr/bin/env python3
"""The machine's own package sources, as source-package entries.

scripts/web.sh fetches Debian's source packages through a private apt folder.
Whatever mirror the machine uses for its binary packages serves their sources
too, so the entries come from its apt configuration: every enabled "deb" entry
of sources.list and sources.list.d, in the one-line format (*.list) or the
deb822 one (*.sources), written again for "deb-src" with its options kept.

    deb_sources.py ETC_APT OUT_DIR

writes OUT_DIR/sources.list (the one-line entries) and
OUT_DIR/sources.list.d/machine.sources (the deb822 stanzas), and prints how many
entries it wrote; with none it says so and exits 1.
"""
import pathlib
import re
import sys


def one_line_entries(text):
    """The "deb-src" lines for the "deb" lines of a one-line sources file."""
    out = []
    for line in text.splitlines():
        line = line.split('#', 1)[0].strip()
        if re.match(r'deb\s', line):
            out.append('deb-src' + line[3:])
    return out


def stanzas(text):
    """The stanzas of a deb822 file: lists of (field, value) in order, a
    value's continuation lines kept (an inline key in Signed-By has them)."""
    blocks, fields = [], []
    for raw in text.splitlines():
        if raw.startswith('#'):
            continue
        if not raw.strip():
            if fields:
                blocks.append(fields)
            fields = []
        elif raw[0] in ' \t' and fields:
            name, value = fields[-1]
            fields[-1] = (name, value + '\n' + raw)
        elif ':' in raw:
            name, value = raw.split(':', 1)
            fields.append((name.strip(), value.strip()))
    if fields:
        blocks.append(fields)
    return blocks


def deb822_entries(text):
    """The stanzas of a deb822 file that name "deb" and are enabled, as
    "deb-src" stanzas (text)."""
    out = []
    for fields in stanzas(text):
        values = {name.lower(): value for name, value in fields}
        if 'deb' not in values.get('types', '').split():
            continue
        if values.get('enabled', 'yes').lower() in ('no', 'false', '0'):
            continue
        lines = []
        for name, value in fields:
            if name.lower() == 'types':
                value = 'deb-src'
            lines.append(f'{name}: {value}')
        out.append('\n'.join(lines))
    return out


def machine_entries(etc_apt):
    """The one-line and deb822 "deb-src" entries of the apt folder etc_apt,
    in apt's own order (sources.list, then sources.list.d by name)."""
    etc_apt = pathlib.Path(etc_apt)
    one_line, deb822 = [], []
    main = etc_apt / 'sources.list'
    if main.is_file():
        one_line += one_line_entries(main.read_text(errors='replace'))
    parts = etc_apt / 'sources.list.d'
    if parts.is_dir():
        for f in sorted(parts.iterdir()):
            if f.suffix == '.list':
                one_line += one_line_entries(f.read_text(errors='replace'))
            elif f.suffix == '.sources':
                deb822 += deb822_entries(f.read_text(errors='replace'))
    return one_line, deb822


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print('usage: deb_sources.py ETC_APT OUT_DIR', file=sys.stderr)
        return 2
    one_line, deb822 = machine_entries(argv[1])
    if not one_line and not deb822:
        print(f'no package sources in {argv[1]} (sources.list, sources.list.d)', file=sys.stderr)
        return 1
    out = pathlib.Path(argv[2])
    (out / 'sources.list.d').mkdir(parents=True, exist_ok=True)
    (out / 'sources.list').write_text(''.join(line + '\n' for line in one_line))
    (out / 'sources.list.d' / 'machine.sources').write_text('\n\n'.join(deb822) + ('\n' if deb822 else ''))
    print(f'{len(one_line) + len(deb822)} source entries from {argv[1]}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
