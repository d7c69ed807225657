#!/usr/bin/env python3
"""Generates the one-message members of CScintilla from the component's Scintilla.iface.

Only the members named in the member list (tools/wrapper_members.txt: "Name number" per line,
'#' starts a comment) are generated; every listed name must be a fun/get/set feature of the
interface file with that number. Shapes follow the interface's parameter and result types,
except for the few members in EXCEPTIONS.

Outputs, written into the output folder:
  CScintillaMembers.h      declarations, included inside the class body of CScintilla
  CScintillaMembers.cpp    definitions, each one call of SendEditorMessage
  CScintillaMemberTable.h  a table of every generated member (name, message, result kind and a
                           call with neutral arguments), for tests that check the wrapper
"""

import argparse
import os
import re
import sys

FEATURE = re.compile(r'^(fun|get|set)\s+(\w+)\s+(\w+)=(\d+)\(([^)]*)\)\s*$')

# How an interface parameter type is declared and how it travels in wParam / lParam.
PARAM_KINDS = {
    # kind: (C++ type, wParam expression, lParam expression); {} is the argument's name.
    'int': ('Int32', 'static_cast<uptr_t>({})', 'static_cast<sptr_t>({})'),
    'unsigned': ('UInt32', 'static_cast<uptr_t>({})', 'static_cast<sptr_t>({})'),
    'bool': ('bool', '({} ? 1u : 0u)', '({} ? 1 : 0)'),
    'flag': ('Int32', '({} != 0 ? 1u : 0u)', '({} != 0 ? 1 : 0)'),
    'pointer': ('sptr_t', 'static_cast<uptr_t>({})', '{}'),
    'text': ('const char*', 'reinterpret_cast<uptr_t>({})', 'reinterpret_cast<sptr_t>({})'),
    'buffer': ('char*', 'reinterpret_cast<uptr_t>({})', 'reinterpret_cast<sptr_t>({})'),
    'textrange': ('Sci_TextRange*', 'reinterpret_cast<uptr_t>({})', 'reinterpret_cast<sptr_t>({})'),
    'findtext': ('Sci_TextToFind*', 'reinterpret_cast<uptr_t>({})', 'reinterpret_cast<sptr_t>({})'),
    'formatrange': ('Sci_RangeToFormat*', 'reinterpret_cast<uptr_t>({})',
                    'reinterpret_cast<sptr_t>({})'),
}

IFACE_PARAM_KINDS = {
    'int': 'int', 'position': 'int', 'colour': 'unsigned', 'keymod': 'unsigned', 'bool': 'bool',
    'string': 'text', 'cells': 'text', 'stringresult': 'buffer', 'textrange': 'textrange',
    'findtext': 'findtext', 'formatrange': 'formatrange',
}

# How a result is returned: (C++ type, expression over the component's answer r).
RESULT_KINDS = {
    'void': ('void', None),
    'int': ('Int32', 'static_cast<Int32>({})'),
    'colour': ('UInt32', 'static_cast<UInt32>({})'),
    'yesno': ('bool', '({} != 0)'),
    'raw': ('Int32', 'static_cast<Int32>({})'),
    'pointer': ('sptr_t', '{}'),
}

IFACE_RESULT_KINDS = {'void': 'void', 'int': 'int', 'position': 'int', 'colour': 'colour',
                      'bool': 'yesno'}

# Members whose shape is not what the interface file's types give.
EXCEPTIONS = {
    # Overridden by the editor implementation, which offers every keyword list to its word provider.
    'SetKeyWords': {'virtual': True},
    # Yes/no getters that the interface types as int: answered as exactly 0 or 1.
    'GetIndentationGuides': {'result': 'yesno'},
    'GetCaretSticky': {'result': 'yesno'},
    # A yes/no getter answered unchanged.
    'GetEndAtLastLine': {'result': 'raw'},
    # Takes yes/no: only the modes none and real can be chosen.
    'SetIndentationGuides': {'params': [('bool', 'show'), None]},
    # Takes an integer; any non-zero value switches blinking on.
    'SetAdditionalCaretsBlink': {'params': [('flag', 'additionalCaretsBlink'), None]},
    # The component reads a default value from lParam.
    'GetPropertyInt': {'params': [('text', 'key'), ('int', 'defaultValue')]},
    # Documents and function pointers keep their full width.
    'SetDocPointer': {'params': [None, ('pointer', 'doc')]},
    'AddRefDocument': {'params': [None, ('pointer', 'doc')]},
    'ReleaseDocument': {'params': [None, ('pointer', 'doc')]},
    'GetDocPointer': {'result': 'pointer'},
    'CreateDocument': {'result': 'pointer'},
    'GetDirectFunction': {'result': 'pointer'},
    'GetDirectPointer': {'result': 'pointer'},
}


class Member:
    def __init__(self, name, number, result, params, virtual):
        self.name = name
        self.number = number
        self.result = result      # key of RESULT_KINDS
        self.params = params      # [wParam, lParam], each None or (kind, name)
        self.virtual = virtual

    def arguments(self):
        return [p for p in self.params if p is not None]

    def signature(self, qualified):
        args = ', '.join('%s %s' % (PARAM_KINDS[k][0], n) for k, n in self.arguments())
        name = 'CScintilla::' + self.name if qualified else self.name
        return '%s %s(%s)' % (RESULT_KINDS[self.result][0], name, args)

    def send_expression(self):
        w = '0' if self.params[0] is None else PARAM_KINDS[self.params[0][0]][1].format(self.params[0][1])
        l = '0' if self.params[1] is None else PARAM_KINDS[self.params[1][0]][2].format(self.params[1][1])
        return 'SendEditorMessage(%d /* SCI_%s */, %s, %s)' % (self.number, self.name.upper(), w, l)


def fail(message):
    sys.stderr.write('gen_wrapper: %s\n' % message)
    sys.exit(1)


def read_features(path):
    features = {}
    with open(path, encoding='latin-1') as f:
        for line in f:
            m = FEATURE.match(line)
            if m:
                features.setdefault(m.group(3), (m.group(2), int(m.group(4)), m.group(5)))
    return features


def read_member_list(path):
    members = []
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2 or not parts[1].isdigit():
                fail('%s:%d: expected "Name number"' % (path, number))
            members.append((parts[0], int(parts[1])))
    names = [n for n, _ in members]
    repeated = sorted({n for n in names if names.count(n) > 1})
    if repeated:
        fail('listed more than once: ' + ', '.join(repeated))
    return members


def parse_param(text, name, position):
    text = text.strip()
    if not text:
        return None
    parts = text.split('=')[0].split()
    if len(parts) != 2:
        fail('%s: cannot read parameter "%s"' % (name, text))
    kind = IFACE_PARAM_KINDS.get(parts[0])
    if kind is None:
        fail('%s: parameter type "%s" has no shape' % (name, parts[0]))
    return (kind, parts[1])


def build_member(name, number, feature):
    result_type, iface_number, param_text = feature
    if iface_number != number:
        fail('%s is %d in the member list but %d in the interface file' % (name, number, iface_number))
    texts = param_text.split(',')
    # A stray trailing comma (one entry of the file has it) adds an empty place.
    while len(texts) > 2 and not texts[-1].strip():
        texts.pop()
    if len(texts) != 2:
        fail('%s: expected two parameter places' % name)
    params = [parse_param(texts[0], name, 0), parse_param(texts[1], name, 1)]
    result = IFACE_RESULT_KINDS.get(result_type)
    if result is None:
        fail('%s: result type "%s" has no shape' % (name, result_type))
    exception = EXCEPTIONS.get(name, {})
    result = exception.get('result', result)
    if 'params' in exception:
        params = list(exception['params'])
    return Member(name, number, result, params, exception.get('virtual', False))


HEADER_NOTE = '// Generated by tools/gen_wrapper.py from %s; do not edit.\n'


def write(path, text):
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def declarations(members, source):
    out = [HEADER_NOTE % source,
           '// One member per message of the component; included inside the class body.\n']
    for m in members:
        out.append('%s%s;\n' % ('virtual ' if m.virtual else '', m.signature(False)))
    return ''.join(out)


def definitions(members, source):
    out = [HEADER_NOTE % source, '\n#include "CScintilla.h"\n']
    for m in members:
        out.append('\n%s\n{\n' % m.signature(True))
        expression = RESULT_KINDS[m.result][1]
        if expression is None:
            out.append('\t%s;\n' % m.send_expression())
        else:
            out.append('\treturn %s;\n' % expression.format(m.send_expression()))
        out.append('}\n')
    return ''.join(out)


NEUTRAL_ARGUMENTS = {'int': '0', 'unsigned': '0u', 'bool': 'false', 'flag': '0', 'pointer': '0',
                     'text': 'nullptr', 'buffer': 'nullptr', 'textrange': 'nullptr',
                     'findtext': 'nullptr', 'formatrange': 'nullptr'}


def member_table(members, source):
    out = [HEADER_NOTE % source, '''
#pragma once

#include "CScintilla.h"

// Every generated member of CScintilla: its name, the message it sends, how it returns the
// component's answer, and a call with neutral arguments that gives back the result widened.
struct CScintillaMemberInfo
{
	const char* name;
	UInt32 message;
	const char* result;
	sptr_t (*call)(CScintilla& editor);
};

inline const CScintillaMemberInfo g_cscintillaMembers[] = {
''']
    for m in members:
        args = ', '.join(NEUTRAL_ARGUMENTS[k] for k, _ in m.arguments())
        call = 'editor.%s(%s)' % (m.name, args)
        if m.result == 'void':
            body = '%s; return 0;' % call
        else:
            body = 'return static_cast<sptr_t>(%s);' % call
        out.append('\t{"%s", %d, "%s", [](CScintilla& editor) -> sptr_t { %s }},\n'
                   % (m.name, m.number, m.result, body))
    out.append('};\n')
    return ''.join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--iface', required=True)
    parser.add_argument('--members', required=True)
    parser.add_argument('--out-dir', required=True)
    options = parser.parse_args()

    features = read_features(options.iface)
    members = []
    for name, number in read_member_list(options.members):
        if name not in features:
            fail('%s is not a function of %s' % (name, options.iface))
        members.append(build_member(name, number, features[name]))
    unused = sorted(set(EXCEPTIONS) - {m.name for m in members})
    if unused:
        fail('exceptions for members that are not listed: ' + ', '.join(unused))

    os.makedirs(options.out_dir, exist_ok=True)
    source = os.path.basename(options.iface)
    write(os.path.join(options.out_dir, 'CScintillaMembers.h'), declarations(members, source))
    write(os.path.join(options.out_dir, 'CScintillaMembers.cpp'), definitions(members, source))
    write(os.path.join(options.out_dir, 'CScintillaMemberTable.h'), member_table(members, source))


if __name__ == '__main__':
    main()
