#!/usr/bin/env bash
# Renews the stored screen images the editor's image tests compare with
# (tests/references/), from a release build. Run it only when a change of
# the editor's look is meant; review the new images before committing them.
#   bash tools/update-references.sh [pages|window]
# pages: the pages drawn offscreen (page-*.png); window: the editor in the
# test host's X11 window (window-*.png, under Xvfb and evilwm when no
# display is set), also copied to docs/ as the README's screenshots. Both
# without an argument.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
case "$which" in
  pages|window|all) ;;
  *) echo "usage: $0 [pages|window]" >&2; exit 2 ;;
esac
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "$which" != window ]; then
  cmake --build "$build" -j "$(nproc)" --target korvaner_tests
  KORVANE_UPDATE_REFERENCES=1 "$build/tests/korvaner_tests" --gtest_filter='*Images*'
fi
if [ "$which" != pages ]; then
  cmake --build "$build" -j "$(nproc)" --target editeur_fenetre_tests
  run=(env KORVANE_UPDATE_REFERENCES=1 "$build/tests/editeur_fenetre_tests")
  if [ -z "${DISPLAY:-}" ]; then
    bash tools/xvfb-wm.sh "${run[@]}"
  else
    "${run[@]}"
  fi
  for page in 1 2 3 4; do
    cp "tests/references/window-page-$page.png" "docs/editor-page-$page.png"
  done
fi
git status --short tests/references docs
