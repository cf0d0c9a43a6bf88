# tamblo_delay_import(NAME DLL FUNCTION...): the imported library NAME_delay, which loads DLL the
# first time one of the functions is called instead of when the program starts (mingw-w64's
# delay-load helper, dlltool's delay import library). Under wine and on Windows a DLL such as
# WinMM costs every command its loading, the ones that never call it too.
function(tamblo_delay_import name dll)
  set(def ${CMAKE_BINARY_DIR}/delay/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/delay/lib${name}_delay.a)
  list(JOIN ARGN "\n" exports)
  file(WRITE ${def} "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} --output-delaylib ${lib}
    DEPENDS ${def} VERBATIM)
  add_custom_target(${name}_delay_lib DEPENDS ${lib})
  add_library(${name}_delay STATIC IMPORTED GLOBAL)
  set_target_properties(${name}_delay PROPERTIES IMPORTED_LOCATION ${lib})
  # The helper that loads the DLL and binds the function at its first call.
  target_link_libraries(${name}_delay INTERFACE mingwex)
  add_dependencies(${name}_delay ${name}_delay_lib)
endfunction()
