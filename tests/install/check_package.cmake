# make package: the .deb's dependencies and contents (unpacked with
# dpkg-deb), lintian's verdict, the same bytes from a second packing, then
# the unpacked game run headless against its own data.
# -DKB_BUILD= -DKB_SOURCE= -DWORK=
include(${CMAKE_CURRENT_LIST_DIR}/installed_game.cmake)
file(REMOVE_RECURSE ${WORK})

function(kb_pack folder out_var)
  kb_run(cpack --config ${KB_BUILD}/CPackConfig.cmake -B ${folder})
  file(GLOB debs ${folder}/klatsboy_*.deb)
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    kb_fail("expected one .deb in ${folder}, found: ${debs}")
  endif()
  set(${out_var} ${debs} PARENT_SCOPE)
endfunction()

kb_pack(${WORK}/package debs)

# Reproducible: packed again after the build's files have all been touched
# (as a rebuild leaves them), the .deb has the same bytes.
execute_process(COMMAND find ${KB_BUILD}/baseru ${KB_BUILD}/icons ${KB_BUILD}/dist
                        ${KB_BUILD}/klatsboy ${KB_BUILD}/kbtool -exec touch {} +)
kb_pack(${WORK}/again again)
execute_process(COMMAND cmp ${debs} ${again} RESULT_VARIABLE differ OUTPUT_VARIABLE out)
if(differ)
  kb_fail("two packings of one build differ: ${out}")
endif()

# Debian's own checks: nothing above the information level.
execute_process(COMMAND lintian --fail-on error,warning ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  kb_fail("lintian finds faults in the package (status ${rc}):\n${out}${err}")
endif()
execute_process(COMMAND dpkg-deb --field ${debs} Depends OUTPUT_VARIABLE depends)
foreach(package libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libjpeg62-turbo
                libenet7 libavcodec59 fonts-liberation)
  string(FIND "${depends}" "${package}" at)
  if(at EQUAL -1)
    kb_fail("the package does not depend on ${package}: ${depends}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --contents ${debs} OUTPUT_VARIABLE contents)
if(NOT contents MATCHES "\\./usr/games/klatsboy\n" OR contents MATCHES "\\./usr/local/")
  kb_fail("the package does not install to /usr:\n${contents}")
endif()
kb_run(dpkg-deb -x ${debs} ${WORK}/root)
kb_check_tree(${WORK}/root/usr)
kb_play_headless(${WORK}/root/usr ${WORK})
file(REMOVE_RECURSE ${WORK})
