# The frame's time against the window's pixel count, from the data that scripts/bench
# writes from Google Benchmark's JSON output (bench/figures.jq): above, the floor and the
# program in each mode; below, each mode's ratio to the floor. Medians, with the range over
# the repetitions. The pixel axis and the time axis are logarithmic, so a time that grows in
# proportion to the pixels runs parallel to the dashed line, and a ratio that stays flat means
# the frame grows as its floor does.
# Run as: gnuplot -e "data='frame_sizes.dat'; output='frame_sizes.png'" frame_sizes.gp

set terminal pngcairo size 720,640 font ",10"
set output output
set logscale x
set xrange [0.28:10.5]
set grid
set key top left

# The floor at the largest size (the last line), for the line of time in proportion to the
# pixels.
stats data using 2 nooutput
last = STATS_records - 1
stats data every ::last::last using 2 nooutput
last_pixels = STATS_max
stats data every ::last::last using 3 nooutput
proportional(x) = STATS_max * x / last_pixels

set multiplot layout 2,1
set title "Time per frame against pixel count (llvmpipe, Xvfb)"
set ylabel "ms per frame"
set logscale y
set format y "%g"
set format x ""
set bmargin 1
plot proportional(x) with lines dt 2 lc rgb "#999999" title "in proportion to the pixels", \
     data using 2:3:4:5 with yerrorlines lw 2 lc rgb "#555555" title "floor (clear + swap)", \
     data using 2:6:7:8 with yerrorlines lc rgb "#b06000" title "ambient", \
     data using 2:9:10:11 with yerrorlines lc rgb "#e09000" title "diffuse", \
     data using 2:12:13:14 with yerrorlines lc rgb "#3070c0" title "specular"

set title "Frame over floor"
unset logscale y
set ylabel "ratio"
set yrange [0.85:1.3]
set key top right
set format x "%g"
set bmargin
set tmargin 1
set xlabel "window size (pixels, log scale)"
plot 1.10 with lines dt 2 lc rgb "#cc0000" title "1.10", \
     data using 2:15:16:17:xticlabels(1) with yerrorlines lc rgb "#b06000" title "ambient", \
     data using 2:18:19:20 with yerrorlines lc rgb "#e09000" title "diffuse", \
     data using 2:21:22:23 with yerrorlines lc rgb "#3070c0" title "specular"
unset multiplot
