# How the Qt folders are built: each one a static library of the .cpp, .h and
# .qrc files beside its CMakeLists.txt.

# A header that arrives after the first build (a merge) must reach moc: CMake
# 3.25's Ninja rule for moc otherwise only watches the headers it saw before.
function(vortik_watch_headers target)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${ARGN})
endfunction()

# The library NAME of the calling folder's sources; a main.cpp is an entry
# point of its own and stays out.
function(vortik_qt_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  vortik_watch_headers(${name} ${sources})
endfunction()
