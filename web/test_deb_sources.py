#!/usr/bin/env python3
"""deb_sources.py on small apt folders of both formats."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import deb_sources  # noqa: E402

ONE_LINE = """\
# the release
deb file:/srv/mirror/debian bookworm main contrib
deb [signed-by=/usr/share/keyrings/k.gpg arch=amd64] file:/srv/mirror/debian bookworm-updates main # newer
deb-src file:/srv/mirror/debian bookworm main
#deb file:/srv/old/debian bookworm main
"""

DEB822 = """\
Types: deb
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

# a second stanza, switched off
Types: deb
URIs: file:/srv/off/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb deb-src
URIs: file:/srv/security/debian-security
Suites: bookworm-security
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBF
 -----END PGP PUBLIC KEY BLOCK-----
"""


class Entries(unittest.TestCase):
    def test_one_line_deb_entries_become_deb_src_with_their_options(self):
        self.assertEqual(deb_sources.one_line_entries(ONE_LINE), [
            'deb-src file:/srv/mirror/debian bookworm main contrib',
            'deb-src [signed-by=/usr/share/keyrings/k.gpg arch=amd64] file:/srv/mirror/debian bookworm-updates main',
        ])

    def test_deb822_enabled_stanzas_become_deb_src_with_every_field(self):
        out = deb_sources.deb822_entries(DEB822)
        self.assertEqual(len(out), 2, out)
        self.assertEqual(out[0].splitlines(), [
            'Types: deb-src', 'URIs: file:/srv/mirror/debian', 'Suites: bookworm bookworm-updates',
            'Components: main', 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'])
        # An inline key keeps its continuation lines, so apt still reads it.
        self.assertTrue(out[1].startswith('Types: deb-src\nURIs: file:/srv/security/debian-security'))
        self.assertIn('Signed-By: \n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBF\n', out[1])
        self.assertNotIn('/srv/off/', '\n'.join(out))


class Folder(unittest.TestCase):
    def run_tool(self, etc, out):
        return subprocess.run([sys.executable, str(HERE / 'deb_sources.py'), str(etc), str(out)],
                              capture_output=True, text=True)

    def test_a_machine_folder_of_both_formats(self):
        with tempfile.TemporaryDirectory() as tmp:
            etc, out = pathlib.Path(tmp, 'etc'), pathlib.Path(tmp, 'out')
            (etc / 'sources.list.d').mkdir(parents=True)
            (etc / 'sources.list').write_text(ONE_LINE)
            (etc / 'sources.list.d' / 'debian.sources').write_text(DEB822)
            (etc / 'sources.list.d' / 'extra.list').write_text('deb file:/srv/extra/x stable main\n')
            # Files apt itself leaves out are left out.
            (etc / 'sources.list.d' / 'vendor.list.disabled').write_text('deb file:/srv/vendor/x stable main\n')
            result = self.run_tool(etc, out)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn('5 source entries', result.stdout)
            lines = (out / 'sources.list').read_text().splitlines()
            self.assertEqual(lines[-1], 'deb-src file:/srv/extra/x stable main')
            self.assertEqual(len(lines), 3)
            stanzas = (out / 'sources.list.d' / 'machine.sources').read_text()
            self.assertEqual(stanzas.count('Types: deb-src'), 2)
            self.assertNotIn('/srv/vendor/', stanzas + '\n'.join(lines))

    def test_no_entries_is_an_error(self):
        with tempfile.TemporaryDirectory() as tmp:
            etc = pathlib.Path(tmp, 'etc')
            etc.mkdir()
            (etc / 'sources.list').write_text('# nothing here\n')
            result = self.run_tool(etc, pathlib.Path(tmp, 'out'))
            self.assertEqual(result.returncode, 1)
            self.assertIn('no package sources', result.stderr)


if __name__ == '__main__':
    unittest.main()
