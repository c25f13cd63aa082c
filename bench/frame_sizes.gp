# The frame's time against the window's pixel count, from the data that the benchmark writes
# (bench/plot.cpp): the floor and the program in each mode, the median with the range over
# the repetitions. Both axes are logarithmic, so a cost that grows with the pixels is a line
# of slope 1 and a constant ratio to the floor is a constant gap.
# Run as: gnuplot -e "data='frame_sizes.dat'; output='frame_sizes.png'" frame_sizes.gp

set terminal pngcairo size 720,450 font ",10"
set output output
set title "Frame time against pixel count (llvmpipe)"
set xlabel "window size (ticks at the sizes measured; pixels, log scale)"
set ylabel "time per frame (ms)"
set logscale xy
set grid
set key top left
set format y "%g"
set xrange [0.28:10.5]

plot data using 2:3:4:5:xticlabels(1) with yerrorlines lw 2 lc rgb "#555555" title "floor (clear + swap)", \
     data using 2:6:7:8 with yerrorlines lc rgb "#b06000" title "ambient", \
     data using 2:9:10:11 with yerrorlines lc rgb "#e09000" title "diffuse", \
     data using 2:12:13:14 with yerrorlines lc rgb "#3070c0" title "specular"
