# The tutorial quit and relaunched at one of its marked points (a line
# "#@ NAME FLAG SCREEN RESUME" of tutorial_first_steps.tavlo; CUT names it).
# The first launch plays the tutorial up to the mark and closes the game. The
# second opens it again, goes to the screen of the RESUME mark, where the
# tutorial must show itself again, and plays on from there to the end: the
# reward of ten diamonds. A third launch finds the reward paid once and no
# tutorial message left.
cmake_policy(SET CMP0054 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Each launch opens the game some minutes after the last one closed (the
# headless clock runs ahead of the real one while a script plays).
function(run script offset)
  execute_process(
    COMMAND ${TAVLO} --headless --data-dir ${WORK}/data --out ${WORK}/out --lang en --script ${script}
      --clock-offset ${offset}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a relaunch at ${CUT} failed in ${script} with status ${rc}")
  endif()
endfunction()

# The script's lines, blank ones included (a line holds no ";", "[" or "]").
file(READ ${SCRIPT} text)
if(text MATCHES "[][;]")
  message(FATAL_ERROR "${SCRIPT} holds a \";\", \"[\" or \"]\", which this script cannot pass on")
endif()
string(REPLACE "\n" ";" lines "${text}")

# Find the cut mark and the mark it resumes at, with that mark's screen.
set(resume "")
foreach(l ${lines})
  if(l MATCHES "^#@ ${CUT} [0-9]+ [A-Za-z]+ ([A-Za-z0-9]+)$")
    set(resume ${CMAKE_MATCH_1})
  endif()
endforeach()
if(resume STREQUAL "")
  message(FATAL_ERROR "no mark ${CUT} in ${SCRIPT}")
endif()
set(screen "")
foreach(l ${lines})
  if(l MATCHES "^#@ ${resume} [0-9]+ ([A-Za-z]+) ")
    set(screen ${CMAKE_MATCH_1})
  endif()
endforeach()

# Before the cut, and after the resume mark (which may come before the cut,
# when a relaunch goes back a step); no pictures on the way.
set(first_part "")
set(second_part "")
set(cut_seen FALSE)
set(resume_seen FALSE)
foreach(l ${lines})
  if(l MATCHES "^#@ ${CUT} ")
    set(cut_seen TRUE)
  endif()
  if(l MATCHES "^#@ ${resume} ")
    set(resume_seen TRUE)
  endif()
  if(l MATCHES "^(screenshot|dump) ")
    continue()
  endif()
  if(NOT cut_seen)
    string(APPEND first_part "${l}\n")
  endif()
  if(resume_seen)
    string(APPEND second_part "${l}\n")
  endif()
endforeach()

# The way from the title to the resume mark's screen.
set(way "wait 1.5\n")
if(NOT screen STREQUAL "Title")
  string(APPEND way "tap TapToStart\nwait 3\nexpect-scene Home\n")
endif()
if(screen STREQUAL "Cultivation")
  string(APPEND way "tap CultivationGate\nwait 3\nexpect-scene Cultivation\n")
elseif(screen STREQUAL "DressUp")
  string(APPEND way "tap DressUp\nwait 3\nexpect-scene DressUp\n")
endif()

file(WRITE ${WORK}/first.tavlo "${first_part}")
file(WRITE ${WORK}/second.tavlo "${way}${second_part}")
file(WRITE ${WORK}/third.tavlo
  "wait 1.5\n"
  "expect-inactive PopupMessage\n"
  "tap TapToStart\n"
  "wait 3\n"
  "expect-scene Home\n"
  "expect-inactive PopupMessage\n"
  "expect-text DiamondText 10\n"
  "expect-save-contains player_data \",23,\"\n")
run(${WORK}/first.tavlo 0)
run(${WORK}/second.tavlo 600)
run(${WORK}/third.tavlo 1200)
