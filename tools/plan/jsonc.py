"""JSON with // and /* */ comments, as the game's scene, prefab and overlay files are written,
read by the standard library's parser with each object key's line and column kept for
messages. The comments are blanked in place (line breaks kept), so every position the parser
reports is a position in the file as written; nothing here parses JSON itself.
May touch: nothing (the text is given)."""

import json
import math
import json.decoder
import json.scanner

from .errors import PlanError


def blank_comments(text):
    """The text with every comment turned into blanks of the same length, line breaks kept,
    strings left alone. Returns (text, position of a /* left open or None)."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        ch = text[i]
        if ch == '"':
            i += 1
            while i < n and text[i] != '"' and text[i] != "\n":
                i += 2 if text[i] == "\\" else 1
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                return "".join(out), i
            for k in range(i, end + 2):
                if out[k] != "\n":
                    out[k] = " "
            i = end + 2
        else:
            i += 1
    return "".join(out), None


def where(text, i):
    line = text.count("\n", 0, i) + 1
    return line, i - (text.rfind("\n", 0, i) + 1) + 1


class Document:
    """A parsed file: its value, and where each object key stands (key_pos[(id(dict), key)] is
    (line, column)), so that a fault found later can name its place."""

    def __init__(self, path, text):
        self.path = path
        self.key_pos = {}
        self._text, open_comment = blank_comments(text)
        if open_comment is not None:
            self.fail("a /* comment that never ends", open_comment)
        self.value = self._parse()

    def fail(self, message, i):
        line, col = where(self._text, i)
        raise PlanError(self.path, line, col, message)

    def _parse(self):
        decoder = json.JSONDecoder()
        decoder.parse_object = self._object
        decoder.parse_array = lambda s_and_end, scan_once: json.decoder.JSONArray(s_and_end, self._finite(scan_once))
        # The pure-Python scanner calls back into the decoder for every object, which is
        # where the keys' places are taken; the C scanner would not.
        decoder.scan_once = json.scanner.py_make_scanner(decoder)
        text = self._text
        start = len(text) - len(text.lstrip())
        try:
            value, end = decoder.raw_decode(text, start)
        except json.JSONDecodeError as e:
            raise PlanError(self.path, e.lineno, e.colno, _message(e)) from None
        if text[end:].strip():
            self.fail("text after the end of the JSON value", end + len(text[end:]) - len(text[end:].lstrip()))
        return value

    def _object(self, s_and_end, strict, scan_once, object_hook, object_pairs_hook, memo=None):
        starts = []

        checked = self._finite(scan_once)

        def scan_value(s, i):
            starts.append(i)
            return checked(s, i)

        pairs, end = json.decoder.JSONObject(s_and_end, strict, scan_value, None, list, memo)
        out = {}
        for (key, value), value_start in zip(pairs, starts):
            key_start = self._key_start(value_start)
            if key in out:
                self.fail(f"the key \"{key}\" appears twice", key_start)
            out[key] = value
            self.key_pos[(id(out), key)] = where(self._text, key_start)
        return out, end

    def _finite(self, scan_once):
        """scan_once refusing 1e999 (which the standard parser reads as infinity) and NaN or
        Infinity (which it accepts): every later step would crash on them or write them into a
        scene the game refuses."""
        def scan(s, i):
            value, end = scan_once(s, i)
            if isinstance(value, float) and not math.isfinite(value):
                self.fail(f"the number {s[i:end]} is not a finite number", i)
            return value, end
        return scan

    def _key_start(self, value_start):
        """The opening quote of the key whose value starts at value_start: back over the
        blanks, the colon, the blanks and the key's string."""
        t = self._text
        i = value_start - 1
        while t[i] in " \t\r\n":
            i -= 1
        i -= 1  # the colon
        while t[i] in " \t\r\n":
            i -= 1
        i -= 1  # inside the key, before its closing quote
        while i > 0:
            if t[i] == '"':
                slashes = 0
                while t[i - 1 - slashes] == "\\":
                    slashes += 1
                if slashes % 2 == 0:
                    return i
            i -= 1
        return i


def _message(e):
    """The standard parser's words, in the terms the rest of the tool's messages use."""
    words = {
        "Expecting ',' delimiter": "',' or the end of the list or object expected",
        "Expecting property name enclosed in double quotes": "an object key must be a string in double quotes",
        "Expecting ':' delimiter": "':' expected after an object key",
        "Expecting value": "a JSON value expected",
        "Unterminated string starting at": "a string that never ends",
        "Invalid control character at": "a line break or control character inside a string",
    }
    return words.get(e.msg, e.msg)


def read_jsonc(path, text):
    """Parses the text; returns the Document (value and key places) or raises PlanError."""
    return Document(path, text)


def load_jsonc(path):
    """Reads and parses a file; a file that cannot be read is a PlanError too."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise PlanError(path, 1, 1, f"cannot read the file: {e.strerror}") from None
    return read_jsonc(path, text)
