# tavlo grant-diamonds: refused before the game has run in the folder; after a
# first launch it grants to the installation's account, and the next launch
# shows the granted paid diamonds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)

function(run expect_rc)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(expect_rc STREQUAL "fail")
    if(rc EQUAL 0)
      message(FATAL_ERROR "expected ${ARGN} to fail")
    endif()
  elseif(NOT rc EQUAL ${expect_rc})
    message(FATAL_ERROR "expected status ${expect_rc} from ${ARGN}, got ${rc}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

run(1 ${TAVLO} grant-diamonds 100 --data-dir ${data})
if(NOT out MATCHES "Start the game once")
  message(FATAL_ERROR "expected the refusal to tell the player to start the game once")
endif()
if(EXISTS ${data}/backend.db OR EXISTS ${data}/save.db)
  message(FATAL_ERROR "a refused grant must not create the game's files")
endif()

file(WRITE ${WORK}/launch.tavlo "wait 1\nexpect-save BACKEND_ACCOUNT true\nexpect-paid-diamonds 0\n")
run(0 ${TAVLO} --headless --data-dir ${data} --out ${WORK}/out --script ${WORK}/launch.tavlo)

run(0 ${TAVLO} grant-diamonds 250 --data-dir ${data})
if(NOT out MATCHES "Paid diamond balance: 250")
  message(FATAL_ERROR "expected the new balance 250 in the output")
endif()
run(0 ${TAVLO} grant-diamonds 30 --data-dir ${data})
if(NOT out MATCHES "Paid diamond balance: 280")
  message(FATAL_ERROR "expected the new balance 280 in the output")
endif()
run(fail ${TAVLO} grant-diamonds 0 --data-dir ${data})
run(fail ${TAVLO} grant-diamonds lots --data-dir ${data})

file(WRITE ${WORK}/relaunch.tavlo "wait 1\nexpect-paid-diamonds 280\n")
run(0 ${TAVLO} --headless --data-dir ${data} --out ${WORK}/out --script ${WORK}/relaunch.tavlo)
