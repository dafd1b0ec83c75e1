# CTest cases of bake_art, included from tests/tools/CMakeLists.txt.
set(BAKE_DATA ${PROJECT_SOURCE_DIR}/tools/bake_art/testdata)
set(BAKE_WORK ${CMAKE_CURRENT_BINARY_DIR}/bake_art_cases)

# A picture that shows nothing, two sprites of one name in a sheet, a
# thumbnail piece without a part name: each is refused with its reason.
# Each case: name | expected message | arguments separated by commas
set(bake_cases
  "empty_piece|empty_Main.svg: nothing visible to bake|sheet,--name,t,--out,${BAKE_WORK},${BAKE_DATA}/a/empty_Main.svg"
  "duplicate_sprite|t: sprite dot appears twice|sheet,--name,t,--out,${BAKE_WORK},${BAKE_DATA}/a/dot.svg,${BAKE_DATA}/b/dot.svg"
  "piece_without_part|nopart.svg: the file name must be UUID_PartsName|thumbs,--name,t,--out,${BAKE_WORK},${BAKE_DATA}/a/nopart.svg")
foreach(c ${bake_cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 expect)
  list(GET parts 2 args)
  string(REPLACE "," ";" args "${args}")
  add_test(NAME bake_art_refuses_${name} COMMAND bake_art ${args})
  set_tests_properties(bake_art_refuses_${name} PROPERTIES WILL_FAIL TRUE)
  add_test(NAME bake_art_explains_${name} COMMAND bake_art ${args})
  set_tests_properties(bake_art_explains_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expect}")
endforeach()
