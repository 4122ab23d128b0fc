# SPDX-License-Identifier: GPL-3.0-or-later
# The sound output playing real sound to the private test sound server.
add_executable(test_real_sound test_real_sound.cpp)
target_link_libraries(test_real_sound PRIVATE sound_output process_state sound_recorder sound_oracle GTest::gtest_main)
add_test(NAME real_sound COMMAND test_real_sound)
palvos_sound_test(real_sound)
set_tests_properties(real_sound PROPERTIES LABELS "core;sound")
palvos_tsan_test(real_sound test_real_sound)

# The same on the private PipeWire graph.
add_test(NAME real_sound_pipewire COMMAND test_real_sound)
palvos_pipewire_test(real_sound_pipewire)
set_tests_properties(real_sound_pipewire PROPERTIES LABELS "core;sound;pipewire")

# The playing thread's scheduling, on the private PulseAudio server.
add_executable(test_realtime_play test_realtime_play.cpp)
target_link_libraries(test_realtime_play PRIVATE sound_output GTest::gtest_main)
add_test(NAME realtime_play COMMAND test_realtime_play)
palvos_sound_test(realtime_play)
set_tests_properties(realtime_play PROPERTIES LABELS "core;sound")
