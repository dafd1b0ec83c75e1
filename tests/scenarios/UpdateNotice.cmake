# The operators offer a newer version: tavlo set-update-info refuses a
# malformed version, then the next launch shows the update notice and its OK
# opens the store link; a launch that finds the data store down shows the
# read-error notice instead, whose OK reloads the "Loading" scene.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)

function(run expect_rc)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc EQUAL ${expect_rc})
    message(FATAL_ERROR "expected status ${expect_rc} from ${ARGN}, got ${rc}")
  endif()
endfunction()

run(1 ${TAVLO} set-update-info --data-dir ${data} --version "1.x" --store-url https://store.example/tavlo)
run(1 ${TAVLO} set-update-info --data-dir ${data} --version 99.0 --store-url "javascript:alert(1)")
run(0 ${TAVLO} set-update-info --data-dir ${data} --version 99.0 --store-url https://store.example/tavlo)

file(WRITE ${WORK}/notice.tavlo
  "wait 2\n"
  "expect-text-contains PopupMessage/Panel/Message \"new version\"\n"
  "screenshot update_notice.png\n"
  "tap OkButton\n"
  "wait 1\n"
  "expect-scene Title\n")
run(0 ${TAVLO} --headless --data-dir ${data} --out ${WORK}/out --lang en --settings ${CMAKE_CURRENT_LIST_DIR}/tutorial_done.json --script ${WORK}/notice.tavlo)
file(READ ${data}/tavlo.log log)
if(NOT log MATCHES "OpenStore" OR NOT log MATCHES "https://store.example/tavlo")
  message(FATAL_ERROR "expected the notice's OK to open the store link")
endif()

file(WRITE ${WORK}/down.tavlo
  "backend fail\n"
  "wait 2\n"
  "expect-text-contains PopupMessage/Panel/Message \"データの読み込みに失敗しました\"\n"
  "backend ok\n"
  "tap OkButton\n"
  "wait 2\n"
  # The loading screen leads on home: without the reload the launch stays on the title.
  "expect-scene Home\n")
run(0 ${TAVLO} --headless --data-dir ${WORK}/data2 --out ${WORK}/out --lang en --settings ${CMAKE_CURRENT_LIST_DIR}/tutorial_done.json --script ${WORK}/down.tavlo)
