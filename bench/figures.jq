# The benchmarks' figures from Google Benchmark's JSON output (--benchmark_out_format=json),
# the files of one run read together (jq -s): the frame benchmark's, one a size, and the
# program benchmark's. Each figure is a counter's median over the repetitions, with its range:
# Google Benchmark's median, min and max aggregates.
#
#   jq -r -s --arg output summary -f bench/figures.jq RESULTS/*.json   the summary, as text
#   jq -r -s --arg output plot -f bench/figures.jq RESULTS/*.json      bench/frame_sizes.gp's data

# What the frame at the window's size and the start-up may cost, against what each is measured
# against. Full screen has no target: those figures show how the cost grows.
def targets: {frame: 1.15, startup: 1.10, memory: 1.30};
def modes: ["ambient", "diffuse", "specular"];
def window_size: [700, 500];
def states: ["visible", "iconified", "covered"];

def fixed($digits):
  (. * pow(10; $digits) | round | tostring) as $n
  | ([range($digits + 1 - ($n | length))] | map("0") | add // "") + $n
  | if $digits > 0 then .[:-$digits] + "." + .[-$digits:] else . end;
def left($width): tostring | . + ([range($width - length)] | map(" ") | add // "");
def right($width): tostring | ([range($width - length)] | map(" ") | add // "") + .;
def frame($mode; $size): "Frame/\($mode)/\($size[0])/\($size[1])";

[.[].benchmarks[]] as $runs
| [$runs[] | select(.run_type == "aggregate")] as $aggregates

# A counter of a benchmark, named by the start of its run's name: its median, min and max.
| def spread($name; $counter):
    [$aggregates[] | select(.run_name | startswith($name + "/"))]
    | map({(.aggregate_name): .[$counter]}) | add // {}
    | {median, min, max};
# Whether the benchmark ran all its repetitions: one that failed has no aggregates.
def measured($name): any($aggregates[]; .run_name | startswith($name + "/"));
def ratio: "\(.median | fixed(3))x [\(.min | fixed(3))-\(.max | fixed(3))]";
def against($target):
  "target \($target | fixed(2))x: " + (if .median <= $target then "met" else "MISSED" end);

# The sizes at which the frame was measured in every mode, smallest first.
def sizes:
  [$aggregates[] | .run_name | select(startswith("Frame/")) | split("/")[2:4] | map(tonumber)]
  | unique | map(. as $size | select(all(modes[]; measured(frame(.; $size)))))
  | sort_by(.[0] * .[1]);

# The floor is measured beside each mode: its middle median, and the range over all three.
def floor_of($size):
  [modes[] as $mode | spread(frame($mode; $size); "floor_us")]
  | {median: (map(.median) | sort | .[1]), min: (map(.min) | min), max: (map(.max) | max)};

def frame_lines:
  "Frame against its floor (clear and swap in the same window):",
  "  \("size" | left(24)) \("mode" | left(9)) \("cubes" | right(6)) \("frame" | right(9))"
    + " \("floor" | right(9))  frame / floor",
  (sizes[] as $size | modes[] as $mode | frame($mode; $size) as $name
   | spread($name; "x_floor") as $ratio
   | ("\($size[0]) x \($size[1]) "
      + (if $size == window_size then "window" else "full screen" end)) as $where
   | "  \($where | left(24)) \($mode | left(9)) "
     + "\(spread($name; "cubes_pct").median | fixed(1) | right(5))% "
     + "\(spread($name; "frame_us").median / 1000 | fixed(2) | right(6)) ms "
     + "\(spread($name; "floor_us").median / 1000 | fixed(2) | right(6)) ms  "
     + ($ratio | ratio)
     + (if $size == window_size then "  " + ($ratio | against(targets.frame)) else "" end));

# The program against both minimal programs, in time to the first frame ("ms") or in peak
# memory ("MB"): the target is against the one that draws nothing; the one that draws a
# triangle shows how much of the rest any drawing costs.
def startup_lines($name; $unit; $what; $target):
  spread($name; "\($unit)_x_minimal") as $minimal
  | "  \($what | left(28)) \($minimal | ratio)  \($minimal | against($target))",
    "    against one triangle       \(spread($name; "\($unit)_x_triangle") | ratio)",
    "    the program \(spread($name; $unit).median | fixed(1)) \($unit)"
      + ", minimal_window \(spread($name; "minimal_\($unit)").median | fixed(1)) \($unit)"
      + ", minimal_triangle \(spread($name; "triangle_\($unit)").median | fixed(1)) \($unit)";

# Up's and Down's time from the key to the final geometry, with no window manager and under one.
def up_down_lines:
  "Up and Down, from the key to the final geometry:",
  (["UpDown", "UpDownUnderOpenbox"][] as $name | select(measured($name))
   | (if $name == "UpDown" then "no window manager" else "under openbox" end) as $where
   | "  \($where | left(18)) Up \(spread($name; "up_ms") | "\(.median | fixed(1)) ms "
       + "[\(.min | fixed(1))-\(.max | fixed(1))]"), "
     + "Down \(spread($name; "down_ms") | "\(.median | fixed(1)) ms "
       + "[\(.min | fixed(1))-\(.max | fixed(1))]")");

# The X round trips before the first frame, in all and after the map: the fewest over the
# repetitions, as xtrace relays a batch's requests in pieces at times, and a piece answered
# before the next is read looks like a round trip of its own.
def round_trip_lines:
  "X round trips before the first frame (fewest over the repetitions), in all, after the map:",
  (["RoundTrips", "RoundTripsUnderOpenbox"][] as $name | select(measured($name))
   | (if $name == "RoundTrips" then "no window manager" else "under openbox" end) as $where
   | "  \($where | left(18)) the program \(spread($name; "round_trips").min), "
     + "\(spread($name; "after_map").min); minimal_triangle "
     + "\(spread($name; "triangle_round_trips").min), \(spread($name; "triangle_after_map").min)");

def cpu_lines:
  "The program's CPU (user and system) as a share of one core, under openbox:",
  (states[] as $state | spread("Cpu"; "\($state)_pct")
   | "  \($state | left(10)) \(.median | fixed(1) | right(6)) % "
     + "[\(.min | fixed(1))-\(.max | fixed(1))]");

def summary:
  "Medians over the repetitions, their range in brackets.",
  (if sizes != [] then frame_lines else empty end),
  (if measured("Startup") then
     "Start-up, in the \(window_size[0]) x \(window_size[1]) window:",
     startup_lines("Startup"; "ms"; "start-up to first frame"; targets.startup),
     startup_lines("Startup"; "MB"; "peak resident memory"; targets.memory)
   else empty end),
  (if measured("StartupUnderOpenbox") then
     "Start-up under openbox:",
     startup_lines("StartupUnderOpenbox"; "ms"; "start-up to first frame"; targets.startup)
   else empty end),
  (if measured("UpDown") or measured("UpDownUnderOpenbox") then up_down_lines else empty end),
  (if measured("RoundTrips") or measured("RoundTripsUnderOpenbox") then round_trip_lines
   else empty end),
  (if measured("Cpu") then cpu_lines else empty end),
  ($runs[] | select(.error_occurred) | "\(.name) FAILED: \(.error_message)");

# One line a size: the size, its megapixels, then the median, min and max of the floor and of
# each mode's frame in ms, then of each mode's ratio to the floor.
def plot:
  "# size megapixels floor_ms min max"
    + (modes | map(" \(.)_ms min max") | add) + (modes | map(" \(.)_x_floor min max") | add),
  (sizes[] as $size
   | ["\($size[0])x\($size[1])", $size[0] * $size[1] / 1e6]
     + (floor_of($size) | [.median, .min, .max] | map(. / 1000))
     + [modes[] as $mode | spread(frame($mode; $size); "frame_us") | .median, .min, .max
        | . / 1000]
     + [modes[] as $mode | spread(frame($mode; $size); "x_floor") | .median, .min, .max]
   | map(tostring) | join(" "));

if $output == "plot" then plot else summary end
