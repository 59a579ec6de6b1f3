#!/usr/bin/env bash
# Drawings in git: with the textconv set up as the README says, git diff lists the figures that
# changed and nothing for a reordered file; the difftool set up so opens the viewer on the two
# revisions.
set -u
diff_tool=$1
viewer=$2
examples=$3
if ! command -v git > /dev/null; then
    echo "git is not installed: skipped"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $1"; failures=$((failures + 1)); }

export HOME=$work GIT_CONFIG_NOSYSTEM=1
cd "$work" && git init -q repo && cd repo || exit 1
git config user.email developer@example.invalid
git config user.name Developer
echo '*.obx diff=ombrix' > .gitattributes
git config diff.ombrix.textconv "$diff_tool --textconv"
cp "$examples/sheet.obx" drawing.obx
git add . && git commit -qm "a drawing"

# Another line order and CRLF line ends: the same figures, so no change at all.
{ grep -v '^LI ' drawing.obx; grep '^LI ' drawing.obx; } | sed 's/$/\r/' > reordered
mv reordered drawing.obx
[ -n "$(git status --porcelain drawing.obx)" ] || fail "the reordered file differs for git status"
shown=$(git diff)
[ -z "$shown" ] || { fail "git diff of a reordered drawing shows something"; echo "$shown"; }

# One number changed: the figure's old and new listing, nothing else.
git checkout -q drawing.obx
first=$(grep -m 1 '^LI ' drawing.obx)
read -r _ x1 y1 x2 y2 <<< "$first"
sed -i "0,/^LI /s/^LI .*/LI $x1 $y1 $x2 $((y2 + 7))/" drawing.obx
changed=$(git diff | grep '^[-+][A-Z]')
expected="-LI $x1 $y1 $x2 $y2
+LI $x1 $y1 $x2 $((y2 + 7))"
[ "$changed" = "$expected" ] || fail "git diff of one changed number: '$changed'"

# The difftool: the viewer comparing the committed drawing with the edited one.
cat > "$work/viewer" << WRAPPER
#!/usr/bin/env bash
cp "\$2" "$work/local.obx"
cp "\$3" "$work/remote.obx"
"$diff_tool" "\$2" "\$3" > "$work/changes"
QT_QPA_PLATFORM=offscreen OMBRIX_QUIT_AFTER_FIRST_FRAME=1 "$viewer" "\$@" 2> "$work/viewer.err"
WRAPPER
chmod +x "$work/viewer"
git config difftool.ombrix.cmd "'$work/viewer' --compare \"\$LOCAL\" \"\$REMOTE\""
git difftool -y -t ombrix drawing.obx > /dev/null 2>&1 || fail "git difftool -t ombrix"
git show HEAD:drawing.obx | cmp -s - "$work/local.obx" || fail "the difftool's OLD is the commit"
cmp -s drawing.obx "$work/remote.obx" || fail "the difftool's NEW is the working file"
grep -q "first frame" "$work/viewer.err" || { fail "the viewer showed the comparison"; cat "$work/viewer.err"; }
grep -q ": changed: \|: added: LI $x1 $y1 $x2 $((y2 + 7))" "$work/changes" ||
    { fail "the changes between the revisions"; cat "$work/changes"; }

# A drawing added, then deleted: git hands /dev/null for the side that does not exist, and
# git show, git log -p and the difftool all work on such commits.
git checkout -q drawing.obx
cp "$examples/symbols.obx" added.obx
git add added.obx && git commit -qm "another drawing"
git rm -q added.obx && git commit -qm "gone again"
shown=$(git log -p --format=%s -2 2>&1) || fail "git log -p over an added and a deleted drawing"
grep -q '^+MC ' <<< "$shown" && grep -q '^-MC ' <<< "$shown" ||
    { fail "git log -p lists the added and the deleted placements"; echo "$shown" | head; }
for commit in HEAD~1 HEAD; do
    rm -f "$work/changes" "$work/viewer.err"
    git difftool -y -t ombrix "$commit~1" "$commit" -- added.obx > /dev/null 2>&1 ||
        fail "git difftool -t ombrix on $commit, which adds or deletes the drawing"
    grep -q "first frame" "$work/viewer.err" 2> /dev/null || fail "the viewer compared with /dev/null at $commit"
    grep -q ": \(added\|removed\): " "$work/changes" 2> /dev/null ||
        fail "ombrix-diff lists what $commit added or deleted"
done

echo "$(( failures == 0 ? 1 : 0 )) passed, $failures failed"
[ "$failures" -eq 0 ]
