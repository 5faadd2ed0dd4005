#!/usr/bin/env bash
# Fails when a number or layout of a data file is defined outside src/format/: a constant of the
# same name declared elsewhere, or one of the names the formats had before they were gathered.
# Usage: scripts/check-format-names.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
dirs=(src kit app headless web fuzz bench tools tests)
existing=()
for d in "${dirs[@]}"; do [ -d "$d" ] && existing+=("$d"); done

# Names the formats once had beside their present ones, one name for one thing now.
retired='kPersonRecordSize|kAnimationRecordSize|kZoneRecordSize|kStateRecordSize|kPersonTableSize'
retired+='|kFlagTableSize|kWorldTablesSize|kWorldFileLimit|kWorldBufferBytes|kSavedGameSize'
retired+='|kCheckpointFileSize|kPictureIndexSize|kBankReadLimit|kBankDataLimit|kFileHeaderSize'
retired+='|kBankHeaderBytes|kTextFileHeaderBytes|kTuneHeaderBytes|kNewLineCode|kTuneLimit'
retired+='|kColourFileSize|kEpisodeOverStep|kFinalEpisode|kCommonTextFileName|kCheckpointFileName'
retired+='|kBankDigitIndex|kSlotDigitIndex|kTextStoreSize|kMaxObjects|kLastDirectPicture'
retired+='|kOctaveBases|kFirstEpisodeEntry'
retired+='|kPortraitWidth|kWindowLines|kFirstKeptFlag|kPictureHeaderSize|kSeparatorSize'

status=0
if hits=$(grep -rnwE --include='*.h' --include='*.cpp' --include='*.inc' "$retired" "${existing[@]}"); then
  echo "check-format-names: retired format names (use the src/format/ ones):"
  echo "$hits"
  status=1
fi

# Every constant src/format/ declares is declared there only.
names=$(grep -ohE 'constexpr [^=]*\b(k[A-Z][A-Za-z0-9]*|[A-Z][A-Za-z]*Table)\b *(=|\[|\{)' src/format/*.h |
  grep -oE '\b(k[A-Z][A-Za-z0-9]*|[A-Z][A-Za-z]*Table)\b *(=|\[|\{)$' | grep -oE '^[A-Za-z0-9]+' | sort -u |
  paste -sd'|')
if hits=$(grep -rnE --include='*.h' --include='*.cpp' "constexpr [^=(]*\b($names)\b *(=|\[|\{)" \
  "${existing[@]}" | grep -v '^src/format/'); then
  echo "check-format-names: a data file's constant defined again outside src/format/:"
  echo "$hits"
  status=1
fi
exit $status
