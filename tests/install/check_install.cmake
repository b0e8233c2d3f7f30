# make install into a staging folder: its tree, then its game run headless.
# -DKB_BUILD= -DKB_SOURCE= -DWORK=
include(${CMAKE_CURRENT_LIST_DIR}/installed_game.cmake)
file(REMOVE_RECURSE ${WORK})
kb_run(${CMAKE_COMMAND} -E env DESTDIR=${WORK}/stage ${CMAKE_COMMAND} --install ${KB_BUILD}
       --prefix /usr)
kb_check_tree(${WORK}/stage/usr)
kb_play_headless(${WORK}/stage/usr ${WORK})
file(REMOVE_RECURSE ${WORK})
