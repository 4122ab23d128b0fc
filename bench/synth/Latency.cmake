# SPDX-License-Identifier: GPL-3.0-or-later
# Change-to-output latency and stop time on the real sound service; needs a
# sound server (see the top of bench_latency.cpp).
add_executable(bench_latency bench_latency.cpp)
target_link_libraries(bench_latency PRIVATE sound_output benchmark::benchmark)
