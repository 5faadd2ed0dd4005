#!/usr/bin/env bash
# The catalogue check catches a language missing a message, one with a fuzzy translation, one
# dropping an argument, one adding one, and passes a complete one: check-catalogues-test.sh PO_FOLDER.
set -euo pipefail
check=$1/check-catalogues.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/panelplay.pot" <<'POT'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Saved in slot {1}"
msgstr ""

msgid "{n} file in {1}"
msgid_plural "{n} files in {1}"
msgstr[0] ""
msgstr[1] ""
POT
header='msgid ""
msgstr ""
"Project-Id-Version: panelplay\n"
"PO-Revision-Date: 2027-01-01 00:00+0000\n"
"Last-Translator: none\n"
"Language-Team: none\n"
"MIME-Version: 1.0\n"
"Content-Transfer-Encoding: 8bit\n"
"Language: fr\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n > 1);\n"
'
write() {  # write NAME SLOT_TRANSLATION PLURAL_ONE PLURAL_MANY [FLAG]
  mkdir -p "$dir/$1"
  echo fr >"$dir/$1/LINGUAS"
  {
    printf '%s\n' "$header"
    [ -n "${5:-}" ] && printf '#, fuzzy\n'
    printf 'msgid "Saved in slot {1}"\nmsgstr "%s"\n\n' "$2"
    printf 'msgid "{n} file in {1}"\nmsgid_plural "{n} files in {1}"\n'
    printf 'msgstr[0] "%s"\nmsgstr[1] "%s"\n' "$3" "$4"
  } >"$dir/$1/fr.po"
}
write good 'Enregistré dans la case {1}' 'Un fichier dans {1}' '{n} fichiers dans {1}'
write untranslated '' '{n} fichier dans {1}' '{n} fichiers dans {1}'
write fuzzy 'Enregistré dans la case {1}' '{n} fichier dans {1}' '{n} fichiers dans {1}' fuzzy
write dropped 'Enregistré' '{n} fichier dans {1}' '{n} fichiers dans {1}'
write added 'Enregistré dans la case {1} {2}' '{n} fichier dans {1}' '{n} fichiers dans {1}'
write count_added 'Enregistré dans la case {1} ({n})' '{n} fichier dans {1}' '{n} fichiers'
status=0
"$check" "$dir/panelplay.pot" "$dir/good" || { echo "FAIL: the complete catalogue was refused"; status=1; }
for name in untranslated fuzzy dropped added count_added; do
  if "$check" "$dir/panelplay.pot" "$dir/$name" >"$dir/out" 2>&1; then
    echo "FAIL: the check passed a catalogue with the fault: $name"
    status=1
  elif ! grep -q "fr.po:[0-9]" "$dir/out"; then
    echo "FAIL: the report of $name names no PO file:"; cat "$dir/out"
    status=1
  fi
done
exit $status
