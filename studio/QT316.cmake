# The studio program. Its entry point lives with the shell; every window
# library it shows is linked here.
if(TARGET shell)
  qt_add_executable(QT316 WIN32 shell/main.cpp)
  target_link_libraries(QT316 PRIVATE shell console)
endif()
