# shellcheck shell=bash disable=SC2154 # root, me, build ...: the other libraries' variables
# The icon, from the program's own picture (scripts/package --icon): the specular mode, full
# screen on a large private X server so that the cubes are drawn big, caught at the turn where
# the nearer cube shows the most of its sides; the black around the cubes made transparent;
# both cubes, centred on a square, in each size of the hicolor theme. Sourced after
# lib/common.sh and lib/package_deb.sh.

icon_program=
stop_icon_program() {
    if [ -n "$icon_program" ]; then stop_process "$icon_program"; fi
}

make_icon() {
    configure_package package || exit 1
    compile_package
    local width=2100 height=1500
    XVFB_SCREEN="${width}x${height}x24" start_xserver
    local shots="$build/icon"
    rm -rf "$shots"
    mkdir -p "$shots"
    "$build/iluminacao" &
    icon_program=$!
    at_exit stop_icon_program
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Exemplo de Ilumina' | head -n 1)
    [ -n "$window" ] || { say "$me: the program's window did not appear"; exit 1; }
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 e Up
    local tenths
    for ((tenths = 0; tenths < 100; tenths++)); do
        xdotool getwindowgeometry "$window" | grep -q "Geometry: ${width}x${height}" && break
        sleep 0.1
    done
    [ "$tenths" -lt 100 ] || { say "$me: the window did not go full screen"; exit 1; }
    sleep 0.5

    # The rows below the middle show only the nearer cube (the farther one is raised), so the
    # lit pixels of one such row measure how wide the nearer cube stands at that turn.
    local row=$((height / 2 + height / 16)) shot best="" best_width=-1 lit i
    for ((i = 0; i < 24; i++)); do
        shot="$shots/$(printf '%02d' "$i").png"
        import -window "$window" "$shot"
        lit=$(convert "$shot" -crop "${width}x1+0+${row}" +repage -fill white +opaque black \
            -colorspace gray -format '%[fx:round(mean*w)]' info:)
        if [ "$lit" -gt "$best_width" ]; then
            best=$shot
            best_width=$lit
        fi
        sleep 0.1
    done
    xdotool key Escape
    local status=0
    wait "$icon_program" || status=$?
    icon_program=
    [ "$status" -eq 0 ] || { say "$me: Esc ended the program with status $status"; exit 1; }

    # Exact black is the background only: no lit face of the specular mode is that dark.
    local cubes="$shots/cubes.png"
    convert "$best" -transparent black -trim +repage "$cubes"
    local side
    side=$(identify -format '%[fx:round(max(w,h)*1.04)]' "$cubes")
    local size icon
    for size in 16 24 32 48 64 128 256; do
        icon="$root/data/icons/hicolor/${size}x${size}/apps/iluminacao.png"
        mkdir -p "$(dirname "$icon")"
        convert "$cubes" -background none -gravity center -extent "${side}x${side}" \
            -resize "${size}x${size}" -strip -define png:color-type=6 "$icon"
        echo "$icon"
    done
    echo "From $best (the nearer cube $best_width pixels wide on row $row)."
}
