# CTest cases of synth, included from tests/tools/CMakeLists.txt.
set(SYNTH_DATA ${PROJECT_SOURCE_DIR}/tools/synth/testdata)
file(GLOB SYNTH_SHIPPED ${PROJECT_SOURCE_DIR}/assets/audio/*/*.score)
add_test(NAME synth_shipped_scores COMMAND synth --check ${SYNTH_SHIPPED})

# Broken scores are refused with the file, the line and the reason.
# Each case: name | file | expected message
set(synth_cases
  "bar_check|bar_check.score|bar_check.score:5: bar check: voice v is at beat 3"
  "short_voice|short_voice.score|voice b lasts 4.000000 beats, the loop 8"
  "unknown_instrument|unknown_instrument.score|unknown_instrument.score:3: voice v uses unknown instrument 'piano'"
  "bad_pitch|bad_pitch.score|bad_pitch.score:4: bad pitch 'H4'")
foreach(c ${synth_cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 expect)
  add_test(NAME synth_refuses_${name} COMMAND synth --check ${SYNTH_DATA}/${file})
  set_tests_properties(synth_refuses_${name} PROPERTIES WILL_FAIL TRUE)
  add_test(NAME synth_explains_${name} COMMAND synth --check ${SYNTH_DATA}/${file})
  set_tests_properties(synth_explains_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
endforeach()
