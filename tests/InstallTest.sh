#!/bin/sh
# A second installation renews the factory files and keeps what the unit has saved. Argument: the build folder.
set -eux
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
home=$root/var/mxr

cmake --install "$1" --prefix "$root"
test -x "$home/bin/mxr"
test -d "$root/mnt/nand"
test -s "$home/xml/input/InputSettings64.xml"

for file in xml/input/InputSettings1.xml xml/input/default/InputSettings1.xml help/TAKE.help; do
    echo changed >"$home/$file"
done
cmake --install "$1" --prefix "$root"
test "$(grep -rlx changed "$home")" = "$home/xml/input/InputSettings1.xml"
