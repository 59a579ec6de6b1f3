#!/usr/bin/env bash
# Every folder of src/ is one layer; a file may include its own layer and the layers below it,
# never one above. The drawing core and the scene include no Qt header.
set -u
src=${1:-$(dirname "$0")/../src}
layers=(model render macro scene canvas diff qt_canvas platform export app tools)
qt_free=(model render macro scene canvas diff)
rank() {
    local i
    for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
    echo -1
}
failures=0
for dir in "$src"/*/; do
    layer=$(basename "$dir")
    own=$(rank "$layer")
    if [ "$own" -lt 0 ]; then
        echo "FAIL: src/$layer is no known layer"; failures=$((failures + 1)); continue
    fi
    while IFS=: read -r file line include; do
        target=${include#*\"}; target=${target%%/*}
        [ -d "$src/$target" ] || continue
        if [ "$(rank "$target")" -gt "$own" ]; then
            echo "FAIL: ${file#"$src"/}:$line includes $target, a layer above $layer"
            failures=$((failures + 1))
        fi
    done < <(grep -rn '^#include "' "$dir" --include='*.h' --include='*.cpp')
    for free in "${qt_free[@]}"; do
        if [ "$layer" = "$free" ] && grep -rnE '^#include <Q' "$dir" > /dev/null; then
            echo "FAIL: src/$layer includes a Qt header:"; grep -rnE '^#include <Q' "$dir"
            failures=$((failures + 1))
        fi
    done
done

# Inside src/app every folder is one room, ordered as the layers are: a room includes its own files
# and those of the rooms before it, never a room beside it (the same rank) or after it. Rooms of one
# rank share a quoted entry. What the window has open is the session's; the form and every side
# window observe it, so none needs another's insides.
rooms=(view inspection review session "output side_windows" editing form program)
room_rank() {
    local i name
    for i in "${!rooms[@]}"; do
        for name in ${rooms[$i]}; do [ "$name" = "$1" ] && { echo "$i"; return; }; done
    done
    echo -1
}
for dir in "$src"/app/*/; do
    room=$(basename "$dir")
    own=$(room_rank "$room")
    if [ "$own" -lt 0 ]; then
        echo "FAIL: src/app/$room is no known room"; failures=$((failures + 1)); continue
    fi
    while IFS=: read -r file line include; do
        target=${include#*\"app/}; target=${target%%/*}
        [ "$target" = "$room" ] && continue
        if [ "$(room_rank "$target")" -ge "$own" ]; then
            echo "FAIL: ${file#"$src"/}:$line includes app/$target, a room beside or above $room"
            failures=$((failures + 1))
        fi
    done < <(grep -rn '^#include "app/' "$dir" --include='*.h' --include='*.cpp')
done
echo "${#layers[@]} layers and the rooms of app checked, $failures failed"
[ "$failures" -eq 0 ]
