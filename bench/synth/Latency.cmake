# Change-to-output latency on the real SDL2 sound service; needs a sound
# server (see the top of bench_latency.cpp).
find_package(SDL2 REQUIRED)
add_executable(bench_latency bench_latency.cpp)
target_link_libraries(bench_latency PRIVATE synth SDL2::SDL2 benchmark::benchmark)
