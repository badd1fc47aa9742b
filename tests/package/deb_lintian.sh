#!/usr/bin/env bash
# Runs lintian on the Debian packages that deb_build.sh made. Fails on any
# error or warning, and on any informational tag that the README's section
# on the Debian packages does not explain.
# Usage: deb_lintian.sh work-dir README.md
set -euo pipefail
work=$1 readme=$2
command -v lintian >/dev/null || { echo "lintian is missing (bash scripts/deps test installs it)"; exit 1; }
debs=("$work"/debs/*.deb)
((${#debs[@]} == 3)) || { echo "expected 3 packages in $work/debs, found ${#debs[@]}"; exit 1; }

report=$(lintian --display-info --tag-display-limit 0 --fail-on none "${debs[@]}" 2>&1 | grep -v '^running with root privileges')
echo "lintian:"
echo "${report:-(no tags)}"
status=0
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "lintian reports errors or warnings"
  status=1
fi
# The README explains each remaining informational tag in its Debian section.
section=$(awk '/^### Debian packages/ { on = 1; next } on && /^##/ { exit } on' "$readme")
while read -r tag; do
  grep -qF "$tag" <<<"$section" || { echo "the README's Debian section does not explain the tag $tag"; status=1; }
done < <(grep -E '^I: ' <<<"$report" | awk '{ print $3 }' | sort -u)
exit $status
