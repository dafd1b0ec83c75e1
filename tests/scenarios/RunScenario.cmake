# Runs one scenario script on a fresh data folder. Lines "# args: ..." add
# options to the launch; "# then: OTHER.tavlo args..." chains a second launch on
# the same data folder (closing and reopening the game). OTHER is relative to
# the script's folder, its own "# args:" lines apply too, and it may chain on
# in turn. A launch runs in its script's folder, so a file named in its
# options (a settings file) is found beside the script. Every launch writes its screenshots and dumps to the same out folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(fname ${SCRIPT} NAME)
set(expect_fail FALSE)
if(fname MATCHES "\\.fails\\.tavlo$")
  set(expect_fail TRUE)
endif()

# The launches to run, in order; each entry is the script and its extra
# options joined by "|".
# EXTRA_ARGS (optional): options for the first launch, as a "# args:" line would add.
set(queue "${SCRIPT}")
if(DEFINED EXTRA_ARGS)
  separate_arguments(extra_first UNIX_COMMAND "${EXTRA_ARGS}")
  string(REPLACE ";" "|" extra_first "${extra_first}")
  set(queue "${SCRIPT}|${extra_first}")
endif()
set(launch 0)
while(queue)
  list(POP_FRONT queue entry)
  math(EXPR launch "${launch} + 1")
  string(REPLACE "|" ";" args "${entry}")
  list(POP_FRONT args current)
  get_filename_component(dir ${current} DIRECTORY)
  file(STRINGS ${current} lines)
  set(chained "")
  foreach(l ${lines})
    if(l MATCHES "^# args: (.*)$")
      separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(APPEND args ${extra})
    elseif(l MATCHES "^# then: ([^ ]+)(.*)$")
      separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_2}")
      string(REPLACE ";" "|" joined "${dir}/${CMAKE_MATCH_1};${extra}")
      list(APPEND chained "${joined}")
    endif()
  endforeach()
  # The chained launches follow this one, before any still waiting.
  list(PREPEND queue ${chained})
  message("launch ${launch}: ${current} ${args}")
  execute_process(
    COMMAND ${TAVLO} --headless --data-dir ${WORK}/data --out ${WORK}/out --script ${current} ${args}
    WORKING_DIRECTORY ${dir}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(expect_fail)
    if(NOT rc EQUAL 1)
      message(FATAL_ERROR "expected the script to fail with status 1, got ${rc}")
    endif()
    if(NOT err MATCHES "${fname}:[0-9]+: expected")
      message(FATAL_ERROR "expected a FILE:LINE: message naming the failed line")
    endif()
    break()
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "scenario failed with status ${rc} in launch ${launch} (${current})")
  endif()
endwhile()
