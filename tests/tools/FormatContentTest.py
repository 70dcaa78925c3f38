"""Tests of tools/format-content: the layout it writes, its errors and its command line."""

import importlib.machinery
import importlib.util
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "format-content"
loader = importlib.machinery.SourceFileLoader("format_content", str(TOOL))
module_info = importlib.util.spec_from_loader("format_content", loader)
fc = importlib.util.module_from_spec(module_info)
loader.exec_module(fc)

MESSY = """// Header comment.
/* A block
   over two lines. */
{"kind":"scene", // what it is
  "text": "a [bracket], a {brace}, // not a comment, /* nor this */ \\"quoted\\"",

  // The objects.
  "objects": [ { "name": "A", "position": [ 1,
      2.50, -3e2 ], "components": [{"type":"Light","fields":{}}] },
    { "name": "B", /* inline */ "rotation": [0, 90, 0],
      "children": [] },
    [[1, 2], [3, 4]]
    // The last object is above.
  ],
  "empty": {}, "list": ["Hud/Progress/Wave1", "Hud/Progress/Wave2", "Hud/Progress/Wave3", "Hud/Progress/Wave4", "Hud/Progress/Wave5"]
}
// Trailer.
"""

LAID_OUT = """// Header comment.
/* A block
   over two lines. */
{
  "kind": "scene", // what it is
  "text": "a [bracket], a {brace}, // not a comment, /* nor this */ \\"quoted\\"",

  // The objects.
  "objects": [
    { "name": "A", "position": [1, 2.50, -3e2], "components": [{ "type": "Light", "fields": {} }] },
    {
      "name": "B", /* inline */
      "rotation": [0, 90, 0],
      "children": []
    },
    [[1, 2], [3, 4]]
    // The last object is above.
  ],
  "empty": {},
  "list": [
    "Hud/Progress/Wave1", "Hud/Progress/Wave2", "Hud/Progress/Wave3", "Hud/Progress/Wave4",
    "Hud/Progress/Wave5"
  ]
}
// Trailer.
"""


class Layout(unittest.TestCase):
    def test_writes_the_layout_keeping_comments_and_is_idempotent(self):
        self.assertEqual(fc.format_text(MESSY), LAID_OUT)
        self.assertEqual(fc.format_text(LAID_OUT), LAID_OUT)

    def test_a_value_stays_on_one_line_up_to_the_width(self):
        for width, expected_lines in ((fc.WIDTH, 3), (fc.WIDTH + 1, 5)):
            # "  "key": [1, 2, 3]" padded to the width by the key's length.
            key = "k" * (width - len('  "": [1, 2, 3]'))
            text = '{"%s": [1, 2, 3]}' % key
            self.assertEqual(fc.format_text(text).count("\n"), expected_lines, width)

    def test_the_root_opens_out_and_a_bare_value_stays(self):
        self.assertEqual(fc.format_text('{"a":1}'), '{\n  "a": 1\n}\n')
        self.assertEqual(fc.format_text("{}"), "{}\n")
        self.assertEqual(fc.format_text(" [ ] "), "[]\n")
        self.assertEqual(fc.format_text("3"), "3\n")


class Errors(unittest.TestCase):
    def test_bad_text_is_refused_with_its_line_and_column(self):
        cases = [
            ('{"a": "open\n}', "line 1, column 7: unterminated text"),
            ('{"a": 1 /* never closed', "line 1, column 9: unterminated /* comment"),
            ('{"a": [1, 2,]}', "line 1, column 13: expected a value, got ']'"),
            ('{"a": 1, // note\n}', "line 2, column 1: expected a value, got '}'"),
            ('{"a": 1 "b": 2}', "line 1, column 9: expected ',' or '}', got '\"b\"'"),
            ('{"a": 1}\n{}', "line 2, column 1: expected the end of the file, got '{'"),
            ('{a: 1}', "line 1, column 2: unexpected word 'a'"),
            ('{"a": 01}', "line 1, column 7: malformed number '01'"),
            ('{"a": 1.}', "line 1, column 7: malformed number '1.'"),
            ('{"a" 1}', "line 1, column 6: expected ':' after the key, got '1'"),
            ('{"a": #}', "line 1, column 7: unexpected character '#'"),
            ("[" * (fc.MAX_DEPTH + 1), "values nest deeper than"),
        ]
        for text, message in cases:
            with self.assertRaises(fc.FormatError, msg=text) as caught:
                fc.format_text(text)
            self.assertIn(message, str(caught.exception), text)


class CommandLine(unittest.TestCase):
    def run_tool(self, *arguments):
        return subprocess.run([sys.executable, str(TOOL), *arguments], capture_output=True, text=True)

    def test_check_lists_files_out_of_the_layout_and_rewriting_fixes_them(self):
        with tempfile.TemporaryDirectory() as folder:
            good, bad, broken = Path(folder, "Good.json"), Path(folder, "Bad.json"), Path(folder, "Broken.json")
            good.write_text(LAID_OUT)
            bad.write_text(MESSY)
            checked = self.run_tool("--check", str(good), str(bad))
            self.assertEqual(checked.returncode, 1)
            self.assertEqual(checked.stdout.splitlines(), [f"{bad}: not in the content layout (tools/format-content rewrites it)"])
            self.assertEqual(bad.read_text(), MESSY, "--check changes nothing")

            self.assertEqual(self.run_tool(str(good), str(bad)).returncode, 0)
            self.assertEqual(bad.read_text(), LAID_OUT)
            self.assertEqual(self.run_tool("--check", str(good), str(bad)).returncode, 0)

            broken.write_text('{"a": [1,}')
            failed = self.run_tool(str(broken), str(good))
            self.assertEqual(failed.returncode, 2)
            self.assertIn(f"{broken}: line 1, column 10: expected a value", failed.stderr)
            self.assertEqual(broken.read_text(), '{"a": [1,}')

    def test_default_files_are_the_content_and_the_test_scenes_but_not_the_broken_corpus(self):
        files = [path.relative_to(fc.ROOT).as_posix() for path in fc.default_files()]
        self.assertIn("content/levels/Level1.json", files)
        self.assertIn("tests/content/scenarios/input/RangeSweep.json", files)
        self.assertFalse([path for path in files if path.startswith("tests/content/broken")])


if __name__ == "__main__":
    unittest.main()
