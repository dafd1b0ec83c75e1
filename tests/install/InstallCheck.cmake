# Installs the built game into a temporary prefix, moves the whole prefix, and
# runs the moved game headless from another folder: it must find its assets
# beside itself, reach the home screen and save under the data folder it is
# given, and nothing may be written into the moved prefix or the working folder.
#   cmake -DBUILD=<build dir> -DSCRIPT=<reach_home.tavlo> -DWORK=<scratch> -P InstallCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/home)
set(skip_tutorial "{ \"tutorial\": { \"skip\": true } }\n")

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component game
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/tavlo share/tavlo/assets/art/art_index.json share/applications/org.tavlo.Tavlo.desktop
          share/metainfo/org.tavlo.Tavlo.metainfo.xml share/icons/hicolor/256x256/apps/org.tavlo.Tavlo.png)
  if(NOT EXISTS ${WORK}/prefix/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE wavs ${WORK}/prefix/*.wav)
if(wavs)
  message(FATAL_ERROR "uncompressed sound was installed: ${wavs}")
endif()

file(RENAME ${WORK}/prefix ${WORK}/moved)
set(game ${WORK}/moved/bin/tavlo)
set(env ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CONFIG_HOME HOME=${WORK}/home
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)

execute_process(COMMAND ${env} ${game} --version WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE version)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^tavlo [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "tavlo --version gave '${version}' (${rc})")
endif()

# With --data-dir DIR the settings beside DIR count.
file(WRITE ${WORK}/tavlo-settings.json "${skip_tutorial}")
execute_process(COMMAND ${env} ${game} --headless --data-dir ${WORK}/data --script ${SCRIPT} --out ${WORK}/out
  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved game failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORK}/data/save.db OR NOT EXISTS ${WORK}/out/home.png)
  message(FATAL_ERROR "no save or screenshot under the given folders:\n${out}\n${err}")
endif()
file(READ ${WORK}/data/tavlo.log log)
if(NOT log MATCHES "Assets from ${WORK}/moved/share/tavlo/assets")
  message(FATAL_ERROR "the moved game did not take the assets beside it:\n${log}")
endif()
file(GLOB stray ${WORK}/elsewhere/*)
if(stray)
  message(FATAL_ERROR "the game wrote into its working folder: ${stray}")
endif()

# Without --data-dir: the save goes to ~/.local/share/tavlo and the settings
# come from ~/.config/tavlo/settings.json.
file(WRITE ${WORK}/home/.config/tavlo/settings.json "${skip_tutorial}")
execute_process(COMMAND ${env} ${game} --headless --script ${SCRIPT} --out ${WORK}/out2
  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/home/.local/share/tavlo/save.db)
  message(FATAL_ERROR "without --data-dir no game saved in ~/.local/share/tavlo (${rc}):\n${out}\n${err}")
endif()
message(STATUS "installed, moved and played from ${WORK}/moved")
