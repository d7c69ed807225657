#!/usr/bin/env python3
"""Writes the long seeds of the fuzz targets (fuzz/seeds/<target>/long_*): inputs near each
target's -max_len (scripts/fuzz.sh), so that a short run starts where the budgets for long
texts lie instead of growing its inputs there. The seeds are committed; run this again only
to change them. Each stays within its target's -max_len, which libFuzzer would cut it to."""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
MAX_LEN = 65536


def fill(unit, size):
    """`unit` repeated (its last copy cut) to `size` bytes."""
    return (unit * (size // len(unit) + 1))[:size]


def lexer_cpp():
    # Header: two bytes of options (bit 2 tracks the preprocessor, 3 updates it, 9 folds by
    # syntax, 11 folds the preprocessor; all twelve in the second seed), one restart line.
    condition_header = bytes([0x0C, 0x0A, 3])
    text = b"#define ONE 1\n#define TWO (ONE+ONE)\n#define F(x) (x+ONE)\n#define G(x, y) F(x)*F(y)\n"
    # One condition whose uses take more expansion work than a condition may.
    text += b"#if " + fill(b"TWO+", 16000) + b"ONE\nint overBudget;\n#else\nint withinBudget;\n#endif\n"
    # Uses nested far deeper than the expansion goes, and a group nested as deep as it is long.
    text += b"#if " + b"F(" * 4000 + b"ONE" + b")" * 4000 + b"\nint deepUses;\n#endif\n"
    text += b"#if " + b"G(ONE, " * 1500 + b"TWO" + b")" * 1500 + b"\nint deepArguments;\n#endif\n"
    text += b"#if " + b"(" * 8000 + b"ONE" + b")" * 8000 + b" == 1\nint deepGroups;\n#endif\n"
    room = MAX_LEN - len(condition_header) - len(text) - 32
    text += b"#if !" + fill(b"!", room) + b"ONE\nint last;\n#endif\n"
    file_header = bytes([0xFF, 0x0F, 17])
    block = (b"/// Doc comment of block %d\n#ifdef FEATURE_%d\nstatic int value%d = 0x%X;  // trailing\n"
             b"#elif defined(F) && F(%d) > TWO\nR\"tag(raw \\n %d)tag\";\n#else\n"
             b"int f%d(int a) {\n\tif (a > %d) {\n\t\treturn a / 2; /* regex? */\n\t}\n\treturn \"s\\\"q\"[0];\n}\n"
             b"#endif\n")
    body = b"#define FEATURE_3\n#define X(a, b) ((a) < (b))\n"
    n = 0
    while True:
        piece = block % ((n,) * 8)
        if len(file_header) + len(body) + len(piece) > MAX_LEN - 64:
            break
        body += piece
        n += 1
    return {
        "long_conditions_over_expansion_budget": condition_header + text,
        "long_file_with_conditions": file_header + body,
    }


def lexer_python():
    # Header: options (57: tab nanny 2, compact folds, quotes fold, strings over lines), restart.
    module_header = bytes([57, 9])
    block = (b"@decorator(%d)\nclass C%d(Base):\n    \"\"\"Doc of %d\n    over lines.\"\"\"\n"
             b"    def method(self, x=%d, *args, **kw):\n\tif x:  # tab after spaces\n"
             b"            return f\"{x!r:>{%d}} {'{' + str(self)}\" + b'\\x00' + r'\\d'\n"
             b"        value = [i for i in range(%d) if i %% 3] ; lambda y: y @ x\n"
             b"        #TODO: later\n\n")
    body = b""
    n = 0
    while True:
        piece = block % ((n,) * 6)
        if len(module_header) + len(body) + len(piece) > MAX_LEN // 2:
            break
        body += piece
        n += 1
    # Indentation deeper than fold levels count, then one long line of nested brackets.
    deep = b"".join(b" " * depth + b"x = %d\n" % depth for depth in range(0, 6000, 1000))
    room = MAX_LEN - len(module_header) - len(body) - len(deep) - 16
    long_line = b"total = (" + fill(b"f'{a[\"k\"]:{w}}' + u'\\N{DASH}' + 0x1F + 1.5e3j + ", room) + b"0)\n"
    line_header = bytes([0x24, 1])
    one_line = b"s = '''" + fill(b"still the string \\''' ", MAX_LEN - 64) + b"'''\nprint(s)\n"
    return {
        "long_module": module_header + body + deep + long_line,
        "long_string_over_one_line": line_header + one_line,
    }


def regex_hook_input(flags, range_byte, pattern, replacement, edit, subject):
    assert len(pattern) < 48 and len(replacement) < 24
    data = bytes([flags, range_byte, len(pattern)]) + pattern + bytes([len(replacement)]) + replacement + bytes([edit])
    return data + subject[:MAX_LEN - len(data)]


def regex_hook():
    # Flags: 1 case, 2 whole word, 4 delete, 8 not UTF-8, 16 in a walk, 32 the walk's time spent.
    words = fill(b"alpha beta_12 gamma\xc3\xa9 delta\r\nepsilon zeta eta\ttheta iota\n", MAX_LEN)
    # Cheap starts with no match over the whole text: the clock is read at every one of them.
    no_match = regex_hook_input(0x11, 0xF0, b"\\w+\\d{3}\\b", b"[\\0]", 77, words)
    # Invalid bytes through a long text: each run of valid text is searched on its own, and a
    # look-ahead scans from each start to the end of its line.
    broken = bytearray(words)
    for i in range(997, len(broken), 1499):
        broken[i] = 0xFF
    fragments = regex_hook_input(0x05, 0x3C, b"^\\w+(?=[^\\n]*\\r$)", b"\\U\\0\\E", 200, bytes(broken))
    return {"long_text_without_match": no_match, "long_text_in_fragments": fragments}


def regexp_holder():
    # Options (multiline), pattern length, pattern, then a subject of Python code.
    code = (b"def f%d(a, b='#', *c):\n    '''doc ' # \"\"\" '''\n    s = \"a\\\"b\" # comment\r\n"
            b"    return r'\\d' + f\"{a}\"\n\n")
    subject = b"".join(code % i for i in range(2000))
    pattern = b'^def (\\w+)\\((\\w+), (\\w+)=[^\\n]*\\n(?:(?!def ).*\\n)*?    return r'
    header = bytes([1, len(pattern)]) + pattern
    found = header + subject[:MAX_LEN - len(header) - 40] + b"\ndef last(x, y=1):\n    return r''\n"
    # No quote anywhere: every start scans to the end, so the step budget runs out.
    scan = b'\\w[^"]*"'
    scan_header = bytes([0, len(scan)]) + scan
    open_quote = scan_header + fill(b"no quote here, just words; ", MAX_LEN - len(scan_header))
    return {"long_code_found_at_end": found, "long_scan_over_step_budget": open_quote}


def coffee_rewrite():
    definition = b"f%d(a, b) { if (a) { return /* c */ a + \"}\"; } return b; } "
    line = b""
    n = 0
    while len(line) + len(definition) + 8 < MAX_LEN:
        line += definition % n
        n += 1
    body = b"main() {\n" + fill(b"  x = '{' + \"}\"; // }\n  return\n  // c\n  x;\n", MAX_LEN - 16) + b"\n}\n"
    return {"long_line_of_definitions": line, "long_body": body[:MAX_LEN]}


def search_escapes():
    text = fill(b"a\\x41\\101\\0101\\n\\t\\\\\\r\\xZZ \\0377 plain text \\", MAX_LEN - 4) + b"\\x4"
    return {"long_escapes": text}


TARGETS = {
    "lexer_cpp": lexer_cpp,
    "lexer_python": lexer_python,
    "regex_hook": regex_hook,
    "regexp_holder": regexp_holder,
    "coffee_rewrite": coffee_rewrite,
    "search_escapes": search_escapes,
}


def main():
    for target, make in TARGETS.items():
        for name, data in make().items():
            if len(data) > MAX_LEN:
                sys.exit(f"{target}/{name}: {len(data)} bytes, more than {MAX_LEN}")
            path = os.path.join(ROOT, "fuzz", "seeds", target, name)
            with open(path, "wb") as out:
                out.write(data)
            print(f"{path}: {len(data)} bytes")


if __name__ == "__main__":
    main()
