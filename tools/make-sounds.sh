#!/bin/sh
# Remakes the game's sounds: synthesizes them (tools/sound-synth/fpsynth.py), encodes them to
# Ogg Vorbis under assets/sounds/ and checks the decoded files (peaks at or below -1 dBFS).
# Needs python3 and oggenc/oggdec (Debian package vorbis-tools).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/assets/sounds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for tool in python3 oggenc oggdec; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "make-sounds: $tool is missing (apt-get install python3 vorbis-tools)" >&2
        exit 1
    }
done

python3 "$root/tools/sound-synth/fpsynth.py" render "$work"
mkdir -p "$out"
for wav in "$work"/*.wav; do
    name=$(basename "$wav" .wav)
    # Quality 3 (about 110 kbit/s for stereo, less for these mono files) keeps the bells clean.
    oggenc --quiet --quality 3 --discard-comments -o "$out/$name.ogg" "$wav"
    oggdec --quiet -o "$work/$name.decoded.wav" "$out/$name.ogg"
done
python3 "$root/tools/sound-synth/fpsynth.py" measure "$work"/*.decoded.wav
du -cb "$out"/*.ogg | tail -n 1 | awk '{ printf "total: %d bytes\n", $1 }'
