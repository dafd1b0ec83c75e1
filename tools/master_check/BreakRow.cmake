# Copies the master data to WORK, replaces FIND by REPLACE on row ROW of TABLE
# (one row per line; the first line is "["), runs the checker and expects exit
# status 1 and the message EXPECT in its output.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK})

set(path ${WORK}/${TABLE}.json)
file(READ ${path} text)

# Start of line ROW + 1 (JSON brackets keep us from treating the text as a CMake list).
set(start 0)
math(EXPR skip "${ROW} + 1")
foreach(i RANGE 1 ${skip})
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "\n" nl)
  if(nl EQUAL -1)
    message(FATAL_ERROR "${TABLE} has no row ${ROW}")
  endif()
  math(EXPR start "${start} + ${nl} + 1")
endforeach()
string(SUBSTRING "${text}" 0 ${start} head)
string(SUBSTRING "${text}" ${start} -1 rest)
string(FIND "${rest}" "\n" nl)
string(SUBSTRING "${rest}" 0 ${nl} target)
string(SUBSTRING "${rest}" ${nl} -1 tail)

string(FIND "${target}" "${FIND}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "row ${ROW} of ${TABLE} does not contain ${FIND}: ${target}")
endif()
string(REPLACE "${FIND}" "${REPLACE}" broken "${target}")
file(WRITE ${path} "${head}${broken}${tail}")

execute_process(COMMAND ${CHECKER} ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${status}\n${out}${err}")
endif()
string(FIND "${out}" "${EXPECT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "expected the message\n  ${EXPECT}\nin\n${out}")
endif()
message(STATUS "${out}")
file(REMOVE_RECURSE ${WORK})
