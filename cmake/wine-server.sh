#!/bin/sh
# Keeps one wineserver running in WINEPREFIX for as long as the tests run.
#
# A wineserver that was started on demand shuts down shortly after the last
# program of its prefix has ended. A test program started in that moment
# (ctest runs several at a time) connects to a server that is going away and
# dies with "wine client error: ... Connection reset by peer" before its
# first line runs. A persistent server never goes away until it is told to.
#
# The first program in a fresh server boots the prefix's service processes,
# which then live as long as the server and keep whatever output the program
# had. They are booted here with /dev/null for input and output, so that no
# test, and no ctest run asking a test program for its tests, ever waits for
# a pipe that a service holds open.
#
# Usage: wine-server.sh start|stop
set -eu

case $1 in
start)
    # An earlier server, on demand or left by an interrupted run, goes first.
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit 0 </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k 2>/dev/null || true
    wineserver -w
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
