# Run by CPack on its staging folder before it makes the .deb: Debian puts a game's programs in
# /usr/games (policy 11.11), the toolkit with the game it makes stories for.
set(pp_usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${pp_usr}/games")
foreach(program panelplay panelplay-kit)
  if(NOT EXISTS "${pp_usr}/bin/${program}")
    message(FATAL_ERROR "deb_layout: no usr/bin/${program} in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  file(RENAME "${pp_usr}/bin/${program}" "${pp_usr}/games/${program}")
endforeach()
file(GLOB pp_left "${pp_usr}/bin/*")
if(NOT pp_left)
  file(REMOVE_RECURSE "${pp_usr}/bin")
endif()
