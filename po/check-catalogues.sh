#!/usr/bin/env bash
# Checks every shipped language's catalogue against the messages template extracted from the
# sources: check-catalogues.sh PANELPLAY.POT PO_FOLDER. Fails, naming the PO line, when a
# message of the template is missing, untranslated or fuzzy, when a translation drops or adds a
# numbered argument ({1}, {2}, ...) or adds the count ({n}) its message has not, and when
# msgfmt --check refuses the file.
set -euo pipefail
pot=$1
folder=$2
failed=0
while read -r language; do
  [ -n "$language" ] || continue
  po=$folder/$language.po
  if [ ! -f "$po" ]; then
    echo "$po: missing (LINGUAS names $language)"
    failed=1
    continue
  fi
  msgfmt --check --output-file=/dev/null "$po" || failed=1
  msgcmp "$po" "$pot" || failed=1
  # One run of the check below per message, given the message as MSGEXEC_MSGID (and
  # MSGEXEC_MSGID_PLURAL) and the translation on its standard input.
  msgexec --input="$po" sh -c '
    [ -n "$MSGEXEC_MSGID" ] || exit 0
    arguments() { grep -o "{[0-9n][0-9]*}" | sort -u; }
    want=$(printf "%s\n%s\n" "$MSGEXEC_MSGID" "${MSGEXEC_MSGID_PLURAL:-}" | arguments)
    text=$(cat)
    # An untranslated message is msgcmp'"'"'s to report.
    [ -n "$text" ] || exit 0
    have=$(printf "%s\n" "$text" | arguments)
    [ -n "$have$want" ] || exit 0
    numbered() { printf "%s\n" "$1" | grep -v "^{n}$" | grep . || true; }
    count_added=
    if printf "%s\n" "$have" | grep -qx "{n}" && ! printf "%s\n" "$want" | grep -qx "{n}"; then
      count_added=yes
    fi
    if [ "$(numbered "$want")" != "$(numbered "$have")" ] || [ -n "$count_added" ]; then
      echo "$MSGEXEC_LOCATION: the translation has the arguments" $have "where the message has" $want
      exit 1
    fi' || failed=1
done <"$folder/LINGUAS"
exit $failed
