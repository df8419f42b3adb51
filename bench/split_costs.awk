# Splits one callgrind dump by whose code ran, by source file of each
# function (inlined code counts for the function it was inlined into):
#   plugin   functions from src/ (exclusive cost)
#   called   what the plugin's functions spent inside the C and C++ runtime
#            they called (inclusive cost of those calls: file writing, say)
#   bench    functions from bench/ and tests/ (the tight loop, the driver)
#   testbed  functions from testbed/ (exclusive cost)
#   other    the runtime's remaining cost (thread hand-over, the testbed's
#            use of the library)
# Prints "LABEL plugin called bench testbed other" with the dump's label.
#
#   awk -v root=REPO -f split_costs.awk DUMP DUMP    (the same file twice:
#   the first pass learns which file each function comes from)

function owner(file) {
  if (index(file, root "/src/") == 1) return "plugin"
  if (index(file, root "/testbed/") == 1) return "testbed"
  if (index(file, root "/bench/") == 1 || index(file, root "/tests/") == 1) return "bench"
  return "runtime"
}

# Names are compressed: "(7) name" where one is first used, "(7)" after.
function name(table, given,   id) {
  if (given !~ /^\(/) return given
  id = substr(given, 2, index(given, ")") - 2)
  if (index(given, ") ") > 0) names[table, id] = substr(given, index(given, ") ") + 2)
  return names[table, id]
}

function value(line) { return substr(line, index(line, "=") + 1) }

FNR == 1 { pass++; file = ""; fn = ""; inCall = 0 }

/^(fl|fi|fe|cfi|cfl)=/ {
  f = name("file", value($0))
  if ($0 ~ /^fl=/) file = f
  next
}

/^fn=/ {
  fn = name("fn", value($0))
  if (pass == 1) fnOwner[fn] = owner(file)
  next
}

/^cfn=/ { callee = name("fn", value($0)); next }

pass == 1 { next }

/^desc: Trigger: Client Request: / { label = $5; next }

/^calls=/ { inCall = 1; next }

/^[0-9+*-]/ {
  cost = $2 + 0
  mine = fnOwner[fn]
  if (inCall) {
    inCall = 0
    if (mine == "plugin" && (callee in fnOwner ? fnOwner[callee] : "runtime") == "runtime")
      sum["called"] += cost
    next
  }
  sum[mine == "runtime" ? "other" : mine] += cost
}

END {
  printf "%s %d %d %d %d %d\n", label == "" ? "-" : label, sum["plugin"], sum["called"],
         sum["bench"], sum["testbed"], sum["other"] - sum["called"]
}
