#!/usr/bin/env bash
# The installed tree: programs, library, manuals and the shell completion where users find them.
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
cmake --install "$build" --prefix "$prefix" > /dev/null || fail "cmake --install"
for file in bin/ombrix bin/ombrix-render bin/ombrix-diff bin/ombrix-lsp lib/ombrix/standard.mcr \
            share/man/man1/ombrix-lsp.1 share/bash-completion/completions/ombrix-lsp \
            share/thumbnailers/ombrix.thumbnailer \
            share/man/man1/ombrix.1 share/man/man1/ombrix-diff.1 \
            share/man/man1/ombrix-render.1 share/bash-completion/completions/ombrix-render \
            share/applications/ombrix.desktop share/bash-completion/completions/ombrix \
            share/bash-completion/completions/ombrix-check share/bash-completion/completions/ombrix-diff; do
    [ -e "$prefix/$file" ] || fail "installed $file"
done
manual=checked
if command -v man > /dev/null; then
    MANPATH="$prefix/share/man" man ombrix-render 2> /dev/null | grep -q -- "--fit" ||
        fail "man ombrix-render"
else
    manual=unchecked
fi
completed=$(bash -c "source '$prefix/share/bash-completion/completions/ombrix-render'
    COMP_WORDS=(ombrix-render --format ''); COMP_CWORD=2; _ombrix_render; echo \${COMPREPLY[*]}")
[ "$completed" = "png svg pdf dxf" ] || fail "completion of --format: '$completed'"
completed=$(bash -c "source '$prefix/share/bash-completion/completions/ombrix-lsp'
    COMP_WORDS=(ombrix-lsp --s); COMP_CWORD=1; _ombrix_lsp; echo \${COMPREPLY[*]}")
[ "$completed" = "--stdio" ] || fail "ombrix-lsp's completion of --s: '$completed'"
# Every program completes its options; the function is named for the program.
completes() {  # program expected word...: the completion of the last word
    local program=$1 expected=$2 completed
    shift 2
    completed=$(bash -c 'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        "_${1//-/_}"; echo "${COMPREPLY[*]}"' \
        "$prefix/share/bash-completion/completions/$program" "$program" "$@")
    [ "$completed" = "$expected" ] || fail "$program's completion of '$*': '$completed'"
}
completes ombrix --find --fi
completes ombrix-diff --textconv --text
completes ombrix-check "text json" --format ""
completes ombrix-diff "text json" --format ""
"$prefix/bin/ombrix-lsp" --version | grep -qx "ombrix-lsp [0-9.]*" || fail "the installed server runs"
"$prefix/bin/ombrix-render" --version > /dev/null || fail "the installed export tool runs"

# The thumbnailer as a file manager runs it: its Exec line with an empty environment, on a copy
# of the drawing under another name in a folder of its own, so the installed library is used.
root=$(cd "$(dirname "$0")/.." && pwd)
entry="$prefix/share/thumbnailers/ombrix.thumbnailer"
grep -qx "MimeType=application/x-ombrix-drawing;" "$entry" || fail "the thumbnailer's MimeType"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
thumbs=$(mktemp -d)
# Empty but for the sanitizers' own settings in the sanitized test run.
sanitizers=()
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && sanitizers+=("$name=${!name}")
done
trap 'rm -rf "$prefix" "$thumbs"' EXIT
thumbnail() {  # drawing size: prints WIDTHxHEIGHT COLOURS, or fails
    cp "$1" "$thumbs/gnome-desktop-file-to-thumbnail"
    local line=${exec_line//%s/$2}
    line=${line//%i/$thumbs/gnome-desktop-file-to-thumbnail}
    line=${line//%o/$thumbs/out.png}
    rm -f "$thumbs/out.png"
    # shellcheck disable=SC2086
    (cd "$thumbs" && env -i "${sanitizers[@]}" $line 2> "$thumbs/err") || { cat "$thumbs/err"; return 1; }
    [ -s "$thumbs/err" ] && { echo "said: $(cat "$thumbs/err")"; return 1; }
    identify -format "%wx%h %k" "$thumbs/out.png"
}
for size in 128 512; do
    shown=$(thumbnail "$root/examples/symbols.obx" $size) || fail "thumbnail at $size: $shown"
    case $shown in
        "${size}x"*|*"x$size "*) ;;
        *) fail "thumbnail at $size: the longer side is $size: $shown" ;;
    esac
    [ "${shown##* }" -gt 1 ] 2> /dev/null || fail "thumbnail at $size is blank: $shown"
done
# A drawing that spreads far comes out whole, at the size asked.
shown=$(thumbnail "$root/examples/stress.obx" 256) || fail "thumbnail of stress.obx: $shown"
case $shown in 256x*) ;; *) fail "thumbnail of stress.obx: $shown" ;; esac
# A file it cannot read: non-zero, one line.
printf 'x' > "$thumbs/gnome-desktop-file-to-thumbnail"
line=${exec_line//%s/128}; line=${line//%i/$thumbs/missing}; line=${line//%o/$thumbs/out.png}
# shellcheck disable=SC2086
if env -i "${sanitizers[@]}" $line 2> "$thumbs/err"; then fail "a missing drawing gives no thumbnail"; fi
[ "$(wc -l < "$thumbs/err")" -eq 1 ] || fail "a missing drawing: $(cat "$thumbs/err")"
echo "$failures failed"
[ "$failures" -eq 0 ] || exit 1
if [ $manual = unchecked ]; then
    echo "man is not installed: the manual page is unchecked, skipped"
    exit 77
fi
