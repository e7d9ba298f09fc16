#!/bin/sh
# Runs a test against a real protected store: a private D-Bus session with an
# unlocked gnome-keyring, under a temporary HOME. Never the user's keychain.
set -eu
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
dbus-run-session -- sh -c 'printf "x\n" | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null && "$@"' sh "$@"
