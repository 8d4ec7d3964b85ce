# The studio program. Start-up creates every window, so it links every window
# library; the entry point itself is a few lines in shell/main.cpp.
add_library(studioapp STATIC shell/Application.cpp shell/Application.h)
set_target_properties(studioapp PROPERTIES AUTOMOC ON)
target_link_libraries(studioapp PUBLIC shell console link)

qt_add_executable(QT316 WIN32 shell/main.cpp)
target_link_libraries(QT316 PRIVATE studioapp)
