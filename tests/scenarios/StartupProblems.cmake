# Two launches that start in trouble.
# A save file that cannot be read is moved aside, and the notice about it reads
# in the player's language: with no language setting, a Japanese system locale
# gives the Japanese notice, any other locale the English one.
# Game data that cannot be used shows the error panel on the title screen, and
# the title stays there however the player taps.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "expected status 0 from ${ARGN}, got ${rc}")
  endif()
endfunction()

file(WRITE ${WORK}/no_tutorial.json "{ \"tutorial\": { \"skip\": true } }\n")
foreach(case "ja_JP.UTF-8|セーブデータを読み込めなかったため" "C.UTF-8|Your save data could not be read")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 locale)
  list(GET parts 1 expected)
  set(data ${WORK}/data_${locale})
  file(MAKE_DIRECTORY ${data})
  file(WRITE ${data}/save.db "this is not a save file\n")
  file(WRITE ${WORK}/notice.tavlo
    "wait 1.5\n"
    "expect-text-contains PopupMessage/Panel/Message \"${expected}\"\n"
    "screenshot save_notice_${locale}.png\n")
  run(${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES LANG=${locale}
      ${TAVLO} --headless --data-dir ${data} --out ${WORK}/out --settings ${WORK}/no_tutorial.json
      --script ${WORK}/notice.tavlo)
endforeach()

# The shipped art and sound beside game data with a row of the wrong type, and
# beside no game data at all: both show the error panel.
file(WRITE ${WORK}/broken.tavlo
  "wait 1.5\n"
  "expect-active MasterDataError\n"
  "tap-at 540 200\n"
  "tap-at 540 1750\n"
  "tap-at 540 960\n"
  "wait 3\n"
  "expect-scene Title\n"
  "expect-active MasterDataError\n"
  "screenshot master_error.png\n")
foreach(kind broken missing)
  set(assets ${WORK}/assets_${kind})
  file(MAKE_DIRECTORY ${assets}/master)
  file(CREATE_LINK ${ASSETS}/art ${assets}/art SYMBOLIC)
  file(CREATE_LINK ${ASSETS}/audio ${assets}/audio SYMBOLIC)
  if(kind STREQUAL "broken")
    file(READ ${ASSETS}/master/GameMaster.json master)
    string(REPLACE "\"Rank\":1}" "\"Rank\":\"one\"}" master "${master}")
    file(WRITE ${assets}/master/GameMaster.json "${master}")
  endif()
  file(WRITE ${WORK}/${kind}.json "{ \"assets\": { \"root\": \"${assets}\" } }\n")
  run(${TAVLO} --headless --data-dir ${WORK}/data_${kind} --out ${WORK}/out_${kind} --lang en
      --settings ${WORK}/${kind}.json --script ${WORK}/broken.tavlo)
endforeach()
