# Build-time data steps that run kbtool: maps from their sources, shipped
# scripts and demos.  Invoked with -DKBTOOL= -DSRC= -DOUT=.
file(MAKE_DIRECTORY ${OUT}/maps ${OUT}/demos ${OUT}/models ${OUT}/system)

# Maps: baseru/maps/<name>.png + <name>.txt -> <name>.kmp
file(GLOB MAP_TEXTS ${SRC}/maps/*.txt)
foreach(text ${MAP_TEXTS})
  get_filename_component(name ${text} NAME_WE)
  execute_process(COMMAND ${KBTOOL} map build ${SRC}/maps/${name}.png ${text} -o ${OUT}/maps/${name}.kmp
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "map ${name} failed to build")
  endif()
endforeach()

# Shipped demos.
file(GLOB DEMOS ${SRC}/demos/*.kdm)
foreach(demo ${DEMOS})
  file(COPY ${demo} DESTINATION ${OUT}/demos)
endforeach()

# The default configuration is written only where none exists, so that a
# rebuild never overwrites a player's settings.
if(EXISTS ${SRC}/config.cfg AND NOT EXISTS ${OUT}/config.cfg)
  file(COPY ${SRC}/config.cfg DESTINATION ${OUT})
endif()
file(GLOB SCRIPTS ${SRC}/*.cfg)
foreach(script ${SCRIPTS})
  get_filename_component(fname ${script} NAME)
  if(NOT fname STREQUAL "config.cfg")
    file(COPY ${script} DESTINATION ${OUT})
  endif()
endforeach()
