#!/usr/bin/env bash
# Checks a manual page against a program's --help: the page names every option and subcommand
# that the help (and each subcommand's help) names, and no option that the help does not.
#   man/check-options.sh PAGE PROGRAM
# PAGE is the page's scdoc source or its text as man shows it (LC_ALL=C man -l PAGE.gz).
set -euo pipefail
page=$1
program=$2
name=$(basename "$program")
# Options as whole words: -h, --save-dir; not the dash inside "d-pad" or "panelplay-kit".
options_in() { grep -oE -- '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' | sed 's/^[^-]*//' | sort -u; }
names() { grep -qE -- "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|\$)" "$page"; }

help=$("$program" --help)
subcommands=$(sed -n '/^Subcommands:/,/^$/p' <<<"$help" | awk 'NR > 1 && NF { print $1 }')
all_help=$help
for sub in $subcommands; do
  all_help+=$'\n'$("$program" "$sub" --help)
done

missing=0
for word in $(options_in <<<"$all_help") $subcommands; do
  if ! names "$word"; then
    echo "$name --help names $word, but the manual page $page does not: describe it there" >&2
    missing=1
  fi
done
helped=$(options_in <<<"$all_help")
for option in $(options_in <"$page"); do
  if ! grep -qxF -- "$option" <<<"$helped"; then
    echo "the manual page $page names $option, which $name --help does not name" >&2
    missing=1
  fi
done
exit $missing
