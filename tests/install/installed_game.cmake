# Checks shared by the install and package tests: the contents of an
# installed tree (<root>/usr) and a headless run of its game with a
# temporary home folder.

function(kb_fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

function(kb_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(JOIN " " command ${ARGN})
    kb_fail("${command} failed (${rc}):\n${out}${err}")
  endif()
endfunction()

# Every file a player needs is there, and nothing from a developer's play.
function(kb_check_tree usr)
  set(data ${usr}/share/klatsboy/baseru)
  set(expected
      games/klatsboy games/kbtool
      share/klatsboy/baseru/config.cfg
      share/klatsboy/baseru/system/graph.dx share/klatsboy/baseru/system/snd.dx
      share/klatsboy/baseru/system/text.jpg
      share/klatsboy/baseru/models/grunt/grunt.kmd share/klatsboy/baseru/models/grunt/walk.bmp
      share/klatsboy/baseru/models/grunt/death1.wav
      share/klatsboy/baseru/models/soldier/soldier.kmd
      share/applications/org.klatsboy.Klatsboy.desktop
      share/metainfo/org.klatsboy.Klatsboy.metainfo.xml
      share/man/man6/klatsboy.6.gz share/man/man1/kbtool.1.gz
      share/doc/klatsboy/copyright share/doc/klatsboy/changelog.gz)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/klatsboy.png)
  endforeach()
  file(GLOB map_sources ${KB_SOURCE}/baseru/maps/*.txt)
  foreach(source ${map_sources})
    get_filename_component(name ${source} NAME_WE)
    list(APPEND expected share/klatsboy/baseru/maps/${name}.kmp)
  endforeach()
  file(GLOB demos RELATIVE ${KB_SOURCE}/baseru ${KB_SOURCE}/baseru/demos/*.kdm)
  foreach(demo ${demos})
    list(APPEND expected share/klatsboy/baseru/${demo})
  endforeach()
  foreach(file ${expected})
    if(NOT EXISTS ${usr}/${file})
      kb_fail("missing from the installed tree: ${file}")
    endif()
  endforeach()
  file(GLOB_RECURSE stray RELATIVE ${data} ${data}/conlog.txt ${data}/*.bmp.tmp ${data}/*.tmp
       ${data}/screenshots/*)
  if(stray)
    kb_fail("files of a developer's play were installed: ${stray}")
  endif()
  # The shipped settings, not whatever the build folder's play left.
  file(READ ${KB_SOURCE}/baseru/config.cfg shipped)
  file(READ ${data}/config.cfg installed)
  if(NOT shipped STREQUAL installed)
    kb_fail("the installed config.cfg is not the shipped one")
  endif()
  kb_run(desktop-file-validate ${usr}/share/applications/org.klatsboy.Klatsboy.desktop)
  kb_run(appstreamcli validate --no-net ${usr}/share/metainfo/org.klatsboy.Klatsboy.metainfo.xml)
  foreach(page man6/klatsboy.6 man1/kbtool.1)
    kb_run(sh -c "gzip -dc \"$1\" | groff -man -ww -z" groff ${usr}/share/man/${page}.gz)
  endforeach()
  # The licence travels with the game, as a Debian copyright file.
  file(READ ${usr}/share/doc/klatsboy/copyright copyright)
  if(NOT copyright MATCHES "License: GPL-3\\+" OR NOT copyright MATCHES "/usr/share/common-licenses/GPL-3")
    kb_fail("the copyright file does not state the GPL, version 3 or later:\n${copyright}")
  endif()
  file(READ ${usr}/share/metainfo/org.klatsboy.Klatsboy.metainfo.xml metainfo)
  if(NOT metainfo MATCHES "<project_license>GPL-3.0-or-later</project_license>")
    kb_fail("the metainfo does not name the project's licence")
  endif()
  # Stripped: no symbol table, no compiler notes.
  foreach(program games/klatsboy games/kbtool)
    execute_process(COMMAND readelf -S ${usr}/${program} OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.symtab|\\.comment|\\.debug_")
      kb_fail("${program} is not stripped:\n${sections}")
    endif()
  endforeach()
endfunction()

# The command line of the installed game.
function(kb_check_command_line game)
  execute_process(COMMAND ${game} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "klatsboy v0.03beta\n")
    kb_fail("${game} --version: ${rc} '${out}'")
  endif()
  execute_process(COMMAND ${game} --no-such-option RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: klatsboy")
    kb_fail("${game} --no-such-option: status ${rc}, '${err}'")
  endif()
endfunction()

# A listing of every entry under a folder, files with their size and time.
function(kb_listing folder out_var)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
  set(listing "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry})
      list(APPEND listing "${entry}/")
    else()
      file(TIMESTAMP ${entry} stamp "%s")
      file(SIZE ${entry} size)
      list(APPEND listing "${entry}:${size}:${stamp}")
    endif()
  endforeach()
  set(${out_var} "${listing}" PARENT_SCOPE)
endfunction()

# file(READ) drops carriage returns, so the bytes are compared in hex (at
# a whole byte).
function(kb_expect_in file text)
  file(READ ${file} content HEX)
  string(HEX "${text}" wanted)
  string(FIND "${content}" "${wanted}" at)
  math(EXPR odd "${at} % 2")
  if(at EQUAL -1 OR odd)
    file(READ ${file} shown)
    kb_fail("${file} lacks '${text}':\n${shown}")
  endif()
endfunction()

# Runs the installed game twice without a display: first with a fresh home
# folder (ended by SIGTERM, as a desktop session ends it), then with a home
# config.cfg that sets a name and quits.  Both write only to their home.
function(kb_play_headless usr work)
  set(game ${usr}/games/klatsboy)
  kb_check_command_line(${game})
  kb_listing(${usr}/share share_before)
  set(env ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${work}/player
          SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)

  execute_process(COMMAND ${env} timeout -s TERM 5 ${game} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(home ${work}/player/.local/share/klatsboy)
  if(NOT EXISTS ${home}/config.cfg OR NOT EXISTS ${home}/conlog.txt)
    kb_fail("no config.cfg and conlog.txt in ${home} (status ${rc}):\n${out}${err}")
  endif()
  # A first start reads the shipped script, so its values come back.
  kb_expect_in(${home}/config.cfg "ksensitivity 5\r\n")
  kb_expect_in(${home}/conlog.txt "]exec config")

  set(other ${work}/other-home)
  file(MAKE_DIRECTORY ${other})
  file(WRITE ${other}/config.cfg "p2name Packaged\r\nquit\r\n")
  execute_process(COMMAND ${env} timeout -s TERM 20 ${game} --homedir ${other}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    kb_fail("the game did not quit by its home script (status ${rc}):\n${out}${err}")
  endif()
  kb_expect_in(${other}/config.cfg "p2name Packaged\r\n")

  # The installed kbtool finds the installed data by itself and replays a
  # demo of the player's home folder without writing into share/.
  file(GLOB shipped_demos ${usr}/share/klatsboy/baseru/demos/*.kdm)
  list(GET shipped_demos 0 shipped_demo)
  file(MAKE_DIRECTORY ${home}/demos)
  file(COPY_FILE ${shipped_demo} ${home}/demos/mine.kdm)
  execute_process(COMMAND ${env} ${usr}/games/kbtool demo run ${home}/demos/mine.kdm
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"frames\":[1-9]")
    kb_fail("the installed kbtool did not replay a home demo (status ${rc}):\n${out}${err}")
  endif()
  execute_process(COMMAND ${env} ${usr}/games/kbtool demo video ${home}/demos/mine.kdm
                          --png ${work}/frames --to 0.1
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${work}/frames/000004.png)
    kb_fail("the installed kbtool made no frames of a home demo (status ${rc}):\n${out}${err}")
  endif()

  # kbtool run and soak find the installed data by themselves too: the run
  # writes its settings to the home folder, the soak nothing at all.
  file(WRITE ${work}/run.events "0 console p1name Runner\n1 quit\n")
  execute_process(COMMAND ${env} ${usr}/games/kbtool run --events ${work}/run.events
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    kb_fail("the installed kbtool run failed (status ${rc}):\n${out}${err}")
  endif()
  kb_expect_in(${home}/config.cfg "p1name Runner\r\n")
  execute_process(COMMAND ${env} ${usr}/games/kbtool soak --frames 400
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"passed\":true")
    kb_fail("the installed kbtool soak failed (status ${rc}):\n${out}${err}")
  endif()

  kb_listing(${usr}/share share_after)
  if(NOT share_before STREQUAL share_after)
    kb_fail("the game wrote into ${usr}/share")
  endif()
endfunction()
