#!/bin/sh
# compile-relocatable-pch.sh <header> <output> <compiler> <arguments...>
#
# Precompiles <header> (with Clang) into <output> so that the result names no folder of the
# build: the header is read from standard input and the compiler runs in the root folder (a
# precompiled header records the absolute names of its main file and of its output's folder),
# without the files' timestamps. <output>.d lists the headers it read.
set -eu
header=$1
output=$2
shift 2
cd /
"$@" -Xclang -fno-pch-timestamp -fpch-instantiate-templates -MD -MF "$output.d" -MT "$output" \
    -x c++-header - -o - < "$header" > "$output.tmp"
mv "$output.tmp" "$output"
