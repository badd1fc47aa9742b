#!/usr/bin/env bash
# Runs lintian on the source package and the binary packages (with the
# -dbgsym ones) that deb_build.sh made, with the pedantic and experimental
# tags. Fails on any error or warning, and on any other tag that the
# README's section on the Debian packages does not explain.
# Usage: deb_lintian.sh work-dir README.md
set -euo pipefail
work=$1 readme=$2
command -v lintian >/dev/null || { echo "lintian is missing (bash scripts/deps test installs it)"; exit 1; }
changes=("$work"/a/*.changes)
((${#changes[@]} == 1)) || { echo "expected one .changes file in $work/a, found ${#changes[@]}"; exit 1; }

report=$(lintian --pedantic -I -E --tag-display-limit 0 --fail-on none "${changes[0]}" 2>&1 |
  grep -v '^running with root privileges')
echo "lintian:"
echo "${report:-(no tags)}"
status=0
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "lintian reports errors or warnings"
  status=1
fi
# Any other line than a tag is a failure of lintian itself.
if [[ -n $report ]] && grep -vqE '^[EWIPXC]: ' <<<"$report"; then
  echo "lintian printed more than tags"
  status=1
fi
# The README explains each remaining tag in its Debian section.
section=$(awk '/^### Debian packages/ { on = 1; next } on && /^##/ { exit } on' "$readme")
while read -r tag; do
  grep -qF "\`$tag\`" <<<"$section" || { echo "the README's Debian section does not explain the tag $tag"; status=1; }
done < <(grep -E '^[IPXC]: ' <<<"$report" | awk '{ print ($3 == "source:") ? $4 : $3 }' | sort -u)
exit $status
