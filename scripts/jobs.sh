#!/usr/bin/env bash
# Parallel build jobs: one per core, but no more than one per 2 GiB of memory (test files with
# debug info and the sanitizers take over a gigabyte each to compile).
cores=$(nproc)
mem_gib=$(awk '/MemTotal/ {print int($2 / 1048576)}' /proc/meminfo)
by_mem=$(( mem_gib / 2 ))
[ "$by_mem" -lt 1 ] && by_mem=1
echo $(( cores < by_mem ? cores : by_mem ))
