# gap_report's rule in awk, the benchmark's baseline and its cross-check.
#
#   LC_ALL=C mawk -v threshold=30 -f gap_report.awk LOG
#   LC_ALL=C mawk -v threshold=30 -v per_unit=1 -f gap_report.awk LOG    (--per-unit)
#
# prints the lines gap_report reports (without the prompts and the closing line). A line is
#   WORD HH:MM:SS'mmm W1 W2 W3 ...
# parsed field by field, stopping at the first field that does not match; the fields a
# line does not supply keep the values of the line before. A line is printed when its
# stamp is more than threshold seconds after the previous line's stamp, its W2 is not
# exactly START, and the previous stamp is not 00:00:00'000.
#
# With per_unit=1 the previous stamp is that of the line's unit: W1 cut to 7 bytes on a line
# that holds the whole time ("" when no word follows it); a line that does not keeps the
# unit of the line before. A unit's first line has none before it. As in gap_report, the
# first 4,096 units to speak are told apart and the units after them share one stamp.
#
# Where it is simpler than gap_report: the threshold is taken as a double (the same for
# whole numbers of seconds such as 30 or 0), stamps are not wrapped to 32 bits (they only
# wrap for hours far beyond a day), and a last line without a line feed gets one. The
# logs make_log writes meet all three.

BEGIN {
  limit = threshold * 1000
  prev = 0
  t2 = ""
  unit = ""
}

{
  # Blanks for gap_report are space, \t, \n, \v, \f and \r; awk's fields split on space and
  # tab only. A CR before the line feed is dropped from the line, as gap_report does.
  if (index($0, "\r")) sub(/\r$/, "")
  if ($2 ~ /^[0-9]+:[0-9]+:[0-9]+'[0-9]+$/ && $0 !~ /[\r\v\f]/) {
    # The usual line: a word, a complete time, then the words after it.
    split($2, t, /[:']/)
    h = t[1] + 0
    mi = t[2] + 0
    s = t[3] + 0
    ms = t[4] + 0
    held = 1
    held_unit = NF >= 3 ? $3 : ""
    if (NF >= 3) {
      t1 = $3
      if (NF >= 4) {
        t2 = $4
        if (NF >= 5) t3 = $5
      }
    }
  } else {
    held = 0
    parse_slowly($0)
  }
  stamp = h * 3600000 + mi * 60000 + s * 1000 + ms
  if (per_unit) {
    if (held) unit = substr(held_unit, 1, 7)
    key = unit
    if (!(key in told)) {
      # A unit word has at most 7 bytes: no unit is named as the units beyond.
      if (told_apart < 4096) {
        told[key] = 1
        told_apart++
      } else {
        key = "(other units)"
      }
    }
    prev = (key in last) ? last[key] : 0
    last[key] = stamp
  }
  if (stamp - prev > limit && t2 != "START" && prev != 0) print
  prev = stamp
}

# Takes `rest` apart one field at a time, like gap_report does; returns on the first field
# that does not match, leaving it and the fields after it as they were.
function parse_slowly(rest,    n) {
  if (!match(rest, /[^ \t\n\v\f\r]/)) return
  rest = substr(rest, RSTART)
  match(rest, /^[^ \t\n\v\f\r]+/)
  rest = substr(rest, RLENGTH + 1)
  # An integer: blanks, an optional sign and at least one digit (awk's "+0" reads it
  # in decimal, leading zeros and blanks included).
  if (!match(rest, /^[ \t\n\v\f\r]*[-+]?[0-9]+/)) return
  h = substr(rest, 1, RLENGTH) + 0
  rest = substr(rest, RLENGTH + 1)
  if (!match(rest, /^:[ \t\n\v\f\r]*[-+]?[0-9]+/)) return
  mi = substr(rest, 2, RLENGTH - 1) + 0
  rest = substr(rest, RLENGTH + 1)
  if (!match(rest, /^:[ \t\n\v\f\r]*[-+]?[0-9]+/)) return
  s = substr(rest, 2, RLENGTH - 1) + 0
  rest = substr(rest, RLENGTH + 1)
  if (!match(rest, /^'[ \t\n\v\f\r]*[-+]?[0-9]+/)) return
  ms = substr(rest, 2, RLENGTH - 1) + 0
  rest = substr(rest, RLENGTH + 1)
  held = 1
  held_unit = ""
  if (!(n = next_word(rest))) return
  held_unit = word
  t1 = word
  rest = substr(rest, n + 1)
  if (!(n = next_word(rest))) return
  t2 = word
  rest = substr(rest, n + 1)
  if (!next_word(rest)) return
  t3 = word
}

# Finds the word at the start of `text` after any blanks, sets `word` to it and returns the
# length taken up, blanks included; returns 0 if there is no word.
function next_word(text,    n) {
  if (!match(text, /^[ \t\n\v\f\r]*[^ \t\n\v\f\r]+/)) return 0
  n = RLENGTH
  word = substr(text, 1, n)
  match(word, /[^ \t\n\v\f\r]/)
  word = substr(word, RSTART)
  return n
}
