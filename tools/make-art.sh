#!/bin/sh
# Remakes every picture of the game's screens (assets/ui/*.png) from its SVG source in
# assets/art/src, the stamps (assets/stamps/*.png from assets/stamps/src) and the colouring pages
# (assets/pages/*.png from assets/pages/src). Run from anywhere:  sh tools/make-art.sh [--sheet FILE]
# --sheet FILE also writes a contact sheet of every picture (ImageMagick's montage) to look them
# over at a glance.
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert; optipng, when
# installed, shrinks the files.
# Only the art needs these tools: the game's build and tests use the committed PNGs.
set -eu

sheet=
case "${1:-}" in
    --sheet)
        [ -n "${2:-}" ] || { echo "make-art: --sheet needs a file name" >&2; exit 2; }
        sheet=$2 ;;
    "") ;;
    *) echo "usage: sh tools/make-art.sh [--sheet FILE]" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
src="$root/assets/art/src"
out="$root/assets/ui"

command -v rsvg-convert >/dev/null 2>&1 || {
    echo "make-art: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 1
}
have_optipng=no
command -v optipng >/dev/null 2>&1 && have_optipng=yes

mkdir -p "$out"

# name width height
pictures='
title 1024 512
progress_frame 1024 128
progress_fill 1024 128
home_background 1280 800
painting_background 1280 800
icon 512 512
popup_panel 512 512
button_play 256 256
button_grownups 256 256
button_close 256 256
button_home 256 256
button_options 256 256
button_clear 256 256
button_settings 256 256
button_round 256 256
button_no_thanks 256 256
sound_none 256 256
sound_music 256 256
sound_effects 256 256
switch_off 256 256
touch_single 256 256
touch_multi 256 256
star_empty 256 256
star_full 256 256
hold_ring 256 256
hold_button 256 256
icon_more_games 256 256
icon_privacy 256 256
icon_rate 256 256
swatch 256 256
swatch_rainbow 256 256
swatch_ring 256 256
tool_brush 256 256
tool_crayon 256 256
tool_glitter 256 256
tool_stamp 256 256
tool_bucket 256 256
tool_eraser 256 256
tool_undo 256 256
tool_redo 256 256
tool_pages 256 256
page_blank 256 256
size_small 256 256
size_medium 256 256
size_large 256 256
gallery_frame 320 200
gallery_new_page 320 200
gallery_replay 256 256
gallery_export 256 256
gallery_delete 256 256
'

# Every source must be listed, so a new drawing cannot be silently left out. Parts drawn by
# several pictures live in assets/art/src/parts and are not pictures of their own.
for svg in "$src"/*.svg; do
    name=$(basename "$svg" .svg)
    printf '%s\n' "$pictures" | grep -q "^$name " || {
        echo "make-art: $name.svg has no size in tools/make-art.sh" >&2
        exit 1
    }
done

printf '%s\n' "$pictures" | while read -r name width height; do
    [ -n "$name" ] || continue
    [ -f "$src/$name.svg" ] || {
        echo "make-art: missing source $src/$name.svg" >&2
        exit 1
    }
    # Write beside the target and rename, so a failed run never leaves a half-written picture.
    tmp="$out/.$name.tmp.png"
    if ! rsvg-convert --width "$width" --height "$height" --format png --output "$tmp" \
        "$src/$name.svg"; then
        rm -f "$tmp"
        echo "make-art: could not render $name.svg" >&2
        exit 1
    fi
    if [ "$have_optipng" = yes ]; then
        optipng -quiet -o2 -strip all "$tmp"
    fi
    mv "$tmp" "$out/$name.png"
    echo "made assets/ui/$name.png (${width}x${height})"
done

command -v convert >/dev/null 2>&1 || {
    echo "make-art: convert not found (apt-get install imagemagick)" >&2
    exit 1
}

# render SOURCE WIDTH HEIGHT TARGET CONVERT-OPTIONS...: renders beside the target, post-processes
# with ImageMagick, and renames, so a failed run never leaves a half-written picture.
render() {
    source=$1 width=$2 height=$3 target=$4
    shift 4
    tmp="$(dirname "$target")/.$(basename "$target" .png).tmp.png"
    if ! rsvg-convert --width "$width" --height "$height" --format png --output "$tmp" "$source" ||
        ! convert "$tmp" "$@" "PNG32:$tmp"; then
        rm -f "$tmp"
        echo "make-art: could not render $source" >&2
        exit 1
    fi
    if [ "$have_optipng" = yes ]; then
        optipng -quiet -o2 -strip all "$tmp"
    fi
    mv "$tmp" "$target"
    echo "made ${target#"$root"/} (${width}x${height})"
}

# Stamps: the bitmap brush paints every pixel that is not fully transparent, in copy mode, so the
# edge is cut at half transparency instead of leaving see-through pixels in the picture.
mkdir -p "$root/assets/stamps"
for svg in "$root"/assets/stamps/src/*.svg; do
    name=$(basename "$svg" .svg)
    render "$svg" 128 128 "$root/assets/stamps/$name.png" -channel A -threshold 50% +channel
done

# Colouring pages: pure black outlines on pure white, no grey edge pixels. The same picture is
# the page's mask layer, so every area between the outlines is one flat colour.
mkdir -p "$root/assets/pages"
for svg in "$root"/assets/pages/src/*.svg; do
    name=$(basename "$svg" .svg)
    render "$svg" 1280 800 "$root/assets/pages/$name.png" -background white -alpha remove \
        -colorspace Gray -threshold 60% -colorspace sRGB -alpha on
done

if [ -n "$sheet" ]; then
    command -v montage >/dev/null 2>&1 || {
        echo "make-art: montage not found (apt-get install imagemagick)" >&2
        exit 1
    }
    # A mid grey shows both the white pictures and the dark outlines.
    montage "$out"/*.png -background '#8a8a8a' -geometry 200x200+6+6 -tile 8x "$sheet"
    echo "made contact sheet $sheet"
fi
