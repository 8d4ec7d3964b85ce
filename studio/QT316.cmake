# The studio program. Start-up (app/) creates every window, so it links every
# window library; the entry point itself is a few lines in app/main.cpp.
add_library(studioapp STATIC app/Application.cpp app/Application.h
  app/ConfigAxisParameters.cpp app/ConfigAxisParameters.h)
target_include_directories(studioapp PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/app)
set_target_properties(studioapp PROPERTIES AUTOMOC ON)
target_link_libraries(studioapp PUBLIC shell console views editor axis link simembed)

qt_add_executable(QT316 WIN32 app/main.cpp)
target_link_libraries(QT316 PRIVATE studioapp)

# The English column of the texts. Polish is the language of the code; the
# file holds English where it is known. `cmake --build build --target
# studioapp_lupdate` refreshes it from the sources.
file(GLOB_RECURSE studio_translatable CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
set(studio_ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/qt316_en.ts)
qt_add_lupdate(studioapp TS_FILES ${studio_ts} SOURCES ${studio_translatable} OPTIONS -no-obsolete -locations none)
qt_add_lrelease(studioapp TS_FILES ${studio_ts} QM_FILES_OUTPUT_VARIABLE studio_qm)
qt_add_resources(studioapp studio_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${studio_qm})
