#!/usr/bin/env bash
# Checks the manual page's examples against the program. In each .EX block
# that begins with a prompt, the lines after ": " are typed input and the
# other lines the program's answer; the block must match what the program
# writes for that input (after its banner), byte for byte. A comment line
# `.\" wrapped` joins the line after it (leading blanks dropped) to the line
# before it with one blank. The block that shows the banner must match the
# banner, up to trailing blanks.
# Usage: manual.sh quadratic quadratic.1
set -euo pipefail
program=$1 page=$2
status=0
sep=$'\x1f'

# The .EX blocks, with the roff escapes they use turned back into text.
blocks=$(awk -v sep="$sep" '/^\.EX$/ { on = 1; next } /^\.EE$/ { on = 0; print sep; next } on' "$page" |
  sed -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\e/\\/g')

banner=$("$program" </dev/null | sed -n "1,5s/ *$//p")
transcripts=0
while IFS= read -r -d "$sep" block; do
  block=${block#$'\n'}
  if [[ $block == "Ввід:"* ]]; then
    [[ $(echo "$block") == "$banner" ]] || { echo "the banner differs:"; diff <(echo "$banner") <(echo "$block") || true; status=1; }
  elif [[ $block == ": "* ]]; then
    input="" expected="" wrapped=0
    while IFS= read -r line; do
      if [[ $line == '.\" wrapped' ]]; then
        wrapped=1
      elif ((wrapped)); then
        expected="${expected%$'\n'} ${line#"${line%%[! ]*}"}"$'\n'
        wrapped=0
      elif [[ $line == ": "* ]]; then
        input+="${line#: }"$'\n'
        expected+=": "
      else
        expected+="$line"$'\n'
      fi
    done <<<"${block%$'\n'}"
    expected+=$': \n'
    actual=$("$program" <<<"${input%$'\n'}" | tail -n +6; echo x)
    if [[ ${actual%x} != "$expected" ]]; then
      echo "example differs from the program's answer:"
      diff -u <(printf '%s' "$expected") <(printf '%s' "${actual%x}") || true
      status=1
    fi
    transcripts=$((transcripts + 1))
  fi
done <<<"$blocks"
((transcripts >= 2)) || { echo "found $transcripts examples in $page"; status=1; }
exit $status
