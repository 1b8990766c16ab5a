#!/usr/bin/env bash
# The demo case as an agent takes it in a real terminal (tmux), started as scripts/run starts it
# on a suite without a data file: the first run's questions, the Setup form with all three
# policies, Report Generation with every page ticked, and the whole presentation printed to a
# file (Ctrl-O). Every printed page has content and the retirement ledger ends at age 99.
set -u
. "$(dirname "$0")/../../tests/lib/tmux_session.sh"
suite=$1
tmux_required
copy_suite "$suite"
# What scripts/run does for a suite without a data file.
mkdir -p "$work/VORAND"
cp "$work/DEMO/DEMOCASE.QRV" "$work/VORAND/DATA.QRV"
start_in_suite ace_demo "./ace_out P 'C:\\DEMO\\DEMO.ILX' none"
wait_for "Select Display Type"
keys Enter
wait_for "Choose A Printer"
keys Escape
wait_for "Executive's Name"
wait_for "Life, Disability, Long-Term Care"
wait_for "Mo. Benefit:"
wait_for "Demo Manufacturing Co."
keys PgDn
wait_for "Print Selection"
wait_for "Action Page..................... Y"
keys C-o
wait_for "File Name:"
keys 'C:\PRESENT.TXT' Enter
wait_for "Print Selection"
keys Escape
wait_for "EXITED=0"
out="$work/PRESENT.TXT"
[ -s "$out" ] || { echo "no presentation printed"; exit 1; }
# Sheets (form feeds end them) with fewer than five lines of text, and the ledger's last row.
thin=$(tr -d '\r' <"$out" | awk 'BEGIN { RS = "\f" } NF { n = 0; split($0, l, "\n");
    for (i in l) if (l[i] ~ /[A-Za-z0-9]/) n++; if (n < 5) print NR }')
[ -z "$thin" ] || { echo "sheets without content: $thin"; exit 1; }
sheets=$(tr -d '\r' <"$out" | awk 'BEGIN { RS = "\f" } NF { n++ } END { print n }')
[ "$sheets" -ge 12 ] || { echo "only $sheets sheets"; exit 1; }
grep -q "Retirement Benefits" "$out" || { echo "no retirement ledger"; exit 1; }
tr -d '\r' <"$out" | grep -Eq '^55 +99 ' || { echo "the retirement ledger does not end at 99"; exit 1; }
tr -d '\r' <"$out" | grep -Eq '^(5[6-9]|[6-9][0-9]|100) ' && { echo "a ledger year past 55"; exit 1; }
echo "ok"
