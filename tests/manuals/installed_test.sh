#!/bin/bash
# The manual pages and the bash completion as `cmake --install` puts them in place: each page
# renders without a warning, and the completion, once sourced, completes zav's commands and
# each command's options from the help texts.
# Usage: installed_test.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component programs >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

pages=(zav mendra)
[[ ! -x $prefix/bin/wrenview ]] || pages+=(wrenview)  # built with the window only
for page in "${pages[@]}"; do
  file=$prefix/share/man/man1/$page.1
  [[ -f $file ]] || fail "$file was not installed"
  text=$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$file" 2>"$prefix/warnings")
  [[ ! -s $prefix/warnings ]] || fail "man -l $page.1 warned: $(cat "$prefix/warnings")"
  grep -q "^NAME" <<<"$text" || fail "$page.1 has no NAME section"
  grep -q "^       $page - " <<<"$text" || fail "$page.1 does not name $page"
  grep -q "^SYNOPSIS" <<<"$text" || fail "$page.1 has no SYNOPSIS"
done
zav_text=$(MANWIDTH=200 MANPAGER=cat man -l "$prefix/share/man/man1/zav.1")
for line in "zav receive [--app NAME] [--wait SECONDS] [--json]" "EXIT STATUS" \
    "arguments or input refused; nothing was done" "ZAV_DRIVE_C"; do
  grep -qF -- "$line" <<<"$zav_text" || fail "zav.1 lacks [$line]"
done

completion=$prefix/share/bash-completion/completions/zav
[[ -f $completion ]] || fail "$completion was not installed"
# What the completion offers for the words typed so far (the last one being completed).
offers() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zav
           [[ ${#COMPREPLY[@]} -eq 0 ]] || printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort | tr '\n' ' '
}
bash -c 'source "$1" && complete -p zav' _ "$completion" | grep -q -- "-F _zav zav" ||
  fail "complete -p zav is not set after sourcing the completion"
[[ $(offers zav re) == "receive " ]] || fail "zav re<TAB> offers [$(offers zav re)]"
[[ $(offers zav receive --) == "--app --help --json --wait " ]] ||
  fail "zav receive --<TAB> offers [$(offers zav receive --)]"
[[ $(offers zav help pu) == "pulse " ]] || fail "zav help pu<TAB> offers [$(offers zav help pu)]"
[[ $(offers zav receive --app '') == "" ]] || fail "a value after --app is completed as an option"
echo "manual pages and completion: ok"
