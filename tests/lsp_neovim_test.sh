#!/usr/bin/env bash
# Neovim's own language client, headless, against ombrix-lsp: the diagnostics it shows for a
# drawing with known faults are ombrix-check's, a definition request on a placement lands on
# its block's header line in the library, and hover names the macro.
set -u
server=$1
checker=$2
examples=$(cd "$3" && pwd -P)
here=$(dirname "$0")
command -v nvim > /dev/null || { echo "nvim is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }
library=$examples/standard.mcr
drawing=$work/faults.obx
printf '%s\n' 'LI 0 abc 10' 'XX 1 2' 'TE 10 10 héllo 😀 wörld' 'LI é x 1 2' 'MC 148 30 1 0 6' \
    '[first]' '[second]' 'MC 1 1 0 7 42' > "$drawing"
HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work XDG_STATE_HOME=$work \
    timeout 120 nvim --headless -u NONE -i NONE -n \
    -c "luafile $here/lsp/neovim_test.lua" -- "$server" "$library" "$drawing" "$work/got.json" \
    > "$work/nvim.log" 2>&1 < /dev/null
[ -s "$work/got.json" ] || { fail "neovim wrote nothing"; cat "$work/nvim.log"; }
"$checker" --library "$library" --format json "$drawing" > "$work/checked.json"
python3 - "$work/got.json" "$work/checked.json" "$library" << 'PY' || failures=$((failures + 1))
import json, sys
got = json.load(open(sys.argv[1]))
if "error" in got:
    sys.exit("FAIL: " + got["error"])
checked = [json.loads(line) for line in open(sys.argv[2])]
shown = [(d["line"], d["column"], "note" if d["severity"] == 3 else "warning", d["name"],
          d["message"], d["source"]) for d in got["diagnostics"]]
want = [(f["line"], f["column"], f["severity"], f["name"], f["message"], "ombrix-check")
        for f in checked if f["file"].endswith("faults.obx")]
failed = False
if shown != want:
    print("FAIL: neovim shows\n  " + "\n  ".join(map(str, shown)) +
          "\nombrix-check says\n  " + "\n  ".join(map(str, want)))
    failed = True
definition = got["definition"]
if (definition["file"], definition["line"], definition["text"]) != (sys.argv[3], 41, "[6] NPN transistor"):
    print("FAIL: the definition landed on", definition)
    failed = True
if not got["hover"].startswith('macro 6 "[6] NPN transistor", ' + sys.argv[3] + ":41\n"):
    print("FAIL: hover says", repr(got["hover"]))
    failed = True
print(f"neovim: {len(shown)} diagnostics as ombrix-check's, definition and hover checked")
sys.exit(1 if failed else 0)
PY
echo "$failures failed"
[ "$failures" -eq 0 ]
