# CTest cases of master_check, included from tests/tools/CMakeLists.txt.
set(TAVLO_MASTER_SOURCE ${PROJECT_SOURCE_DIR}/assets/master)
set(MASTER_CHECK_DIR ${PROJECT_SOURCE_DIR}/tools/master_check)

# The shipped data passes.
add_test(NAME master_check_shipped_data COMMAND master_check ${TAVLO_MASTER_SOURCE})
set_tests_properties(master_check_shipped_data PROPERTIES PASS_REGULAR_EXPRESSION "^OK")

# A copy with one broken row fails and names the table, the row and the field.
# Each case: name | table | row (0-based) | text to replace on that row | replacement | expected message.
set(cases
  "broken_lot|GachaDetailList|3|\"Lot\": 4,|\"Lot\": \"abc\",|table GachaDetailList, row 3, field Lot: expected an integer, found \"abc\""
  "rank_order|RankExpList|4|\"Rank\": 5|\"Rank\": 6|table RankExpList, row 4, field Rank: expected 5 (the row's position + 1), found 6"
  "wrong_marker|Tops2|0|\"UUID\": \"T2_00001\",|\"UUID\": \"T3_00001\",|table Tops2, row 0, field UUID: \"T3_00001\" leads the game to list Tops3"
  "empty_text|TranslationList|38|\"English\": \"Wheat\"}|\"English\": \"\"}|table TranslationList, row 38, field English: is empty"
  "unwearable_prize|GachaDetailList|0|\"Type\": \"Tops1\", \"Name\": \"T1_00001\",|\"Type\": \"BraceletLeft\", \"Name\": \"BRB_L00001\",|table GachaDetailList, row 0, field Type: \"BRB_L00001\" is a prize of BraceletLeft, but its UUID leads the game to list BraceletDouble"
  "bad_slot|Bottoms1|0|\"CostumeType\": \"Bottoms\",|\"CostumeType\": \"Skirt\",|table Bottoms1, row 0, field CostumeType: expected a CostumeType name")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 table)
  list(GET parts 2 row)
  list(GET parts 3 find)
  list(GET parts 4 replace)
  list(GET parts 5 expect)
  add_test(NAME master_check_${name}
    COMMAND ${CMAKE_COMMAND}
      -DCHECKER=$<TARGET_FILE:master_check>
      -DSOURCE=${TAVLO_MASTER_SOURCE}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/broken_${name}
      -DTABLE=${table} -DROW=${row} -DFIND=${find} -DREPLACE=${replace} -DEXPECT=${expect}
      -P ${MASTER_CHECK_DIR}/BreakRow.cmake)
endforeach()

# Every sprite and picture the master data names is in the baked art.
if(TARGET tavlo_art)
  add_test(NAME master_check_art COMMAND master_check --art ${TAVLO_ASSET_OUT}/art ${TAVLO_MASTER_SOURCE})
  set_tests_properties(master_check_art PROPERTIES PASS_REGULAR_EXPRESSION "^OK")
endif()
